/*
 * Keeps the visible list of the list dialog and the global records behind it in step, for five
 * kinds of data chosen by a mode number. Each mode has a row of function pointers in kModes; the
 * public calls look the row up and pass control to it, and an unknown mode does nothing. A line's
 * position in the list is the entry's index in the data, so whatever changes one must change the
 * other. Editors write straight into the records, and a count grows only after a confirmed
 * addition.
 */
#include "ListModes.h"

#include "DeptTable.h"
#include "DocSections.h"
#include "FreeDocLayout.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "Ui.h"
#include "Unit11.h"
#include "Unit13.h"
#include "Unit33.h"
#include "Unit70.h"
#include "Unit71.h"
#include "Unit85.h"

#include <QListWidget>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A row the list does not have gives a null item, and nothing is written.
void setLine(QListWidget& list, int entry, const QString& text) {
  if (QListWidgetItem* item = list.item(entry)) item->setText(text);
}

// takeItem hands the item over to the caller, so it has to be deleted here; a missing row gives
// null, which delete accepts.
void removeLine(QListWidget& list, int entry) { delete list.takeItem(entry); }

// Moves the entries after index up by one in the first count of the table.
template <class Table>
void removeEntry(Table& table, int index, int count) {
  // count is the number before the removal and must be at least 1. With count 4 and index 1,
  // entries 2 and 3 move to 1 and 2, and slot 3 is cleared.
  for (int i = index; i + 1 < count; ++i) table[i] = table[i + 1];
  table[count - 1] = {};
}

// Mode 1: the free requisites of the layout.
QStringList fieldLines() {
  QStringList l;
  for (int i = 0; i < FreeDocLayout.FRecs_RecNum; ++i) l << FreeDocLayout.FRecs[i].Info.str();
  return l;
}

// Shows TForm33 until it is cancelled or stores into entry index.
bool editField(int index) {
  for (;;) {
    // ListEditMode must not be ListFreeLines here, or StoreFieldEditor would take the text of
    // Form11 instead of the values of Form33.
    if (ui::exec(*Form33) != mrOk) return false;
    if (StoreFieldEditor(index)) return true;
  }
}

void addField(QListWidget& list) {
  TFreeDocLayout& l = FreeDocLayout;
  if (l.FRecs_RecNum >= TFreeDocLayout::kFields) {
    ui::error(QStringLiteral("Число реквизитов не может быть более %1!").arg(TFreeDocLayout::kFields));
    return;
  }
  Form33->showNewField();
  // The new entry is edited in the first slot past the counted ones. On cancel the count stays as
  // it was, so whatever reached that slot is not listed.
  if (!editField(l.FRecs_RecNum)) return;
  list.addItem(l.FRecs[l.FRecs_RecNum].Info.str());
  ++l.FRecs_RecNum;
}

void changeField(QListWidget& list, int k) {
  Form33->showField(FreeDocLayout.FRecs[k]);
  if (editField(k)) setLine(list, k, FreeDocLayout.FRecs[k].Info.str());
}

void deleteField(QListWidget& list, int k) {
  TFreeDocLayout& l = FreeDocLayout;
  // The shift needs the old count, so the count drops only afterwards.
  removeEntry(l.FRecs, k, l.FRecs_RecNum);
  --l.FRecs_RecNum;
  removeLine(list, k);
}

// Mode 6: the non-fiscal free lines.
QStringList freeLines() {
  QStringList l;
  for (int i = 0; i < FreeDocNF.Count; ++i) l << FreeDocNF.Lines[i];
  return l;
}

void addFreeLine(QListWidget& list) {
  if (FreeDocNF.Count >= TFreeDocNF::kLines) {
    ui::error(QStringLiteral("Число строк не может быть более %1!").arg(TFreeDocNF::kLines));
    return;
  }
  if (ui::exec(*Form11) != mrYes) return;
  // This relies on ListEditMode being ListFreeLines by now. The result needs no test: the limit
  // above keeps the index in range, and a text has nothing to convert.
  StoreFieldEditor(FreeDocNF.Count);
  list.addItem(FreeDocNF.Lines[FreeDocNF.Count]);
  ++FreeDocNF.Count;
}

