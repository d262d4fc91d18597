#include "Unit95.h"

#include "BlockText.h"
#include "Globals.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "Ui.h"

#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>

FormRef<TForm95> Form95;

namespace {
bool oemFlagOff() { return UseInfo.FlagOem == 0; }
}  // namespace

TForm95::TForm95(QWidget* parent) : CentredDialog(QStringLiteral("Блок команд"), parent) {
  bindForm(Form95);
  buildWhenUsed();
}

void TForm95::build() {
  auto* grid = new QGridLayout(this);
  Memo1 = new QPlainTextEdit(this);
  const QFont font = FixedPitchFont();
  Memo1->setFont(font);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTabChangesFocus(true);
  Memo1->installEventFilter(this);
  Memo1->setMinimumSize(QFontMetrics(font).horizontalAdvance(QString(64, u'0')), 320);
  grid->addWidget(Memo1, 0, 0, 1, 5);

  Button1 = new QPushButton(QStringLiteral("&Сохранить"), this);
  Button2 = new QPushButton(QStringLiteral("&Двоичный"), this);
  Button3 = addButton(QStringLiteral("&Выйти"), mrOk);
  Button4 = new QPushButton(QStringLiteral("С&имвольный"), this);
  Button5 = new QPushButton(QStringLiteral("&Сохранить как..."), this);
  const std::pair<QPushButton*, void (TForm95::*)()> clicks[] = {
      {Button1, &TForm95::Button1Click},
      {Button2, &TForm95::Button2Click},
      {Button4, &TForm95::Button4Click},
      {Button5, &TForm95::Button5Click},
  };
  for (auto [button, slot] : clicks) {
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
  }
  disconnect(Button3, &QPushButton::clicked, this, nullptr);
  connect(Button3, &QPushButton::clicked, this, [this] {
    AskSaveCommandBlock();
    done(mrOk);
  });
  QPushButton* row[] = {Button2, Button4, Button5, Button1, Button3};
  for (int i = 0; i < 5; ++i) grid->addWidget(row[i], 1, i);
  const std::pair<QWidget*, const char*> names[] = {{Memo1, "Memo1"},     {Button1, "Button1"},
                                                    {Button2, "Button2"}, {Button3, "Button3"},
                                                    {Button4, "Button4"}, {Button5, "Button5"}};
  for (auto [w, n] : names) w->setObjectName(QString::fromLatin1(n));
  ChainTabOrder({Button1, Button3, Memo1, Button2, Button4, Button5});
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Changed = true; });
}

void TForm95::setFile(const QString& fileName, bool loaded) {
  fileName_ = fileName;
  loaded_ = loaded;
}

// Just one empty last line is dropped: "A\n" gives one line, "A\n\n" gives "A" and an empty line,
// and an empty memo gives an empty list.
QStringList TForm95::lines() const {
  QStringList l;
  for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next()) l << b.text();
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

void TForm95::setLines(const QStringList& lines) { Memo1->setPlainText(lines.join(u'\n')); }

bool TForm95::save(const QString& fileName, bool askOverUnread) {
  const QString shown = QDir::toNativeSeparators(fileName);
  // The question concerns only the file named in setFile; another target is written without it. A
  // refusal returns false with no error message, and the editor stays open.
  if (askOverUnread && !loaded_ && fileName == fileName_ &&
      !ui::confirm(QStringLiteral("Файл ") + shown +
                   QStringLiteral(" не был прочитан. Записать текст редактора вместо него?")))
    return false;
  const QByteArray bytes = cmdblock::CommandFileBytes(lines());
  // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
  // leaves the old file as it was.
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  ui::error(QStringLiteral("Файл ") + shown + QStringLiteral(" не записан (") + file.errorString() +
            QStringLiteral(")."));
  return false;
}

void TForm95::showFile(const QString& fileName, bool loaded, const QStringList& lines) {
  setFile(fileName, loaded);
  setLines(lines);
  Changed = false;
}

void TForm95::AskSaveCommandBlock() {
  if (Changed && ui::confirm(QStringLiteral("Данные изменялись! Сохранить файл?"))) save(fileName_);
}

void TForm95::AppendBlockChecksum() {
  QTextCursor c = Memo1->textCursor();
  const QString chars =
      cmdblock::CheckChars(cmdblock::BlockChecksum(c.selectedText(), oemFlagOff()));
  // Moving the cursor drops the selection, so the insertion follows the frame instead of replacing
  // it. selectionEnd() is the later end even when the user selected backwards.
  c.setPosition(c.selectionEnd());
  c.insertText(chars);
  Memo1->setTextCursor(c);
}

// Converts each line on its own and refills the whole memo, which also clears its undo history.
void TForm95::convertLines(QString (*convert)(const QString&, bool)) {
  QStringList l = lines();
  for (QString& line : l) line = convert(line, oemFlagOff());
  setLines(l);
  Changed = true;
}

void TForm95::Button1Click() {
  // done() does not pass through reject(), so the save question is not asked again.
  if (save(fileName_)) done(mrCancel);
}

void TForm95::Button2Click() { convertLines(&cmdblock::BinaryLine); }

void TForm95::Button4Click() { convertLines(&cmdblock::SymbolicLine); }

void TForm95::Button5Click() {
  if (!OpenFileDialog(WorkFile, 1, true)) return;
  // Just the chosen name is needed from here on. save replaces the file through its own QSaveFile,
  // and a handle still open could block that on Windows.
  WorkFile.close();
  if (save(WorkFile.fileName(), false)) done(mrCancel);  // the chooser asked already
}

// The form closes whatever the answer is; the question offers no way back to the editor.
void TForm95::reject() {
  AskSaveCommandBlock();
  KktDialog::reject();
}

bool TForm95::eventFilter(QObject* watched, QEvent* event) {
  // Compares the typed text, not the key code, so the keyboard layout does not matter. Without a
  // selection the "?" is typed as usual.
  if (watched == Memo1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->text() == QStringLiteral("?") &&
      Memo1->textCursor().hasSelection()) {
    AppendBlockChecksum();
    return true;
  }
  return KktDialog::eventFilter(watched, event);
}
