#include "Unit86.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

FormRef<TForm86> Form86;

TForm86::TForm86(QWidget* parent) : KktDialog(QStringLiteral("Образ оттиска на документе"), parent) {
  bindForm(Form86);
  buildWhenUsed();
}

void TForm86::build() {
  HideCloseBox(this);
  auto* v = new QVBoxLayout(this);
  ScrollBox1 = new QScrollArea(this);
  Image1 = new QLabel(ScrollBox1);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->setWidget(Image1);
  ScrollBox1->setBackgroundRole(QPalette::Base);
  v->addWidget(ScrollBox1);
  Button1 = addButton(QStringLiteral("&Выйти"), mrOk);
  v->addLayout(buttonRow({Button1}));
  resize(780, 560);
}

void TForm86::setImage(const QImage& image) {
  image_ = image;
  Image1->setPixmap(QPixmap::fromImage(image));
  // A scroll area does not resize its widget by default, so the label takes the image's size here;
  // otherwise the scroll range would not follow a new picture.
  Image1->resize(image.size());
}

void TForm86::showEvent(QShowEvent* event) {
  KktDialog::showEvent(event);
  ScrollBox1->horizontalScrollBar()->setValue(0);
  ScrollBox1->verticalScrollBar()->setValue(0);
}
