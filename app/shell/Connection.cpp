#include "Connection.h"

#include "Helpers.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Ui.h"
#include "kktdrv_errors.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
bool g_terminate = false;
// The pair of the innermost ScopedTimeouts in force; none: the normal pair.
struct Pair {
  int answerSec, sendSec;
};
std::vector<Pair> g_scopedPairs;
}  // namespace

QString GetDllErrorText(quint16) { return drv::GetErrorMessage(); }

QString ReconnectHint(int code) {
  if (code != KKT_E_CLOSED && code != KKT_E_NOT_OPEN) return {};
  return QStringLiteral(" Чтобы подключиться снова: Настройки, Параметры связи, Выполнить.");
}

bool AnswerMayBeLost(int code) {
  static constexpr int kLost[] = {KKT_E_BAD_CHECK, KKT_E_CLOSED, KKT_E_BAD_ANSWER, KKT_E_WRITE};
  return std::find(std::begin(kLost), std::end(kLost), code) != std::end(kLost);
}

QString LostAnswerHint(int code) {
  if (!AnswerMayBeLost(code)) return {};
  return QStringLiteral(
      " Выполнена ли команда, неизвестно: проверьте по ленте или командой "
      "\"Запрос посл.номеров\" меню \"Техник\".");
}

bool IsTcpDevice(const QString& devName) {
  return devName.compare(QStringLiteral("TCP"), Qt::CaseInsensitive) == 0;
}

int TcpPortNumber(const QString& text) {
  // 0 lies outside the accepted range, so it can stand for unusable text.
  return int(ParseDecimalIn(text.trimmed(), 1, 65535).value_or(0));
}

int OpenLink(const QString& psw, QString* why) {
  drv::CloseDLL();
  const bool tcp = IsTcpDevice(UseInfo.DevName);
  const drv::CallNote note(
      QStringLiteral("Подключение к регистратору (%1)...")
          .arg(tcp ? UseInfo.TSERVER.str() + u':' + UseInfo.TPORT.str()
                   : UseInfo.DevName.str() + QStringLiteral(", ") + UseInfo.Baud.str()));
  if (!tcp)
    return drv::OpenDLLPlus(UseInfo.OperName, psw, UseInfo.DevName, UseInfo.Baud, UseInfo.FlagOem);
  if (const int port = TcpPortNumber(UseInfo.TPORT))
    return drv::OpenTCPDLL(UseInfo.OperName, psw, UseInfo.TSERVER, port, UseInfo.FlagOem);
  if (why)
    *why = QStringLiteral("неверный номер порта TCP \"") + UseInfo.TPORT.str() +
           QStringLiteral("\", нужно целое число от 1 до 65535");
  return -1;
}

void ConnectDevice() {
  // the opening waits for its answer as long as the normal pair allows, not
  // the driver's own pair at start-up; a refused pair is reported below
  drv::SetCommTimeout(RXmin, TXmin);
  QString why;
  const int rc = OpenLink(UseInfo.Psw, &why);
  if (rc != 0) {
    // the register took the opening but answered later than the time-out:
    // no operation is running, the answer is late
    if (rc == KKT_E_STILL_RUNNING)
      why = QStringLiteral("регистратор не ответил за время ожидания ответа (%1 сек)").arg(RXmin);
    if (why.isEmpty()) why = GetDllErrorText();
    const auto answer = ui::message(
        QMessageBox::Critical,
        QStringLiteral("Не прошло подключение DLL-библиотеки ( ") + why +
            QStringLiteral(" ). Закончить работу?"),
        QMessageBox::Abort | QMessageBox::Ignore);
    if (answer == QMessageBox::Abort) RequestTermination();
  }
  SetTimeoutPair(RXmin, TXmin);
  // a long command that reconnected (a new operator) goes on under its pair
  if (!g_scopedPairs.empty())
    drv::SetCommTimeout(g_scopedPairs.back().answerSec, g_scopedPairs.back().sendSec);
}

bool SetTimeoutPair(int answerSec, int sendSec) {
  if (drv::SetCommTimeout(answerSec, sendSec) == 0) return true;
  ui::error(QStringLiteral("Таймауты обмена не установлены: прием ответа %1 сек, передача команды "
                           "%2 сек (%3).")
                .arg(answerSec)
                .arg(sendSec)
                .arg(GetDllErrorText()));
  return false;
}

void RequestTermination() {
  g_terminate = true;
  // Queued, because a direct quit() has no effect before the message loop runs; the queued one
  // waits for it.
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TerminationRequested() { return g_terminate; }
void ResetTermination() { g_terminate = false; }

ScopedTimeouts::ScopedTimeouts(int answerSec, int sendSec) {
  SetTimeoutPair(answerSec, sendSec);
  g_scopedPairs.push_back({answerSec, sendSec});
}

ScopedTimeouts::~ScopedTimeouts() {
  g_scopedPairs.pop_back();
  drv::SetCommTimeout(RXmin, TXmin);
}
