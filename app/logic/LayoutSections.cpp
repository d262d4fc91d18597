#include "LayoutSections.h"

#include "SectionVisit.h"

#include <QStringList>
#include <algorithm>

namespace {

using section_visit::indexed;

// Indexed by FreeDocKind, so the order must follow that enum.
const char* const kSections[FreeDocKinds] = {"RECEIPT", "SLIP_71", "SLIP_77", "RECEIPT_DEP",
                                             "SLIP_DEP"};

// Positions first..last-1 on line p+1, column 1, attribute 1 by default.
template <class V>
void positions(V& v, TFreeDocLayout& l, int first, int last) {
  for (int p = first; p < last; ++p) {
    v.number(indexed("NoLine", p), l.NoLine[p], p + 1);
    v.number(indexed("NoCol", p), l.NoCol[p], 1);
    v.number(indexed("Font", p), l.Font[p], 1);
  }
}

// The free requisites in use: a count above the table is the table, a
// negative one is read as one requisite; a writer writes none for it.
int fieldsInUse(qint32 recNum, bool reading) {
  // The sign decides first, so a negative count never becomes a loop bound: -5 is 1 when reading
  // and 0 when writing, while 40 is 32 either way.
  if (recNum < 0) return reading ? 1 : 0;
  return std::min<qint32>(recNum, TFreeDocLayout::kFields);
}

// Adding a key here adds it to reading and writing at once. Changing a default changes what files
// without that key give.
template <class V>
void walkLayout(V& v, int kind, TFreeDocLayout& l, TDeptDocSums& sums) {
  v.number(QStringLiteral("DocType"), l.DocType, 0);
  v.number(QStringLiteral("PayType"), l.PayType, 0);
  v.number(QStringLiteral("PageNum"), l.PageNum, 1);
  v.number(QStringLiteral("FlipFOffs"), l.FlipFOffs, 0);
  v.number(QStringLiteral("HCopyNum"), l.HCopyNum, 2);
  v.number(QStringLiteral("VCopyNum"), l.VCopyNum, 1);
  v.number(QStringLiteral("LOffs"), l.LOffs, 44);
  v.number(QStringLiteral("VGap"), l.VGap, 3);
  v.number(QStringLiteral("LGap"), l.LGap, 24);
  v.text(QStringLiteral("Sum"), l.Sum, QStringLiteral("1.11"));
  positions(v, l, 0, kCommonPositions);
  // The other kinds leave sums and the positions from 12 up untouched, so the caller's values stay
  // in them.
  if (IsDeptKind(kind)) {
    v.number(QStringLiteral("Depart"), sums.Depart, 0);
    v.number(QStringLiteral("Document"), sums.Document, 0);
    positions(v, l, kCommonPositions, kDeptPositionsEnd);
  }
  v.number(QStringLiteral("FRecs_RecNum"), l.FRecs_RecNum, 1);
  const int inUse = fieldsInUse(l.FRecs_RecNum, v.reading);
  // Stores the bounded count, so that later users of the record can index FRecs with it.
  if (v.reading) l.FRecs_RecNum = inUse;
  for (int i = 0; i < inUse; ++i) {
    FreeDocField& f = l.FRecs[i];
    v.number(indexed("FRecs_Line", i), f.Line, 10);
    v.number(indexed("FRecs_Col", i), f.Col, 1);
    v.number(indexed("FRecs_Font", i), f.Font, 1);
    v.number(indexed("FRecs_JourNo", i), f.JourNo, 0);
    v.number(indexed("FRecs_PrintMode", i), f.PrintMode, 3);
    v.text(indexed("FRecs_Info", i), f.Info, QStringLiteral("Строка") + QString::number(i));
  }
}

const QString kDepart = QStringLiteral("DEPART");

// Takes its records by non-const reference in both directions, since the bounded counts are stored
// back even when writing.
template <class V>
void walkDepart(V& v, TDeptDocSums& s, std::array<bool, kDeptPayments>& payCheck, TDeptTable& t) {
  for (int i = 0; i < kDeptPayments; ++i) {
    v.number(indexed("PayCheck", i), payCheck[i], 0);
    v.number(indexed("PaySum", i), s.PaySum[i], 0);
  }
  v.number(QStringLiteral("TailCount"), s.TailCount, 0);
  // Must come before the loop, which would otherwise index past Tail and TailSum for a larger
  // count.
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
      // The index is visited before this test, so the end mark itself reaches the file and stops
      // the next read at the same slot. Flag and name of the marked slot are not visited.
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

QString FreeDocSection(int kind) {
  return kind >= 0 && kind < FreeDocKinds ? QString::fromLatin1(kSections[kind]) : QString();
}

void ReadLayoutKeys(const IniFile& ini, int kind, TFreeDocLayout& layout, TDeptDocSums& sums) {
  const QString section = FreeDocSection(kind);
  if (section.isEmpty()) return;
  section_visit::Reader r{ini, section};
  walkLayout(r, kind, layout, sums);
}

void WriteLayoutKeys(IniFile& ini, int kind, TFreeDocLayout& layout, TDeptDocSums& sums) {
  const QString section = FreeDocSection(kind);
  if (section.isEmpty()) return;
  IniFile::Batch batch(ini, section);
  section_visit::Writer w{ini, section};
  walkLayout(w, kind, layout, sums);
}

void ReadDepartKeys(const IniFile& ini, TDeptDocSums& sums,
                    std::array<bool, kDeptPayments>& payCheck, TDeptTable& table) {
  section_visit::Reader r{ini, kDepart};
  walkDepart(r, sums, payCheck, table);
}

void WriteDepartKeys(IniFile& ini, TDeptDocSums& sums, std::array<bool, kDeptPayments>& payCheck,
                     TDeptTable& table) {
  IniFile::Batch batch(ini, kDepart);
  section_visit::Writer w{ini, kDepart};
  walkDepart(w, sums, payCheck, table);
}

QString DeptListLine(const DeptRecord& d) {
  const QString number = u'№' + QString::number(d.Index);
  return number.leftJustified(12, u' ') + QStringLiteral("Отдел: ") + d.Name.str();
}

int FindDepartment(const TDeptTable& t, int number) {
  // With duplicate numbers the first record wins.
  for (int i = 0; i < t.NumDep; ++i)
    if (t.Departments[i].Index == number) return i;
  return -1;
}

QString FormatGoodsRow(const std::array<GoodsRecord, TDeptTable::kGoods>& row) {
  QStringList items;
  for (const GoodsRecord& g : row) {
    if (g.Index == GoodsRecord::kEnd) break;
    // Goods 10 with flag 1 and name "Tea" becomes "0A/1/Tea"; ParseGoodsListText depends on this
    // order and on the comma between goods.
    items << QString::number(g.Index, 16).rightJustified(2, u'0').toUpper() + u'/' +
                 QString::number(g.Flag) + u'/' + g.Name.str();
  }
  return items.join(u',');
}

void RemoveDepartment(TDeptTable& t, int index) {
  if (index < 0 || index >= t.NumDep) return;
  // Both arrays shift together to keep each goods row with its department. With three departments
  // and index 0, records 1 and 2 move to 0 and 1, and slot 2 is cleared below.
  for (int i = index; i + 1 < t.NumDep; ++i) {
    t.Departments[i] = t.Departments[i + 1];
    t.Goods[i] = t.Goods[i + 1];
  }
  --t.NumDep;
  t.Departments[t.NumDep] = DeptRecord{};
  t.Goods[t.NumDep] = {};
}

QString ParseGoodsListText(TDeptTable& t, const QString& text, int number) {
  int dept = FindDepartment(t, number);
  if (dept < 0) {
    if (t.NumDep >= TDeptTable::kDepartments)
      return QStringLiteral("Число отделов не может быть более %1!").arg(TDeptTable::kDepartments);
    // The department is appended before the text is parsed, so it remains in the table even if the
    // parsing fails.
    dept = t.NumDep++;
    t.Departments[dept].Index = static_cast<quint8>(number);
  }
  auto& row = t.Goods[dept];
  QString rest = text;
  int slot = 0;
  // Each pass takes one item off the front: from "0A/1/Tea,0B/0/Cup" it stores 10, 1 and "Tea" and
  // leaves "0B/0/Cup". A comma at the very end leaves nothing and ends the loop normally.
  while (!rest.isEmpty()) {
    // Tested only while text remains, so a list that exactly fills the row is accepted.
    if (slot == TDeptTable::kGoods)
      return QStringLiteral("В отделе не может быть более %1 товаров!").arg(TDeptTable::kGoods);
    qsizetype start = 0;
    while (start < rest.size() && !isHex(rest[start])) ++start;
    qsizetype end = start;
    while (end < rest.size() && isHex(rest[end])) ++end;
    const QString run = rest.mid(start, end - start);
    // Drops the digits, whatever stood before them and the one separator after them.
    rest.remove(0, std::min<qsizetype>(end + 1, rest.size()));
    // The run is empty only when no hexadecimal digit was left; rest is then empty too, and the
    // flag test below rejects the item.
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
  // A full row has no mark, and its readers stop at the array's end. Empty text puts the mark in
  // slot 0, which empties the row; older goods behind a mark stay stored but are not read.
  if (slot < TDeptTable::kGoods) row[slot].Index = GoodsRecord::kEnd;
  return {};
}
