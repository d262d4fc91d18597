#include "FreeDocDialog.h"

#include "Helpers.h"
#include "ListModes.h"
#include "Unit13.h"
#include "Unit31.h"
#include "Unit32.h"
#include "Unit4.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPositionColumns = 2;
}

FreeDocDialog::FreeDocDialog(const QString& operatorLabel, QWidget* parent)
    : KktDialog(QStringLiteral("Фискальный документ произвольной формы на чеке"), parent),
      operatorLabel_(operatorLabel) {}

void FreeDocDialog::build() {
  auto* v = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  v->addLayout(body);
  left_ = new QVBoxLayout;
  body->addLayout(left_);
  RadioGroup1 = new RadioGroup(QStringLiteral("&Тип документа"), DocumentTypes(), 2, this);
  left_->addWidget(RadioGroup1);
  values_ = new QGridLayout;
  left_->addLayout(values_);
  Edit1 = addValue(operatorLabel_, 15);
  Edit2 = addValue(QStringLiteral("&Сумма"), 14);
  Edit3 = addValue(QStringLiteral("К&оличество копий"), 1);
  left_->addStretch();

  auto* right = new QVBoxLayout;
  body->addLayout(right);
  right->addWidget(new QLabel(QStringLiteral("Позиции реквизитов:"), this));
  positions_ = new QGridLayout;
  right->addLayout(positions_);
  right->addStretch();

  actions_ = new QHBoxLayout;
  v->addLayout(actions_);
  Button8 = new QPushButton(QStringLiteral("Д&ополнительные реквизиты"), this);
  Button11 = new QPushButton(QStringLiteral("Допо&лнительно..."), this);
  Button12 = new QPushButton(QStringLiteral("О&браз"), this);
  for (QPushButton* b : {Button8, Button11, Button12}) addAction(b);
  Button9 = addButton(QStringLiteral("&Выполнить"), mrOk);
  Button10 = addButton(QStringLiteral("&Отмена"), mrCancel);
  v->addLayout(buttonRow({Button9, Button10}));
  connect(Button8, &QPushButton::clicked, this, &EditFreeFields);
  connect(Button11, &QPushButton::clicked, this, &EditPageValues);
  connect(Button12, &QPushButton::clicked, this, [this] {
    if (preview) preview();
  });
}

QLineEdit* FreeDocDialog::addValue(const QString& label, int typed) {
  // The row number is taken from the grid itself, so callers need not count the values already
  // added.
  return addTypedEdit(values_, values_->rowCount(), label, typed, this);
}

QString FreeDocDialog::documentType() const { return RadioGroup1->itemText(); }

QString FreeDocDialog::sum() const { return Edit2->text(); }

QString FreeDocDialog::operatorName() const { return Edit1->text(); }

void FreeDocDialog::showValues(const FreeDocValues& values) {
  RadioGroup1->setItemIndex(values.docType);
  Edit1->setText(values.operatorName);
  Edit2->setText(values.sum);
  Edit3->setText(QString::number(values.copies));
}

bool FreeDocDialog::storeValues(quint8& docType, quint8& copies) const {
  if (RadioGroup1->itemIndex() >= 0) docType = quint8(RadioGroup1->itemIndex());
  return StoreLowBits(Edit3, copies) &&
         Converted(Edit2, StrToKopecks(Edit2->text()) != kBadKopecks);
}

QPushButton* FreeDocDialog::addPosition(const QString& caption, const QString& editorCaption,
                                        int position) {
  auto* b = new QPushButton(caption, this);
  // Buttons fill the grid row by row: with two columns the fifth one, at count 4, lands in row 2,
  // column 0, counted from zero.
  positions_->addWidget(b, positionCount_ / kPositionColumns, positionCount_ % kPositionColumns);
  ++positionCount_;
  // The caption and position are captured by value because the click comes long after this call
  // has returned.
  connect(b, &QPushButton::clicked, this,
          [editorCaption, position] { EditPositionParams(editorCaption, position); });
  return b;
}

void FreeDocDialog::addAction(QPushButton* button) { actions_->addWidget(button); }

void EditFreeFields() {
  ShowListDialog(ListFreeFields, QStringLiteral("Дополнительные реквизиты УФД"));
}
