/*
 * Turns a goods line of the dialog into a department row by consuming the text from the left.
 * SplitDeptLine takes off the department number, then ParseDeptGoodsLine reads groups of hex
 * number, flag digit and name, parted by "/" and closed by a comma. AddDeptGoods fills the same
 * rows from single values, and both put the end mark after the last entry while a slot is left.
 */
#include "DeptLines.h"

namespace {

bool isHex(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

bool SplitDeptLine(const QString& line, int& number, QString& goods, QString& message) {
  const qsizetype sign = line.indexOf(u'№');
  if (sign < 0) {
    message = QStringLiteral("Сбойная строка - нет символа \"№\"");
    return false;
  }
  // one digit, or two when the second is not a blank
  QString digits = line.mid(sign + 1, 1);
  // "№7 " gives 7 and "№12" gives 12, while "№7:" gives the text "7:", which does not convert, so
  // the line is refused.
  if (sign + 2 < line.size() && line[sign + 2] != u' ') digits += line[sign + 2];
  bool ok = false;
  number = digits.toInt(&ok);
  const qsizetype colon = line.indexOf(u':', sign + 1);
  if (!ok || colon < 0) {
    message = QStringLiteral("Сбойная строка - нет номера отдела и символа \":\"");
    return false;
  }
  // Skips the colon and the blank after it; when nothing follows, goods is empty and the row gets
  // no entries.
  goods = line.mid(colon + 2);
  return true;
}

bool ParseDeptGoodsLine(TDeptTable& table, const QString& line, QString& message) {
  int number = 0;
  QString rest;
  if (table.NumDep >= TDeptTable::kDepartments) {
    message = QStringLiteral("Число отделов не может быть более %1!").arg(TDeptTable::kDepartments);
    return false;
  }
  if (!SplitDeptLine(line, number, rest, message)) return false;
  // NumDep is raised only at the end, so a line that fails halfway leaves its partly filled row
  // outside the rows in use.
  const int row = table.NumDep;
  table.Departments[row].Index = quint8(number);
  auto& goods = table.Goods[row];
  int slot = 0;
  while (!rest.isEmpty() && slot < TDeptTable::kGoods) {
    qsizetype start = 0;
    while (start < rest.size() && !isHex(rest[start])) ++start;
    qsizetype end = start;
    while (end < rest.size() && isHex(rest[end])) ++end;
    // For "1F/0/Хлеб,2/1/Тара" the first pass stores Index 31, Flag 0 and the name "Хлеб", and
    // leaves "2/1/Тара" for the next.
    goods[slot].Index = quint8(rest.mid(start, end - start).toUInt(nullptr, 16));
    rest.remove(0, qMin(end + 1, rest.size()));  // the number and its "/"
    if (rest.isEmpty() || !rest[0].isDigit() || rest[0].unicode() > u'9') {
      message = QStringLiteral("Сбой преобразования - символа (") + rest.left(1) + QStringLiteral(") не цифра");
      return false;
    }
    goods[slot].Flag = quint8(rest[0].unicode() - u'0');
    rest.remove(0, 2);  // the flag and its "/"
    const qsizetype comma = rest.indexOf(u',');
    goods[slot].Name = rest.left(comma < 0 ? rest.size() : comma);  // cut to 20
    rest.remove(0, comma < 0 ? rest.size() : comma + 1);
    ++slot;
  }
  // A full row of six has no end mark, so whoever walks a row must also stop at kGoods.
  if (slot < TDeptTable::kGoods) goods[slot].Index = GoodsRecord::kEnd;
  ++table.NumDep;
  return true;
}

void AddDeptGoods(TDeptTable& table, int row, quint8 number, quint8 flag, const QString& name) {
  auto& goods = table.Goods[std::size_t(row)];
  for (int slot = 0; slot < TDeptTable::kGoods; ++slot) {
    // Needs a row that already holds an end mark: a default row has Index 0 throughout and takes
    // nothing.
    if (goods[slot].Index != GoodsRecord::kEnd) continue;
    goods[slot] = {number, flag, name};
    if (slot + 1 < TDeptTable::kGoods) goods[slot + 1].Index = GoodsRecord::kEnd;
    return;
  }
}
