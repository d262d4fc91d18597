/*
 * Builds a memo dialog from a Look record and returns its text split the way the memo displays it.
 * shownLines repeats the memo's wrapping in a separate QTextLayout, so font, width and wrap mode
 * must stay the same in both places.
 */
#include "LinesDialog.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

namespace {

constexpr int kMemoWidth = 320;
constexpr int kMemoHeight = 120;

}  // namespace

LinesDialog::LinesDialog(const Look& look, QWidget* parent) : KktDialog(look.caption, parent) {
  if (!look.titleButtons) HideCloseBox(this);
  if (look.helpContext) setProperty("helpContext", look.helpContext);
  auto* grid = new QGridLayout(this);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Memo1 = newMemo(look.maxLength, this);
  Memo1->setLineWrapMode(look.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // shownLines sets this same mode on its own layout; changing one alone would split lines
  // elsewhere than on screen.
  Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Memo1->setFixedSize(kMemoWidth, kMemoHeight);
  grid->addWidget(Memo1, 0, 0);
  QPushButton* first = look.cancelFirst ? Button2 : Button1;
  QPushButton* second = look.cancelFirst ? Button1 : Button2;
  grid->addLayout(buttonRow({first, second}), 1, 0);
  ChainTabOrder({first, second, Memo1});
  first->setFocus();
}

QStringList LinesDialog::shownLines() const {
  const QString text = Memo1->toPlainText();
  QStringList lines = text.split(u'\n');
  if (Memo1->lineWrapMode() == QPlainTextEdit::NoWrap) return lines;
  // the width the memo lays its text out in
  const qreal width = Memo1->width() - 2 * Memo1->frameWidth() - 2 * Memo1->document()->documentMargin();
  QStringList shown;
  for (const QString& line : lines) {
    QTextLayout layout(line, Memo1->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      // The width must be set before the line's length is read, since it decides where the line
      // breaks.
      l.setLineWidth(width);
      shown << line.mid(l.textStart(), l.textLength());
      any = true;
    }
    layout.endLayout();
    // A paragraph without any layout line still counts as one empty line.
    if (!any) shown << QString();
  }
  return shown;
}
