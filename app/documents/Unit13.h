// TForm13: the list dialog that edits one of five lists, chosen by
// ListEditMode: the free requisites of the layout (1), the departments (2),
// the components of the department document (4), the goods of the
// departments (5) and the non-fiscal free lines (6). Its buttons change the
// data in memory at once, entry by entry; list line i stands for entry i.
#pragma once

#include "Dialogs.h"

#include <QStringList>
#include <QtGlobal>

class QListWidget;
class QPushButton;

enum ListMode : quint8 {
  ListFreeFields = 1,
  ListDepartments = 2,
  ListComponents = 4,
  ListDeptGoods = 5,
  ListFreeLines = 6,
};
extern quint8 ListEditMode;

class TForm13 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm13(QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;  // a double click acts as "&Изменить" while it is enabled
  QPushButton* Button1 = nullptr;   // "&Изменить"
  QPushButton* Button2 = nullptr;   // "&Удалить"
  QPushButton* Button3 = nullptr;   // "&Добавить"
  QPushButton* Button4 = nullptr;   // "&Выйти" (mrCancel), has the focus when shown
  QPushButton* Button5 = nullptr;   // "&Применить" (mrYes)

  QStringList lines() const;
  void setLines(const QStringList& lines);
  // The selected line; -1 when none.
  int selected() const;
  // Only looking: no entry can be added, changed or deleted.
  void setViewOnly(bool viewOnly);

  void Button1Click();
  void Button2Click();
  void Button3Click();

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm13> Form13;

// The caller's road: ListEditMode := mode, the list filled from the data of
// the mode, the caption and help context set (an empty caption and a help
// context below 0 keep those the dialog last had), the buttons enabled or
// only looking, the dialog shown. Returns its modal result: mrYes for
// "&Применить", mrCancel for every other way out.
int ShowListDialog(quint8 mode, const QString& caption, int helpContext = -1,
                   bool viewOnly = false);
