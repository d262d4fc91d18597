#include "FreeForm.h"

#include "Command.h"
#include "Connection.h"
#include "FreeDocLayout.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "Receipts.h"
#include "Startup.h"
#include "DeptTable.h"
#include "Ui.h"
#include "Unit12.h"
#include "Unit31.h"
#include "Unit32.h"
#include "Unit68.h"
#include "Unit69.h"
#include "Unit86.h"

#include <tuple>

bool OnReceiptTape = false;

namespace {

// clang-format off
const MenuItem kFreeDocItems[] = {
    {.caption = "УФД на чеке...", .name = "N27", .helpContext = 901, .slot = &N27Click},
    {.caption = "УФД на подкладном...", .name = "N28", .helpContext = 902, .slot = &N28Click},
    {.caption = "УФД с позицион. КПК...", .name = "N52", .helpContext = 903, .slot = &N52Click},
    {.caption = "УФД в отдел на чеке...", .name = "N20", .helpContext = 904, .slot = &N20Click},
    {.caption = "УФД в отдел на подладном...", .name = "N86", .helpContext = 905,
     .slot = &N105Click},
};
// clang-format on

using DocCall = int (*)();

// One command of "УФ&Д": its kind, dialog caption and print call.
struct FreeDocCommand {
  int kind;
  const char* caption;
  DocCall print;
};
const FreeDocCommand kCommands[] = {
    {KindReceipt, "Универсальный фискальный документ на чековой ленте", &::PrintFiscalReceipt},
    {KindSlip71, "Универсальный фискальный документ на подкладном листе", &::PrintFiscalSlip},
    {KindSlip77, "Универсальный фискальный документ с позиционированием КПК", &::PrintFiscalSlip77},
    {KindReceiptDep, "Универсальный фискальный документ на чековой ленте (в отдел)",
     &::PrintFiscalReceiptPlus},
    {KindSlipDep, "Универсальный фискальный документ на подкладном листе (в отдел)",
     &::PrintFiscalSlipPlus},
};

// The building call of the driver with the line, column and attribute of
// each fixed position given, in that order.
template <class F, class... P>
int callWithPositions(F function, P... positions) {
  const auto triple = [](int p) {
    const TFreeDocLayout& l = FreeDocLayout;
    const auto i = static_cast<std::size_t>(p);
    return std::make_tuple(qint32(l.NoLine[i]), qint32(l.NoCol[i]), qint32(l.Font[i]));
  };
  return std::apply([function](auto... v) { return drv::call(function, v...); },
                    std::tuple_cat(triple(positions)...));
}

// A building call: logged, its code kept for the error message.
int building(int rc) {
  LogLastExchange();
  return rc;
}

void reportBuildFailure(const QString& text) {
  ui::error(QStringLiteral("Не прошло формирование ПФД(") + text + QStringLiteral(")."));
}

// The free requisites of the layout through add, stopping at the first
// failure; rc the result so far.
template <class F>
int addFreeFields(F add, int rc) {
  const TFreeDocLayout& l = FreeDocLayout;
  for (int i = 0; rc == 0 && i < l.FRecs_RecNum; ++i) {
    const FreeDocField& f = l.FRecs[static_cast<std::size_t>(i)];
    rc = building(drv::call(add, qint32(f.Line), qint32(f.Col), qint32(f.Font),
                            qint32(f.PrintMode), qint32(f.JourNo), f.Info.str()));
  }
  return rc;
}

// The menu item's road: the long pair, the dialog, the document built and
// printed; one that fails to print is reset, so none stays open.
void runFreeDoc(const FreeDocCommand& c) {
  const ScopedTimeouts longPair(RXmax, TXmax);
  const bool dept = IsDeptKind(c.kind);
  FreeDocDialog& f = dept ? static_cast<FreeDocDialog&>(*Form68) : *Form12;
  f.setWindowTitle(QString::fromUtf8(c.caption));
  Form12->setKpkVariant(c.kind == KindSlip77);
  const DocCall close = dept ? &::CloseFreeDocPlus
                             : c.kind == KindSlip77 ? &::CloseFreeDoc77 : &::CloseFreeDoc;
  const bool built = dept ? BuildDeptFiscalDoc(c.kind) : BuildFreeFiscalDoc(c.kind);
  if (built && !ShowDocNumber(drv::call(c.print), ans::PrintFiscalReceipt::document))
    building(drv::call(close));
  Form12->setKpkVariant(false);
}

// The document values of the dialog into the layout: the document type, the
// copies, and the sum, which must convert; false when one does not.
bool storeDocValues(const FreeDocDialog& f) {
  TFreeDocLayout& l = FreeDocLayout;
  return f.storeValues(l.DocType, l.PageNum);
}

// The dialog filled from the layout and the operator name.
void showDocValues(FreeDocDialog& f) {
  const TFreeDocLayout& l = FreeDocLayout;
  f.showValues(
      {.docType = l.DocType, .operatorName = UseInfo.OperName, .sum = l.Sum, .copies = l.PageNum});
}

// After a confirmation: the sum text and the operator name taken; true when
// the name changed.
bool takeSumAndOperator(const FreeDocDialog& f) {
  FreeDocLayout.Sum = f.sum();
  const QString name = f.operatorName();
  const bool renamed = name != UseInfo.OperName.str();
  UseInfo.OperName = name;
  return renamed;
}

}  // namespace

