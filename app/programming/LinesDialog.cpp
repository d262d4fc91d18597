#include "LinesDialog.h"

#include "Helpers.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr int kMemoWidth = 320;
constexpr int kMemoHeight = 120;
// A memo that does not wrap holds the tape's lines as printed.
constexpr int kTapeColumns = 40;
constexpr int kTapeLines = 6;

}  // namespace

LinesDialog::LinesDialog(const Look& look, QWidget* parent)
    : KktDialog(look.caption, parent), look_(look) {
  if (!look.titleButtons) HideCloseBox(this);
  if (look.helpContext) setProperty("helpContext", look.helpContext);
}

void LinesDialog::build() {
  const Look& look = look_;
  auto* grid = new QGridLayout(this);
  Button1 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button2 = addButton(QStringLiteral("&Отмена"), mrCancel);
  Memo1 = newMemo(look.maxLength, this);
  Memo1->setLineWrapMode(look.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  if (look.wordWrap) {
    // the lines sent are those the memo shows: its width is kept
    Memo1->setFixedSize(kMemoWidth, kMemoHeight);
  } else {
    // framed lines stand as on the tape, in its fixed pitch
    QFont font = FixedPitchFont();
    font.setPointSizeF(Memo1->font().pointSizeF());
    Memo1->setFont(font);
    const QFontMetrics fm(font);
    const int margins = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin()));
    const int bar = Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    Memo1->setFixedSize(fm.horizontalAdvance(QString(kTapeColumns, u'W')) + margins + bar + 2,
                        fm.lineSpacing() * kTapeLines + margins + bar + 2);
  }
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

void LinesDialog::showLine(const QString& line) { LineToMemo(*Memo1, line); }

QString LinesDialog::line() const { return MemoToLine(*Memo1); }
