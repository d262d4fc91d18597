// libFuzzer target: a settings file of any bytes through the readers of the
// five layout sections and of [DEPART], and a goods-list text through its
// parser. The tables are never exceeded, what is written reads back the
// same, and a parsed goods list formats to a text that parses to itself.
#include "IniFile.h"
#include "LayoutSections.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

QString put(const char* name, const QByteArray& bytes) {
  const QString path = folder().filePath(QString::fromLatin1(name));
  QFile f(path);
  check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  return path;
}

bool sameLayout(const TFreeDocLayout& a, const TFreeDocLayout& b) {
  if (a.DocType != b.DocType || a.PayType != b.PayType || a.LOffs != b.LOffs || a.LGap != b.LGap ||
      a.Sum.str() != b.Sum.str() || a.NoLine != b.NoLine || a.NoCol != b.NoCol || a.Font != b.Font ||
      a.FRecs_RecNum != b.FRecs_RecNum)
    return false;
  for (int i = 0; i < a.FRecs_RecNum; ++i)
    if (a.FRecs[i].Line != b.FRecs[i].Line || a.FRecs[i].Font != b.FRecs[i].Font ||
        a.FRecs[i].Info.str() != b.FRecs[i].Info.str())
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // the first line is a goods-list text, the rest the settings file
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype eol = input.indexOf('\n');
  const QString goods = QString::fromUtf8(eol < 0 ? input : input.left(eol));
  IniFile ini(put("in.ini", eol < 0 ? QByteArray() : input.mid(eol + 1)));

  for (int kind = -1; kind <= FreeDocKinds; ++kind) {
    TFreeDocLayout layout;
    TDeptDocSums sums;
    ReadLayoutKeys(ini, kind, layout, sums);
    check(layout.FRecs_RecNum >= 0 && layout.FRecs_RecNum <= TFreeDocLayout::kFields);
  }
  // one kind, chosen by the input, is written and read back, in one run of
  // eight (a file written whole is slow)
  const int kind = size > 0 ? data[0] % FreeDocKinds : 0;
  TFreeDocLayout layout, back;
  TDeptDocSums sums, backSums;
  ReadLayoutKeys(ini, kind, layout, sums);
  if (size > 0 && data[0] % 8 == 0) {
    IniFile out(put("out.ini", QByteArray()));
    WriteLayoutKeys(out, kind, layout, sums);
    ReadLayoutKeys(IniFile(out.path()), kind, back, backSums);
    check(sameLayout(layout, back));
  }

  std::array<bool, kDeptPayments> marks{};
  TDeptTable table;
  ReadDepartKeys(ini, sums, marks, table);
  check(sums.TailCount <= kDeptTails && table.NumDep <= TDeptTable::kDepartments);

  const int number = goods.isEmpty() ? 0 : goods[0].unicode() % 256;
  if (ParseGoodsListText(table, goods, number).isEmpty()) {
    const int i = FindDepartment(table, number);
    check(i >= 0);
    const QString text = FormatGoodsRow(table.Goods[i]);
    check(ParseGoodsListText(table, text, number).isEmpty());
    check(FormatGoodsRow(table.Goods[i]) == text);
  }
  check(table.NumDep <= TDeptTable::kDepartments);
  for (int i = 0; i < table.NumDep; ++i) check(DeptListLine(table.Departments[i]).size() >= 12);
  for (int n = table.NumDep; n > 0; --n) {
    RemoveDepartment(table, 0);
    check(table.NumDep == n - 1);
  }
  check(table.NumDep == 0);
  return 0;
}
