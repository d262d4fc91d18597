// The department data of UseInfo as the department commands use it: the
// department document's sums and components (DeptDocSums), the department
// and goods table (DeptTable) and the payment check marks of the department
// document, with their section [DEPART] in the settings file, and the texts
// of the table's list lines. The data and its file format: LayoutSections.h.
#pragma once

#include "IniRdWr.h"
#include "LayoutSections.h"

#include <QString>
#include <array>

// Which payment indexes the department document carries: the check marks of
// its payment list, kept here while the dialog is closed.
extern std::array<bool, kDeptPayments> DeptPayCheck;

// DeptDocSums (but Depart and Document), DeptPayCheck and DeptTable from
// [DEPART]; a TailCount above 6 or a NumDep above 11 in the file is taken as
// the table's size.
void ReadDepartSection();
void WriteDepartSection();

// The list line of department record index of DeptTable.
QString DeptListLine(int index);
// The goods-list text of the department numbered number; empty when it has
// none or there is no such department.
QString FormatDeptGoods(int number);
// The record index of the department numbered number; -1 when none.
int FindDepartment(int number);
// Removes department record index and its goods row; the later ones move up.
void RemoveDepartment(int index);
// The goods-list text into the department numbered number of DeptTable.
// Empty on success; otherwise the message to show.
QString ParseGoodsListText(const QString& text, int number);
