// The department data of UseInfo: the department document's sums and
// components (DeptDocSums), the department and goods table (DeptTable), the
// payment check marks of the department document, and their section
// [DEPART]; the list-line texts of the table and the goods-list parser.
// No widgets.
#pragma once

#include "IniRdWr.h"

#include <QString>
#include <array>

inline constexpr int kDeptPayments = 16;
inline constexpr int kDeptTails = 6;  // components of the department document

// Which payment indexes the department document carries: the check marks of
// its payment list, kept here while the dialog is closed.
extern std::array<bool, kDeptPayments> DeptPayCheck;

// DeptDocSums (but Depart and Document), DeptPayCheck and DeptTable from
// [DEPART]; a TailCount above 6 or a NumDep above 11 in the file is taken as
// the table's size.
void ReadDepartSection();
void WriteDepartSection();

// "№" + the department number, blanks up to 12 characters, "Отдел: " + name.
QString DeptListLine(int index);
// The goods of the department numbered number before its end mark, each as
// two hex digits, "/", the flag, "/", the name, joined by ","; empty when it
// has none or there is no such department.
QString FormatDeptGoods(int number);
// The record index of the department numbered number; -1 when none.
int FindDepartment(int number);
// Removes department record index and its goods row; the later ones move up.
void RemoveDepartment(int index);

// The reverse of FormatDeptGoods into the department numbered number (a
// department appended when there is none). Empty on success; otherwise the
// message to show. What was stored before a failure stays.
QString ParseGoodsListText(const QString& text, int number);
