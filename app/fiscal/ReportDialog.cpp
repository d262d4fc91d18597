#include "ReportDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FiscalReportDialog::FiscalReportDialog(const QString& caption, const KeyFilter& passwordKeys,
                                       const KeyFilter& valueKeys, QWidget* parent)
    : KktDialog(caption, parent), passwordKeys_(passwordKeys), valueKeys_(valueKeys) {}

void FiscalReportDialog::build() {
  auto* grid = new QGridLayout(this);
  Edit1 = addLabelledEdit(grid, 0, QStringLiteral("&Пароль"), 16, this);
  Edit2 = addLabelledEdit(grid, 1, QString(), 0, this);
  Edit3 = addLabelledEdit(grid, 2, QString(), 0, this);
  Label1 = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
  Label2 = qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget());
  Label3 = qobject_cast<QLabel*>(grid->itemAtPosition(2, 0)->widget());
  MakePasswordEdit(Edit1);
  setKeyFilter(Edit1, passwordKeys_);
  for (QLineEdit* e : {Edit2, Edit3}) setKeyFilter(e, valueKeys_);
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) enterMovesFocus(e);
  grid->addLayout(addRunCancel(this, Button9, Button10), 3, 0, 1, 2);
}

void FiscalReportDialog::prepare(int helpContext) {
  setProperty("helpContext", helpContext);
  // Clearing here keeps a password from one report out of the next.
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
  Edit1->setFocus();
}

QString FiscalReportDialog::password() const { return Edit1->text(); }

QString FiscalReportDialog::firstValue() const { return Edit2->text(); }

QString FiscalReportDialog::lastValue() const { return Edit3->text(); }