void changeFreeLine(QListWidget& list, int k) {
  Form11->showLine(FreeDocNF.Lines[k]);
  if (ui::exec(*Form11) != mrYes) return;
  StoreFieldEditor(k);
  setLine(list, k, FreeDocNF.Lines[k]);
}

void deleteFreeLine(QListWidget& list, int k) {
  removeEntry(FreeDocNF.Lines, k, FreeDocNF.Count);
  --FreeDocNF.Count;
  removeLine(list, k);
}

// Mode 2: the departments.
QStringList departmentLines() {
  QStringList l;
  for (int i = 0; i < UseInfo.DeptTable.NumDep; ++i) l << DeptListLine(i);
  return l;
}

// Shows TForm70 until it is cancelled or its number converts into record
// index.
bool editDepartment(int index) {
  // A reference into the table, so the confirmed values land in the record itself and the callers
  // only have to refresh the line.
  DeptRecord& d = UseInfo.DeptTable.Departments[index];
  return ExecUntilConverted(*Form70, [&] { return Form70->storeDepartment(d); }) == mrOk;
}

// Adding by the editor stops at ten departments.
constexpr int kAddedDepartments = 10;

void addDepartment(QListWidget& list) {
  TDeptTable& t = UseInfo.DeptTable;
  if (t.NumDep >= kAddedDepartments) {
    ui::error(QStringLiteral("Число отделов не может быть более 10!"));
    return;
  }
  // The current count is offered as the number of the new department.
  Form70->showDepartment(t.NumDep, QString());
  if (!editDepartment(t.NumDep)) return;
  list.addItem(DeptListLine(t.NumDep));
  ++t.NumDep;
}

void changeDepartment(QListWidget& list, int k) {
  const DeptRecord& d = UseInfo.DeptTable.Departments[k];
  Form70->showDepartment(d.Index, d.Name.str());
  if (editDepartment(k)) setLine(list, k, DeptListLine(k));
}

// Serves the goods mode as well: deleting a goods line there removes the whole department, not
// just its goods.
void deleteDepartment(QListWidget& list, int k) {
  RemoveDepartment(k);
  removeLine(list, k);
}

// Mode 5: the goods of the departments.
QStringList goodsLines() {
  QStringList l;
  for (int i = 0; i < UseInfo.DeptTable.NumDep; ++i) l << DeptGoodsLine(i);
  return l;
}

// TForm71 until it is cancelled or holds a department number; then its goods
// list into that department. The list is built again from the table, since
// the department may be another line's or a new one.
void editGoods(QListWidget& list) {
  int number = 0;
  const int result = ExecUntilConverted(*Form71, [&] {
    const auto n = Form71->department();
    if (n) number = *n;
    return n.has_value();
  });
  if (result != mrOk) return;
  // A parsing error is shown but does not stop the rebuilding below, so the list shows what the
  // table holds in either case.
  const QString error = ParseGoodsListText(Form71->goods(), number);
  if (!error.isEmpty()) ui::error(error);
  // The row is remembered because clear() drops it. Row 4 of a list that comes back with 3 lines
  // becomes row 2; an empty list gives -1, which means no current row.
  const int current = list.currentRow();
  list.clear();
  list.addItems(goodsLines());
  list.setCurrentRow(std::min(current, list.count() - 1));
}

void addGoods(QListWidget& list) {
  Form71->showGoods(0, QString());
  editGoods(list);
}

void changeGoods(QListWidget& list, int k) {
  // Goods are looked up by the department's number, which need not equal the index of the line.
  const int number = UseInfo.DeptTable.Departments[k].Index;
  Form71->showGoods(number, FormatDeptGoods(number));
  editGoods(list);
}

// Mode 4: the components of the department document.
QStringList componentLines() {
  QStringList l;
  for (int i = 0; i < UseInfo.DeptDocSums.TailCount; ++i) l << ComponentLine(i);
  return l;
}

// TForm85 until it is cancelled or both its number and its sum convert into
// entry index.
bool editComponent(int index) {
  TDeptDocSums& s = UseInfo.DeptDocSums;
  return ExecUntilConverted(*Form85, [&] {
           return Form85->storeComponent(s.Tail[index], s.TailSum[index]);
         }) == mrOk;
}

