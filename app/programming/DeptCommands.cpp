#include "DeptCommands.h"

#include "Command.h"
#include "DeptLines.h"
#include "DeptTable.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "ListModes.h"
#include "Ui.h"
#include "Unit13.h"

namespace {

constexpr quint8 kDeptMode = 2;
constexpr quint8 kGoodsMode = 5;
const QString kGoodsCaption = QStringLiteral("Программирование отделов и товаров");

using GoodsRow = std::array<GoodsRecord, TDeptTable::kGoods>;

// A default entry has Index 0, which would pass for a goods number, so an empty row needs the end
// mark in its first slot.
GoodsRow emptyRow() {
  GoodsRow row{};
  row[0].Index = GoodsRecord::kEnd;
  return row;
}

}  // namespace

bool ReadDeptAnswer() {
  if (!CommandOk(drv::call(::GetDept))) return false;
  using F = ans::GetDept;
  constexpr int kPair = F::end_ - F::number;
  const int fields = drv::GetFldsCount();
  const int data = qMax(0, fields - F::number);
  // an odd count, or more departments than the table holds
  if (data % kPair != 0 || data / kPair > TDeptTable::kDepartments) {
    ui::error(QStringLiteral("Некорректное число полей в ответе! Проверьте версию ПО!"));
    return false;
  }
  TDeptTable read = UseInfo.DeptTable;
  read.NumDep = quint8(data / kPair);
  for (int i = 0; i < read.NumDep; ++i) {
    DeptRecord& d = read.Departments[i];
    d.Index = drv::GetFldByte(F::number + kPair * i);
    if (drv::GetLastDllError() != 0) {
      ShowAnswerFormatError();
      return false;
    }
    d.Name = drv::GetFldStr(F::name + kPair * i);  // cut to 22
    d.Param1 = 3;
    // the goods row that belonged to this department number before
    const int before = FindDepartment(d.Index);
    read.Goods[i] = before >= 0 ? UseInfo.DeptTable.Goods[before] : emptyRow();
  }
  for (int i = read.NumDep; i < TDeptTable::kDepartments; ++i) {
    read.Departments[i] = DeptRecord{};
    read.Goods[i] = {};
  }
  UseInfo.DeptTable = read;
  return true;
}

void N96Click() {
  ReadDepartSection();
  if (ShowListDialog(kDeptMode, QStringLiteral("Параметры отделов и товаров"), 615) != mrYes) return;
  const TDeptTable& t = UseInfo.DeptTable;
  drv::call(::CloseDept);  // not checked
  for (int i = 0; i < t.NumDep; ++i) {
    if (!CommandOk(drv::call(::AddDept, int(t.Departments[i].Index), t.Departments[i].Name.str()))) {
      WriteDepartSection();
      return;
    }
  }
  CommandOk(drv::call(::SetDept));
  WriteDepartSection();
}

void N94Click() {
  ReadDepartSection();
  if (!ReadDeptAnswer()) return;
  ShowListDialog(kDeptMode, kGoodsCaption, -1, true);
  // Form13 also serves the programming handlers, which need it editable again.
  Form13->setViewOnly(false);
  WriteDepartSection();
}

void N99Click() {
  ReadDepartSection();
  const int result = ShowListDialog(kGoodsMode, kGoodsCaption, 617);
  WriteDepartSection();
  if (result != mrYes) return;
  TDeptTable& t = UseInfo.DeptTable;
  // The parser appends at row NumDep and raises it, so the count must start from zero.
  t.NumDep = 0;
  for (const QString& line : Form13->lines()) {
    QString message;
    if (!ParseDeptGoodsLine(t, line, message)) {
      ui::error(message);
      return;  // nothing sent
    }
  }
  int rc = 0;
  // Each department's goods are added up to the end mark, then assigned by SetArt. The first
  // nonzero result stops both loops, so the check below still concerns that call; the last
  // CloseArt therefore comes after the check.
  for (int i = 0; i < t.NumDep && rc == 0; ++i) {
    drv::call(::CloseArt);
    for (const GoodsRecord& g : t.Goods[i]) {
      if (g.Index == GoodsRecord::kEnd) break;
      rc = drv::call(::AddArt, int(g.Index), int(g.Flag), g.Name.str());
      if (rc != 0) break;
    }
    if (rc == 0) rc = drv::call(::SetArt, int(t.Departments[i].Index));
  }
  CheckDllResult();  // the call that failed, or the last SetArt
  drv::call(::CloseArt);
}

void N100Click() {
  ReadDepartSection();
  if (!ReadDeptAnswer()) return;
  TDeptTable& t = UseInfo.DeptTable;
  for (int i = 0; i < t.NumDep; ++i) {
    t.Goods[i] = emptyRow();
    if (!CommandOk(drv::call(::GetArt, int(t.Departments[i].Index)))) return;  // nothing shown or saved
    using F = ans::GetArt;
    constexpr int kTriple = F::end_ - F::number;
    for (int k = 0;; k += kTriple) {
      const quint8 number = drv::GetFldByte(F::number + k);
      if (drv::GetLastDllError() != 0) break;
      const quint8 flag = drv::GetFldByte(F::flag + k);
      if (drv::GetLastDllError() != 0) break;
      const QString name = drv::GetFldStr(F::name + k);
      if (drv::GetLastDllError() != 0) break;
      AddDeptGoods(t, i, number, flag, name);  // a seventh and later are dropped
    }
  }
  ShowListDialog(kGoodsMode, QString(), -1, true);
  Form13->setViewOnly(false);
  WriteDepartSection();
}
