#include "TextCommands.h"

#include "AnswerWindow.h"
#include "Command.h"
#include "Connection.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "Ui.h"
#include "Unit17.h"
#include "Unit28.h"
#include "Unit29.h"
#include "Unit30.h"
#include "kktdrv_errors.h"

#include <array>

namespace {

// The header, tail and full header: the memo gets the stored text; what the
// user confirms is stored and its first N lines as shown go to the call.
template <std::size_t N, class Call>
void ProgramLines(LinesDialog& dialog, QString& stored, Call call) {
  dialog.showLine(stored);
  if (ui::exec(dialog) != mrOk) return;
  stored = dialog.line();
  // the lines as the memo shows them; those it lacks go as empty texts
  const QStringList shown = dialog.shownLines();
  std::array<QString, N> lines;
  for (std::size_t i = 0; i < N; ++i) lines[i] = shown.value(qsizetype(i));
  CommandOk(std::apply([&](const auto&... l) { return drv::call(call, l...); }, lines));
}

// "ddmmyy" as "dd/mm/yy", "hhnn" as "hh:nn".
QString withMarks(const QString& text, int parts, QChar mark) {
  QStringList pieces;
  for (int i = 0; i < parts; ++i) pieces << text.mid(i * 2, 2);
  return pieces.join(mark);
}

// A change whose end went unseen (an answer lost, or waited out and then
// fetched under the old password): a session with the new password, else with
// the old, tells which the register holds; that one is stored and said.
void settleLinkPassword(const QString& typed) {
  LogLastExchange();
  const QString lost = QStringLiteral("Ответ на смену пароля на связь не получен. ");
  const QString before = UseInfo.Psw;
  if (OpenLink(typed) == 0) {
    UseInfo.Psw = typed;
    ui::message(QMessageBox::Information,
                lost + QStringLiteral("Регистратор работает с новым паролем; он сохранен в "
                                      "параметрах."));
  } else if (OpenLink(before) == 0) {
    ui::message(QMessageBox::Information,
                lost + QStringLiteral("Регистратор работает с прежним паролем; он остается в "
                                      "параметрах."));
  } else {
    ui::error(lost + QStringLiteral("Связь не установлена ни с новым, ни с прежним паролем (") +
              GetDllErrorText() + QStringLiteral("). В параметрах остается прежний пароль."));
  }
  SetTimeoutPair(RXmin, TXmin);
}

// The register may have taken the command whose answer this is.
bool answerLost(int rc) {
  return rc == KKT_E_NO_ANSWER || AnswerMayBeLost(rc) || drv::lastCallWaitedOut();
}

}  // namespace

void N42Click() {
  TForm17& f = *Form17;
  f.showPassword(UseInfo.Psw);
  if (ui::exec(f) != mrOk) return;
  const QString password = f.password().left(4);
  const int rc = drv::call(::SetPassword, password);
  if (answerLost(rc)) return settleLinkPassword(password);
  // kept only once the register took it: the connection's password stays
  // as it was after a refusal
  if (CommandOk(rc)) UseInfo.Psw = password;
}

void N43Click() { CommandOk(drv::call(::SetDate)); }

void N44Click() {
  if (!CommandOk(drv::call(::GetDate))) return;
  AnswerWindow* w = AnswerForm(QStringLiteral("TForm90"));
  if (!w) return;
  w->setValue(0, withMarks(drv::GetFldStr(ans::GetDate::date).left(6), 3, u'/'));
  w->setValue(1, withMarks(drv::GetFldStr(ans::GetDate::time).left(4), 2, u':'));
  HideCloseBox(w);  // no title-bar buttons
  ui::exec(*w);
}

void N68Click() { ProgramLines<4>(*Form28, UseInfo.AdditHeader, ::SetHeader); }
void N69Click() { ProgramLines<4>(*Form29, UseInfo.AdditTail, ::SetTail); }
void N70Click() { ProgramLines<6>(*Form30, UseInfo.AdditHeaderNew, ::SetHeaderNew); }
