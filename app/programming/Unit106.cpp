#include "Unit106.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FormRef<TForm106> Form106;

namespace {

constexpr int kStep = 8;

}  // namespace

TForm106::TForm106(QWidget* parent) : KktDialog(QStringLiteral("Графический заголовок"), parent) {
  bindForm(Form106);
  buildWhenUsed();
}

void TForm106::build() {
  auto* grid = new QGridLayout(this);
  Image1 = new QLabel(this);
  Image1->setFrameShape(QFrame::Box);
  grid->addWidget(Image1, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Ширина"), this), 1, 0);
  Label3 = new QLabel(this);
  grid->addWidget(Label3, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Высота"), this), 2, 0);
  Label4 = new QLabel(this);
  grid->addWidget(Label4, 2, 1);
  const struct {
    const char* caption;
    int width, height;
  } steps[] = {{"L+", kStep, 0}, {"L-", -kStep, 0}, {"H+", 0, kStep}, {"H-", 0, -kStep}};
  auto* buttons = new QHBoxLayout;
  for (const auto& s : steps) {
    auto* b = new QPushButton(QString::fromLatin1(s.caption), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, w = s.width, h = s.height] { resizeBy(w, h); });
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 3, 0, 1, 4);
  RadioGroup1 = new RadioGroup(QStringLiteral("Плотность"), {QStringLiteral("обычная"), QStringLiteral("двойная")}, 1, this);
  RadioGroup1->setItemIndex(0);
  grid->addWidget(RadioGroup1, 4, 0, 1, 2);
  CheckBox1 = new QCheckBox(QStringLiteral("Термо"), this);
  grid->addWidget(CheckBox1, 4, 2);
  Button5 = addButton(QStringLiteral("&Применить"), mrOk);
  grid->addWidget(Button5, 5, 0, 1, 4);
  refresh();
}

void TForm106::showEvent(QShowEvent* event) {
  refresh();
  KktDialog::showEvent(event);
}

void TForm106::resizeBy(int width, int height) {
  // Neither side drops below 0: "L-" takes a width of 16 to 8, and a width of 0 stays 0.
  size_ = QSize(qMax(0, size_.width() + width), qMax(0, size_.height() + height));
  Image1->setFixedSize(size_);
  refresh();
}

void TForm106::refresh() {
  Label3->setText(QString::number(size_.width()));
  Label4->setText(QString::number(size_.height()));
}
