#include "Unit94.h"

#include "Ui.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

FormRef<TForm94> Form94;

namespace {

QLabel* picture(QStyle::StandardPixmap which, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
  l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  return l;
}

}  // namespace

TForm94::TForm94(QWidget* parent) : KktDialog(QStringLiteral("Коментарий в блоке команд"), parent) {
  bindForm(Form94);
  setModal(false);
  buildWhenUsed();
}

void TForm94::build() {
  auto* grid = new QGridLayout(this);
  Image1 = picture(QStyle::SP_MessageBoxInformation, this);
  Image2 = picture(QStyle::SP_BrowserReload, this);
  Image3 = picture(QStyle::SP_MessageBoxWarning, this);
  Image3->hide();
  grid->addWidget(Image1, 0, 0);
  grid->addWidget(Image2, 0, 0);
  grid->addWidget(Image3, 0, 0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->viewport()->setAutoFillBackground(false);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont f = Memo1->font();
  f.setPixelSize(16);
  Memo1->setFont(f);
  grid->addWidget(Memo1, 0, 1);
  Button1 = addButton(QStringLiteral("&OK"), mrOk);
  grid->addWidget(Button1, 1, 0, 1, 2, Qt::AlignHCenter);
  grid->setColumnStretch(1, 1);
  setFixedSize(420, 170);
}

// With the main window at (100, 50) the result is (140, 110); without a parent it is (40, 60).
QPoint TForm94::designedPlace() const {
  // near the top left corner of the main window, below its menu
  const QWidget* main = parentWidget();
  return (main ? main->pos() : QPoint()) + QPoint(40, 60);
}

void TForm94::showComment(const QString& text, bool modal) {
  Memo1->setPlainText(QStringLiteral("   ") + text);
  Image1->setVisible(modal);
  Image2->setVisible(!modal);
  Button1->setVisible(modal);
  if (modal) {
    if (isVisible()) close();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    Button1->setFocus();
    ui::exec(*this);
  } else if (!isVisible()) {
    setAttribute(Qt::WA_ShowWithoutActivating);  // Esc still reaches the main window
    show();
  }
}

void TForm94::keyPressEvent(QKeyEvent* event) {
  event->accept();
  close();
}