void RegisterFreeForm() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterForm<TForm12>();
  RegisterForm<TForm31>();
  RegisterForm<TForm32>();
  RegisterForm<TForm68>();
  RegisterForm<TForm69>();
  RegisterForm<TForm86>();
  RegisterMenuItems(MenuFreeDoc, kFreeDocItems);
}

bool BuildFreeFiscalDoc(int kind) {
  TForm12& f = *Form12;
  f.setProperty("helpContext", 901 + kind);
  OnReceiptTape = kind == KindReceipt;
  ReadFreeDocLayout(kind);
  TFreeDocLayout& l = FreeDocLayout;
  showDocValues(f);
  f.showPaymentIndex(l.PayType);
  // a sum that does not convert is not sent: the warning and the dialog again
  if (ExecUntilConverted(f, [&] { return storeDocValues(f) && f.storePaymentIndex(l.PayType); }) !=
      mrOk)
    return false;
  const qint32 sum = StrToKopecks(f.sum());
  const bool renamed = takeSumAndOperator(f);
  WriteFreeDocLayout(kind);
  if (renamed) ConnectDevice();

  const bool kpk = f.kpkVariant();
  const DocCall close = kpk ? &::CloseFreeDoc77 : &::CloseFreeDoc;
  building(drv::call(close));
  int rc = building(drv::call(kpk ? &::OpenFiscalDoc77 : &::OpenFiscalDoc, qint32(l.DocType),
                              qint32(l.PayType), qint32(l.FlipFOffs), qint32(l.PageNum),
                              qint32(l.HCopyNum), qint32(l.VCopyNum), qint32(l.LOffs),
                              qint32(l.VGap), qint32(l.LGap & 0xFF), sum));
  if (rc == 0)
    rc = building(kpk ? callWithPositions(&::AddPosField77, PosSerialNo, PosDocNo, PosDate, PosTime,
                                          PosInn, PosOperationName, PosCheckCode, PosOperator, PosSum)
                      : callWithPositions(&::AddPosField, PosSerialNo, PosDocNo, PosDate, PosTime,
                                          PosInn, PosOperator, PosSum));
  rc = addFreeFields(kpk ? &::AddFreeField77 : &::AddFreeField, rc);
  if (rc == 0) return true;
  reportBuildFailure(drv::GetErrorMessageNo(rc));
  building(drv::call(close));
  return false;
}

void N27Click() { runFreeDoc(kCommands[KindReceipt]); }
void N28Click() { runFreeDoc(kCommands[KindSlip71]); }
void N52Click() { runFreeDoc(kCommands[KindSlip77]); }
void N20Click() { runFreeDoc(kCommands[KindReceiptDep]); }
void N105Click() { runFreeDoc(kCommands[KindSlipDep]); }

bool BuildDeptFiscalDoc(int kind) {
  TForm68& f = *Form68;
  ReadFreeDocLayout(kind);
  ReadDepartSection();
  OnReceiptTape = kind == KindReceiptDep;
  f.setProperty("helpContext", 901 + kind);
  TFreeDocLayout& l = FreeDocLayout;
  TDeptDocSums& d = UseInfo.DeptDocSums;
  showDocValues(f);
  f.showDepartment(d.Depart, d.Document);
  f.showPayChecks();
  // the typed sum goes out as text, checked by the rules of every sum first
  if (ExecUntilConverted(
          f, [&] { return storeDocValues(f) && f.storeDepartment(d.Depart, d.Document); }) != mrOk)
    return false;
  const bool renamed = takeSumAndOperator(f);
  for (int i = 0; i < kDeptPayments; ++i) DeptPayCheck[std::size_t(i)] = f.payChecked(i);
  WriteFreeDocLayout(kind);
  WriteDepartSection();
  if (renamed) ConnectDevice();

  building(drv::call(::CloseFreeDocPlus));
  int rc = building(drv::call(::OpenFiscalDocPlusEx, qint32(l.DocType), qint32(l.FlipFOffs),
                              qint32(l.PageNum), qint32(l.HCopyNum), qint32(l.VCopyNum),
                              qint32(l.LOffs), qint32(l.VGap), qint32(l.LGap & 0xFF),
                              qint32(d.Depart), qint32(d.Document), l.Sum.str()));
  if (rc == 0)
    rc = building(callWithPositions(&::AddPosFieldPlus, PosSerialNo, PosDocNo, PosOperationNo,
                                    PosDate, PosTime, PosInn, PosOperator, PosDepartment, PosGoods,
                                    PosSum));
  for (int i = 0; rc == 0 && i < kDeptPayments; ++i) {
    if (!DeptPayCheck[std::size_t(i)]) continue;
    const auto p = static_cast<std::size_t>(PosPayment0) + static_cast<std::size_t>(i);
    rc = building(drv::call(::AddPayFieldPlus, qint32(l.NoLine[p]), qint32(l.NoCol[p]),
                            qint32(l.Font[p]), qint32(i), d.PaySum[std::size_t(i)]));
  }
  for (int i = 0; rc == 0 && i < d.TailCount && i < kDeptTails; ++i)
    rc = building(drv::call(::AddSubDepFieldPlus, qint32(d.Tail[std::size_t(i)]),
                            d.TailSum[std::size_t(i)]));
  rc = addFreeFields(&::AddFreeFieldPlus, rc);
  if (rc == 0) return true;
  reportBuildFailure(GetDllErrorText());
  building(drv::call(::CloseFreeDocPlus));
  return false;
}
