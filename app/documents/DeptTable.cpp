#include "DeptTable.h"

#include "SectionVisit.h"

#include <QStringList>
#include <algorithm>

std::array<bool, kDeptPayments> DeptPayCheck{};

namespace {

using section_visit::indexed;

const QString kDepart = QStringLiteral("DEPART");

template <class V>
void walkDepart(V& v) {
  TDeptDocSums& s = UseInfo.DeptDocSums;
  TDeptTable& t = UseInfo.DeptTable;
  for (int i = 0; i < kDeptPayments; ++i) {
    v.number(indexed("PayCheck", i), DeptPayCheck[i], 0);
    v.number(indexed("PaySum", i), s.PaySum[i], 0);
  }
  v.number(QStringLiteral("TailCount"), s.TailCount, 0);
  s.TailCount = std::min<quint8>(s.TailCount, kDeptTails);
  for (int i = 0; i < s.TailCount; ++i) {
    v.number(indexed("Tail", i), s.Tail[i], 0);
    v.number(indexed("TailSum", i), s.TailSum[i], 0);
  }
  v.number(QStringLiteral("NumDep"), t.NumDep, 0);
  t.NumDep = std::min<quint8>(t.NumDep, TDeptTable::kDepartments);
  for (int i = 0; i < t.NumDep; ++i) {
    DeptRecord& d = t.Departments[i];
    v.number(indexed("Index_", i), d.Index, i);
    v.text(indexed("Name_", i), d.Name, QString());
    for (int j = 0; j < TDeptTable::kGoods; ++j) {
      GoodsRecord& g = t.Goods[i][j];
      v.number(indexed("Index_", i, j), g.Index, 0);
      if (g.Index == GoodsRecord::kEnd) break;
      v.number(indexed("Flag_", i, j), g.Flag, 0);
      v.text(indexed("Name_", i, j), g.Name, QString());
    }
  }
}

bool isHex(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}  // namespace

void ReadDepartSection() {
  section_visit::read(kDepart, [](auto& v) { walkDepart(v); });
}

void WriteDepartSection() {
  section_visit::write(kDepart, [](auto& v) { walkDepart(v); });
}

QString DeptListLine(int index) {
  const DeptRecord& d = UseInfo.DeptTable.Departments.at(index);
  const QString number = u'№' + QString::number(d.Index);
  return number.leftJustified(12, u' ') + QStringLiteral("Отдел: ") + d.Name.str();
}

int FindDepartment(int number) {
  const TDeptTable& t = UseInfo.DeptTable;
  for (int i = 0; i < t.NumDep; ++i)
    if (t.Departments[i].Index == number) return i;
  return -1;
}

QString FormatDeptGoods(int number) {
  const int i = FindDepartment(number);
  if (i < 0) return {};
  QStringList items;
  for (const GoodsRecord& g : UseInfo.DeptTable.Goods[i]) {
    if (g.Index == GoodsRecord::kEnd) break;
    items << QString::number(g.Index, 16).rightJustified(2, u'0').toUpper() + u'/' +
                 QString::number(g.Flag) + u'/' + g.Name.str();
  }
  return items.join(u',');
}

void RemoveDepartment(int index) {
  TDeptTable& t = UseInfo.DeptTable;
  if (index < 0 || index >= t.NumDep) return;
  for (int i = index; i + 1 < t.NumDep; ++i) {
    t.Departments[i] = t.Departments[i + 1];
    t.Goods[i] = t.Goods[i + 1];
  }
  --t.NumDep;
  t.Departments[t.NumDep] = DeptRecord{};
  t.Goods[t.NumDep] = {};
}

QString ParseGoodsListText(const QString& text, int number) {
  TDeptTable& t = UseInfo.DeptTable;
  int dept = FindDepartment(number);
  if (dept < 0) {
    if (t.NumDep >= TDeptTable::kDepartments)
      return QStringLiteral("Число отделов не может быть более %1!").arg(TDeptTable::kDepartments);
    dept = t.NumDep++;
    t.Departments[dept].Index = static_cast<quint8>(number);
  }
  auto& row = t.Goods[dept];
  QString rest = text;
  int slot = 0;
  while (!rest.isEmpty()) {
    if (slot == TDeptTable::kGoods)
      return QStringLiteral("В отделе не может быть более %1 товаров!").arg(TDeptTable::kGoods);
    qsizetype start = 0;
    while (start < rest.size() && !isHex(rest[start])) ++start;
    qsizetype end = start;
    while (end < rest.size() && isHex(rest[end])) ++end;
    const QString run = rest.mid(start, end - start);
    rest.remove(0, std::min<qsizetype>(end + 1, rest.size()));
    if (!run.isEmpty()) {
      bool ok = false;
      const uint value = run.toUInt(&ok, 16);
      // 255 is the end mark, never a goods number
      if (!ok || quint8(value) == GoodsRecord::kEnd)
        return QStringLiteral("Некорректно указан номер отдела(xx)!");
      row[slot].Index = static_cast<quint8>(value);
    }
    if (rest.isEmpty() || (rest[0] != u'0' && rest[0] != u'1'))
      return QStringLiteral("Некорректно указан тип \"товар/составляющая\"(0/1)!");
    row[slot].Flag = rest[0] == u'1' ? 1 : 0;
    rest.remove(0, 2);
    const qsizetype comma = rest.indexOf(u',');
    row[slot].Name = comma < 0 ? rest : rest.left(comma);
    rest.remove(0, comma < 0 ? rest.size() : comma + 1);
    ++slot;
  }
  if (slot < TDeptTable::kGoods) row[slot].Index = GoodsRecord::kEnd;
  return {};
}
