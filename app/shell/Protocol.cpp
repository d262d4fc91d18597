#include "Protocol.h"

#include "Connection.h"
#include "Globals.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Ui.h"
#include "WholeFile.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QStringDecoder>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

QPointer<QAbstractItemView> g_view;
bool g_marking = false;
bool g_selectPending = false;
std::multimap<int, std::function<bool()>> g_escapeHooks;

}  // namespace

void SelectLastProtocolLine() {
  // selecting lays the list out, which takes time in proportion to its
  // lines: done once per turn of the loop, not once per line
  if (!g_view || g_selectPending) return;
  g_selectPending = true;
  QTimer::singleShot(0, &ProtocolLines(), [] {
    g_selectPending = false;
    const ProtocolModel& m = ProtocolLines();
    if (!g_view || !g_view->selectionModel() || m.rowCount() == 0) return;
    const QModelIndex last = m.index(m.rowCount() - 1);
    // marks of the extract stay while marking mode is on
    const auto flags = g_marking ? QItemSelectionModel::NoUpdate
                                 : QItemSelectionModel::ClearAndSelect;
    g_view->selectionModel()->setCurrentIndex(last, flags);
    g_view->scrollTo(last);
  });
}

namespace {

// Adds the text in lines of 75 characters. When the list is full, one
// question is asked for the text, and its answer is applied to every piece
// that finds no room: Yes makes room by the first line, All clears the list,
// No drops the piece. The last line is selected only when no question came.
void addText(QString text) {
  if (UseInfo.TimeAns)
    text.prepend(QTime::currentTime().toString(QStringLiteral("hh:mm:ss ")));
  ProtocolModel& m = ProtocolLines();
  std::optional<QMessageBox::StandardButton> answer;
  do {
    const QString line = text.left(kProtocolLineLength);
    text.remove(0, kProtocolLineLength);
    if (m.append(line)) continue;
    if (!answer)
      answer = ui::message(QMessageBox::Question,
                           QStringLiteral("Переполнен протокол обмена! Очистить строку?"),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
    if (*answer == QMessageBox::Yes)
      m.removeFirst();
    else if (*answer == QMessageBox::YesToAll)
      m.clear();
    else
      continue;
    m.append(line);
  } while (!text.isEmpty());
  if (!answer) SelectLastProtocolLine();
}

}  // namespace

ProtocolModel& ProtocolLines() {
  static ProtocolModel model;
  return model;
}

void SetProtocolView(QAbstractItemView* view) { g_view = view; }

QString ConvertProtocolText(const QByteArray& text, int flagOem) {
  static const std::map<char, QChar> kControl = {
      {'\x02', u'>'}, {'\x03', u'<'}, {'\x06', u'Y'},
      {'\x15', u'N'}, {'\x18', u'C'}, {'\x1c', u'#'},
  };
  QStringDecoder dec(flagOem == 0 ? "IBM 866" : "windows-1251");
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20) continue;
    out += dec.decode(text.mid(start, i - start));
    if (i < text.size()) {
      auto c = kControl.find(text[i]);
      out += c != kControl.end() ? c->second : QChar(u'?');
    }
    start = i + 1;
  }
  return out;
}

void AddToProtocol(const QByteArray& text, bool convert) {
  if (!convert) {
    QStringDecoder dec("windows-1251");
    addText(dec.decode(text));
    return;
  }
  if (text.isEmpty()) return;
  // the code page of the open connection, not a choice not yet connected
  addText(ConvertProtocolText(text, drv::codePageFlag()));
}

void AddToProtocol(const QString& text) { addText(text); }

void LogLastExchange() {
  QByteArray frame;
  if (drv::GetCommand(frame)) AddToProtocol(frame, true);
  const QByteArray answer = drv::GetAnswer();
  if (!answer.isEmpty()) AddToProtocol(answer, true);
}

void CheckDllResult() {
  LogLastExchange();
  const QByteArray answer = drv::GetAnswer();
  quint16 code = quint16(drv::GetLastDllError() & 0xFFFF);
  if (code == 0 && !answer.startsWith('Y')) code = drv::GetFldWord(ans::Head::error);
  if (code != 0)
    ui::error(QStringLiteral("Ошибка при выполнении команды (") + GetDllErrorText(code) +
              QStringLiteral(").") + LostAnswerHint(code) + ReconnectHint(code));
}

QString ProtocolLogFileName() { return MakeProgramFileName(QStringLiteral("log")); }

// Written as a stream through a temporary file renamed over the log.
bool SaveProtocolLog() {
  QString why;
  if (SaveFileWhole(
          ProtocolLogFileName(), [](QIODevice& out) { return ProtocolLines().write(out); }, &why))
    return true;
  ui::error(QStringLiteral("Протокол обмена не записан в файл ") + ProtocolLogFileName() +
            QStringLiteral(" (") + why + QStringLiteral(")."));
  return false;
}

// Read as a stream that keeps the last lines the list can hold.
bool LoadProtocolLog() {
  QFile file(ProtocolLogFileName());
  if (!file.open(QIODevice::ReadOnly)) return false;
  return ProtocolLines().read(file);
}

bool MarkingMode() { return g_marking; }

void SetMarkingMode(bool on) {
  g_marking = on;
  if (!g_view) return;
  if (on) {
    g_view->clearSelection();
    g_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  } else {
    g_view->setSelectionMode(QAbstractItemView::SingleSelection);
    g_view->clearSelection();
    if (g_view->currentIndex().isValid())
      g_view->selectionModel()->select(g_view->currentIndex(), QItemSelectionModel::Select);
  }
}

namespace {
bool writeExtractLine(QFile& file, const QString& line) {
  const QByteArray bytes = line.left(kExtractLineLength).toUtf8() + "\r\n";
  return file.write(bytes) == bytes.size();
}
}  // namespace

bool WriteExtract(QFile& file, const QStringList& lines) {
  for (const QString& l : lines)
    if (!writeExtractLine(file, l)) return false;
  return file.flush();
}

// Line by line from the list, so a long protocol is not copied whole.
void WriteExtractFile(bool markedOnly) {
  QFile file;
  if (!OpenFileDialog(file, 3, true)) return;
  const ProtocolModel& m = ProtocolLines();
  std::vector<int> rows;
  if (markedOnly && g_view && g_view->selectionModel()) {
    for (const QModelIndex& i : g_view->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
  }
  bool ok = true;
  if (rows.empty()) {
    for (int r = 0; ok && r < m.rowCount(); ++r) ok = writeExtractLine(file, m.line(r));
  } else {
    for (int r : rows)
      if (ok) ok = writeExtractLine(file, m.line(r));
  }
  if (!ok || !file.flush())
    ui::error(QStringLiteral("Ошибка записи в файл ") + file.fileName() + QStringLiteral(": ") +
              file.errorString());
  file.close();
  if (markedOnly) SetMarkingMode(false);
}

void AddEscapeHook(int order, std::function<bool()> hook) {
  g_escapeHooks.emplace(order, std::move(hook));
}

bool ProtocolKeyPress(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!g_marking) return false;
      WriteExtractFile(true);
      return true;
    case Qt::Key_Escape:
      for (auto& [order, hook] : g_escapeHooks)
        if (hook()) return true;
      SetMarkingMode(false);
      return true;
    default:
      return false;
  }
}
