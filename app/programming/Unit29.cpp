#include "Unit29.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

FormRef<TForm29> Form29;

namespace {

constexpr int kTailLines = 4;

}  // namespace

TForm29::TForm29(QWidget* parent)
    : LinesDialog({QStringLiteral("Окончание документа"), 607, 166, false, true, true}, parent) {
  bindForm(Form29);
  buildWhenUsed();
}

void TForm29::build() {
  LinesDialog::build();
  Memo1->installEventFilter(this);
}

bool TForm29::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Blocks are paragraphs, so a long line that wraps on screen counts once.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        Memo1->document()->blockCount() >= kTailLines) {
      focusNextChild();
      return true;
    }
  }
  return LinesDialog::eventFilter(watched, event);
}