void addComponent(QListWidget& list) {
  TDeptDocSums& s = UseInfo.DeptDocSums;
  if (s.TailCount >= kDeptTails) {
    ui::error(QStringLiteral("Число составляющих не может быть более 6!"));
    return;
  }
  Form85->showComponent(0, 0);
  if (!editComponent(s.TailCount)) return;
  list.addItem(ComponentLine(s.TailCount));
  ++s.TailCount;
}

void changeComponent(QListWidget& list, int k) {
  const TDeptDocSums& s = UseInfo.DeptDocSums;
  Form85->showComponent(s.Tail[k], s.TailSum[k]);
  if (editComponent(k)) setLine(list, k, ComponentLine(k));
}

void deleteComponent(QListWidget& list, int k) {
  TDeptDocSums& s = UseInfo.DeptDocSums;
  // Tail and TailSum are parallel arrays. Both must shift by the same index and old count, or
  // numbers would be paired with the wrong sums.
  removeEntry(s.Tail, k, s.TailCount);
  removeEntry(s.TailSum, k, s.TailCount);
  --s.TailCount;
  removeLine(list, k);
}

struct ListModeRow {
  quint8 mode;
  QStringList (*lines)();
  void (*add)(QListWidget&);
  void (*change)(QListWidget&, int);
  void (*remove)(QListWidget&, int);
};

// A new mode needs all four functions, since the pointers are called without a null test.
const ListModeRow kModes[] = {
    {ListFreeFields, &fieldLines, &addField, &changeField, &deleteField},
    {ListDepartments, &departmentLines, &addDepartment, &changeDepartment, &deleteDepartment},
    {ListComponents, &componentLines, &addComponent, &changeComponent, &deleteComponent},
    {ListDeptGoods, &goodsLines, &addGoods, &changeGoods, &deleteDepartment},
    {ListFreeLines, &freeLines, &addFreeLine, &changeFreeLine, &deleteFreeLine},
};

const ListModeRow* row(quint8 mode) {
  for (const ListModeRow& r : kModes)
    if (r.mode == mode) return &r;
  return nullptr;
}

// The entry exists in the data and has its line.
bool inList(const QListWidget& list, quint8 mode, int entry) {
  // Turns away -1, the row of a list without a current line, and a line that has no entry in the
  // data. lines() builds all the texts here just to learn how many entries there are.
  const ListModeRow* r = row(mode);
  return r && entry >= 0 && entry < list.count() && entry < r->lines().size();
}

}  // namespace

QStringList ListLines(quint8 mode) {
  const ListModeRow* r = row(mode);
  return r ? r->lines() : QStringList();
}

void AddListEntry(QListWidget& list, quint8 mode) {
  if (const ListModeRow* r = row(mode)) r->add(list);
}

void ChangeListEntry(QListWidget& list, quint8 mode, int entry) {
  // inList has already found the row, so the second lookup cannot give null.
  if (inList(list, mode, entry)) row(mode)->change(list, entry);
}

void DeleteListEntry(QListWidget& list, quint8 mode, int entry) {
  if (inList(list, mode, entry)) row(mode)->remove(list, entry);
}

bool StoreFieldEditor(int index) {
  if (ListEditMode == ListFreeLines) {
    if (index < 0 || index >= TFreeDocNF::kLines) return false;
    FreeDocNF.Lines[index] = Form11->line();
    return true;
  }
  // An index out of range gives false without a warning here. editField would take that for a
  // failed conversion and show the dialog again, so its callers must pass an index within the
  // limit.
  if (index < 0 || index >= TFreeDocLayout::kFields) return false;
  return Form33->storeField(FreeDocLayout.FRecs[index]);
}

QString DeptGoodsLine(int index) {
  const int number = UseInfo.DeptTable.Departments.at(index).Index;
  return QStringLiteral("Отдел №") + QString::number(number) + QStringLiteral("  : ") +
         FormatDeptGoods(number);
}

QString ComponentLine(int index) {
  const TDeptDocSums& s = UseInfo.DeptDocSums;
  return QStringLiteral("Составляющая ") + QString::number(s.Tail.at(index)) +
         QStringLiteral(" : ") + KopecksToStr(s.TailSum.at(index));
}
