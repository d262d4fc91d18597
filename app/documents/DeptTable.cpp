/*
 * Binds the general department functions, which take their table as a parameter, to the one table
 * in UseInfo; each function here passes on to its overload or helper.
 */
#include "DeptTable.h"

#include "Globals.h"

std::array<bool, kDeptPayments> DeptPayCheck{};

// With no settings file open, reading leaves the present data unchanged and writing does nothing.
void ReadDepartSection() {
  if (SettingsIni) ReadDepartKeys(*SettingsIni, UseInfo.DeptDocSums, DeptPayCheck, UseInfo.DeptTable);
}

void WriteDepartSection() {
  if (SettingsIni)
    WriteDepartKeys(*SettingsIni, UseInfo.DeptDocSums, DeptPayCheck, UseInfo.DeptTable);
}

QString DeptListLine(int index) { return DeptListLine(UseInfo.DeptTable.Departments.at(index)); }

QString FormatDeptGoods(int number) {
  const int i = FindDepartment(number);
  return i < 0 ? QString() : FormatGoodsRow(UseInfo.DeptTable.Goods[i]);
}

int FindDepartment(int number) { return FindDepartment(UseInfo.DeptTable, number); }

void RemoveDepartment(int index) { RemoveDepartment(UseInfo.DeptTable, index); }

QString ParseGoodsListText(const QString& text, int number) {
  return ParseGoodsListText(UseInfo.DeptTable, text, number);
}
