// libFuzzer target: goods-mode lines of department programming into the
// department table. Whatever the line, the table keeps its bounds: at most
// eleven departments, names within their lengths.
#include "DeptLines.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TDeptTable table;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QString message;
  for (const QString& line : text.split(u'\n')) {
    const quint8 before = table.NumDep;
    const bool ok = ParseDeptGoodsLine(table, line, message);
    if (table.NumDep > TDeptTable::kDepartments || (ok && table.NumDep != before + 1) ||
        (!ok && table.NumDep != before))
      std::abort();
    for (const auto& row : table.Goods)
      for (const GoodsRecord& g : row)
        if (g.Name.str().size() > 20) std::abort();
    if (!ok) break;
  }
  AddDeptGoods(table, 0, 1, 0, text);
  return 0;
}
