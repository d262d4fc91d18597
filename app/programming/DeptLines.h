// The goods-mode lines of the list dialog read back into the department
// table for goods programming, and goods entries added to a row. Qt Core
// only.
#pragma once

#include "Types.h"

#include <QString>

// The department number and the goods text of a line "Отдел №n  : goods".
// False with message set when the line has no "№" ("Сбойная строка - нет
// символа "№"") or no ":" after the number.
bool SplitDeptLine(const QString& line, int& number, QString& goods, QString& message);

// One line into department row table.NumDep (its Index and goods, at most
// six; fewer leave the end mark after the last). False with message set when
// the line does not split or a flag is not a decimal digit.
bool ParseDeptGoodsLine(TDeptTable& table, const QString& line, QString& message);

// One goods entry into the first free slot of the row (Index 255); the slot
// after it, when there is one, is marked free. A row with no free slot takes
// nothing.
void AddDeptGoods(TDeptTable& table, int row, quint8 number, quint8 flag, const QString& name);
