/*
 * Runs each receipt command through the same path: a dialog is filled from the shared UseInfo,
 * what the user accepts is stored back there, and the driver function is called with it. UseInfo
 * thus carries entries from one command to the next. The functions return bool so that the wizard
 * can chain them and stop at the first cancelled or refused step. Alongside the register's receipt
 * runs a card slip: it begins with a successful opening, gains a payment with each accepted
 * non-zero payment type, and is printed or dropped once the receipt is closed or cancelled.
 */
#include "Receipts.h"

#include "CardSlip.h"
#include "Command.h"
#include "Connection.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Startup.h"
#include "Ui.h"
#include "Unit107.h"
#include "Unit108.h"
#include "Unit113.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

namespace {

// clang-format off
const MenuItem kReceiptItems[] = {
    {.caption = "&Создать...", .name = "N9", .shortcut = "Alt+0", .visible = false,
     .helpContext = 712, .slot = &N9Click},
    {.visible = false},
    {.caption = "&Открыть...", .name = "N10", .shortcut = "Alt+1", .helpContext = 701,
     .slot = &N10Click},
    {.caption = "&Продажа...", .name = "N139", .shortcut = "Alt+2", .helpContext = 702,
     .slot = &N139Click},
    {.caption = "&Итог", .name = "N12", .shortcut = "Alt+3", .helpContext = 703, .slot = &N12Click},
    {.caption = "&Расчет...", .name = "N13", .shortcut = "Alt+4", .helpContext = 704,
     .slot = &N13Click},
    {.caption = "&Закрыть", .name = "N14", .shortcut = "Alt+5", .helpContext = 705,
     .slot = &N14Click},
    {.caption = "&Аннулирование", .name = "N15", .shortcut = "Alt+6", .helpContext = 708,
     .slot = &N15Click},
    {.caption = "По&дитог", .name = "N16", .shortcut = "Alt+7", .visible = false,
     .helpContext = 707, .slot = &N16Click},
    {.caption = "С&кидка/наценка...", .name = "N17", .shortcut = "Alt+8", .helpContext = 706,
     .slot = &N17Click},
    {.caption = "Продажа в отдел...", .name = "N143", .visible = false, .helpContext = 709,
     .slot = &N143Click},
    {.caption = "Штрих-код", .name = "N149", .visible = false, .helpContext = 710,
     .slot = &N149Click},
    {.caption = "Налог", .name = "N155", .helpContext = 711, .slot = &N155Click},
    {.caption = "Коментарии", .name = "N108", .visible = false, .slot = &N108Click},
};
// clang-format on

const AnswerLayout kAnswerWindows[] = {
    {.name = "TForm73",
     .caption = "Ответ на команду открытия документа",
     .button = "&Выйти",
     .groups = {{nullptr, {"Номер чека (п/документа) в смене"}}},
     .words = true},
    {.name = "TForm74",
     .caption = "Ответ на команду продажи",
     .button = "&Выйти",
     .groups = {{nullptr, {"Сумма операции", "Текущая сумма документа"}}}},
    {.name = "TForm75",
     .caption = "Ответ на команду итога",
     .button = "&Выйти",
     .groups = {{nullptr, {"Текущая сумма документа"}}}},
    {.name = "TForm76",
     .caption = "Ответ на команду расчета",
     .button = "&Выйти",
     .groups = {{nullptr, {"Доплата", "Сдача"}}}},
    {.name = "TForm77",
     .caption = "Ответ на команду скидки/наценки",
     .button = "&Выйти",
     .groups = {{nullptr,
                 {"Процент скидки/наценки", "Сумма скидки/наценки", "Текущая сумма документа"}}}},
};

}  // namespace

// Form4 is registered like the rest, yet FillOpenDocDialog replaces its instance before each
// opening, so no pointer to it may be kept across openings.
void RegisterReceipts() {
  RegisterForm<TForm3>();
  RegisterForm<TForm4>();
  RegisterForm<TForm5>();
  RegisterForm<TForm6>();
  RegisterForm<TForm7>();
  RegisterForm<TForm8>();
  RegisterForm<TForm107>();
  RegisterForm<TForm113>();
  RegisterForm<TForm108>();
  RegisterAnswerWindows(kAnswerWindows);
  RegisterMenuItems(MenuReceipt, kReceiptItems);
}

// The result of new is not kept: the dialog is reached through Form4, which must be bound by the
// time the constructor returns. Form3 is not recreated, only refilled, so it has to exist already.
void FillOpenDocDialog() {
  delete Form4;
  new TForm4(MainForm());
  TForm4& f = *Form4;
  const TUseInfo& u = UseInfo;
  f.showDocument({.operName = u.OperName,
                  .docType = u.DocType,
                  .tableNo = u.TableNo,
                  .placeNo = u.PlaceNo,
                  .accountNo = u.AccountNo},
                 u.Copies);
  f.showExtraLines(u.AdditStart);
  Form3->showSlipLayout(u);
}

// Form3 is stored first, and if that fails the copies are not read at all. The copies go to a
// local, so UseInfo.Copies and the document fields change only when both conversions succeed,
// while slip layout values converted before a failure stay in UseInfo.
bool ReadOpenDocDialog() {
  quint8 copies = 0;
  // each extra value is stored as it converts; the first that does not ends it
  if (!(Form3->storeSlipLayout(UseInfo) && Form4->storeCopies(copies))) return false;
  const OpenDocInput in = Form4->document();
  // Must be compared before the next line overwrites OperName; afterwards the two names would be
  // equal and the connection would not be re-opened.
  const bool renamed = in.operName != UseInfo.OperName.str();
  UseInfo.OperName = in.operName;
  UseInfo.DocType = static_cast<quint8>(in.docType);
  UseInfo.TableNo = in.tableNo;
  UseInfo.PlaceNo = in.placeNo;
  UseInfo.AccountNo = in.accountNo;
  UseInfo.Copies = copies;
  UseInfo.AdditStart = Form4->extraLines();
  if (renamed) ConnectDevice();
  return true;
}

bool ShowDocNumber(int result, int field) {
  if (!CommandOk(result)) return false;
  // The field index counts from zero, so the answer needs at least field + 1 fields: index 4 is
  // present with a count of 5 but not with 4.
  if (drv::GetFldsCount() > field) {
    ShowAnswerWindow("TForm73", field);
    return true;
  }
  ui::error(QStringLiteral("Ответ не содержит номер документа!"));
  return false;
}

bool OpenReceipt() {
  FillOpenDocDialog();
  TForm4& f = *Form4;
  f.hideSlipExtras();
  f.setWindowTitle(QStringLiteral("Открытие документа на чековой ленте"));
  if (ExecUntilConverted(f, &ReadOpenDocDialog) != mrOk) return false;
  const TUseInfo& u = UseInfo;
  // Runs after ReadOpenDocDialog, so a changed operator name has already led to ConnectDevice
  // before the opening is sent.
  const int rc = drv::call(::StartReceiptPlus, qint32(u.DocType), qint32(u.Copies), u.TableNo.str(),
                           u.PlaceNo.str(), u.AccountNo.str(), u.AdditStart);
  const bool shown = ShowDocNumber(rc, ans::StartReceiptPlus::receiptInShift);
  // a refused opening, or one without a number, leaves the slip as it was
  if (shown && drv::GetLastDllError() == 0) BeginCardSlip();
  return shown;
}

// The class of the dialog decides both which extra inputs are exchanged and which driver function
// is called; the item fields and extra lines are common to both.
bool SaleItem(TSaleDialog& d) {
  auto* toDepartment = qobject_cast<TForm108*>(&d);
  auto* sale = qobject_cast<TForm5*>(&d);
  TUseInfo& u = UseInfo;
  d.showItem({.wareCode = u.WareCode, .price = u.Price, .count = u.Count, .measure = u.Measure});
  if (toDepartment)
    toDepartment->showDepartment(u.WareDepart, u.Ware);
  else if (sale)
    sale->showWare(u.WareName, u.SecID, u.WareType);
  d.showExtraLines(u.AdditItem);

  // Captured by reference, so the value parsed while the dialog is handled is still there for the
  // driver call. UseInfo keeps only the typed text in Count.
  qint32 quantity = 0;
  const auto convert = [&] {
    // The common fields are stored before anything that can fail, so a bad department, ware type
    // or quantity still leaves the typed price, count and measure in UseInfo.
    const SaleInput item = d.item();
    u.WareCode = item.wareCode;
    u.Price = item.price;
    u.Count = item.count;
    u.Measure = item.measure;
    u.AdditItem = d.extraLines();
    if (toDepartment) {
      if (!toDepartment->storeDepartment(u.WareDepart, u.Ware)) return false;
    } else if (sale) {
      u.WareName = sale->wareName();
      u.SecID = sale->section();
      if (!sale->storeWareType(u.WareType)) return false;
    }
    const auto q = ParseQuantity(u.Count.str(), kQuantitySeparators);
    if (q) quantity = *q;
    return q.has_value();
  };
  if (ExecUntilConverted(d, convert) != mrOk) return false;

  // The two functions take their arguments in different orders: the extra lines come last for a
  // department sale but fifth for an ordinary one, where price, quantity and ware type follow
  // them.
  const int rc = toDepartment
                     ? drv::call(::ItemDepReceiptEx, qint32(u.WareDepart), qint32(u.Ware),
                                 u.Price.str(), quantity, u.Measure.str(), u.WareCode.str(),
                                 u.AdditItem)
                     : drv::call(::ItemReceiptEx, u.WareName.str(), u.WareCode.str(),
                                 u.Measure.str(), u.SecID.str(), u.AdditItem, u.Price.str(),
                                 quantity, qint32(u.WareType));
  return CommandAnswer(rc, "TForm74", ans::ItemReceiptEx::operationSum);
}

// With total false the same dialog sends a subtotal. Both variants share AdditTotal and the
// TForm75 answer.
bool ReceiptTotal(bool total) {
  TForm6& f = *Form6;
  f.showExtraLines(UseInfo.AdditTotal);
  // Set on every run because both commands use this one form and would otherwise inherit the
  // other's help topic.
  f.setProperty("helpContext", total ? 703 : 707);
  if (ui::exec(f) != mrOk) return false;
  UseInfo.AdditTotal = f.extraLines();
  const int rc = total ? drv::call(::TotalReceiptPlus, UseInfo.AdditTotal)
                       : drv::call(::SubTotalReceiptPlus, UseInfo.AdditTotal);
  return CommandAnswer(rc, "TForm75", ans::TotalReceiptPlus::documentSum);
}

bool ReceiptTender() {
  TForm7& f = *Form7;
  TUseInfo& u = UseInfo;
  f.showTender(u.PayType, u.TenderSum, u.CardName);
  // Only the payment type needs converting; sum, card name and card data are read once the dialog
  // has been accepted.
  if (ExecUntilConverted(f, [&] { return f.storePayType(u.PayType); }) != mrOk) return false;
  u.TenderSum = f.sum();
  u.CardName = f.cardName();
  u.AdditTender = f.cardData();
  // the card data go to the slip only, never to the register
  const int rc = drv::call(::TenderReceiptEx, qint32(u.PayType), u.TenderSum.str(),
                           u.CardName.str(), static_cast<const char*>(nullptr));
  if (!CommandAnswer(rc, "TForm76", ans::TenderReceiptEx::due)) return false;
  // Reached only after the register accepted the tender, so a refused payment never gets onto the
  // slip. Type 0 adds nothing; type 2, for example, adds a payment.
  if (u.PayType != 0) AddCardSlipPayment();
  return true;
}

void CloseReceiptAndSlip() {
  // A refused close returns before the slip is touched, so its payments are still there when
  // closing is tried again.
  if (!CommandOk(drv::call(::CloseReceipt))) return;
  if (SlipPending)
    PrintCardSlip();
  else
    DropCardSlip();
}

// Each step runs only if the one before returned true. Stopping midway cancels nothing in the
// register: the receipt stays as the last accepted step left it. True means the tender was
// accepted; the outcome of the close is not part of it.
bool ReceiptWizard() {
  if (!(SaleItem(*Form5) && ReceiptTotal(true) && ReceiptTender())) return false;
  CloseReceiptAndSlip();
  return true;
}

void ReceiptDiscount() {
  TForm8& f = *Form8;
  TUseInfo& u = UseInfo;
  f.showDiscount({.type = u.OType, .percent = u.Percent, .sum = u.Sum});
  f.showExtraLines(u.AdditComission);
  if (ui::exec(f) != mrOk) return;
  const DiscountInput in = f.discount();
  u.OType = static_cast<quint8>(in.type);
  u.Percent = in.percent;
  u.Sum = in.sum;
  u.AdditComission = f.extraLines();
  // The replacement is stored in UseInfo, so the next opening of the dialog shows "0" instead of
  // an empty sum.
  if (u.Sum.isEmpty()) u.Sum = QStringLiteral("0");
  // an empty lines text goes as an empty argument, as nil does
  const int rc = drv::call(::ComissionReceiptEx, qint32(u.OType), DiscountPercent(u.Percent),
                           u.Sum.str(), u.AdditComission);
  CommandAnswer(rc, "TForm77", ans::ComissionReceiptEx::percent);
}

void TaxOnSaleDialog() {
  TForm113& f = *Form113;
  // The tax choice starts at index 0 each time, while the extra lines are remembered from the last
  // accepted run.
  f.showTaxIndex(0);
  f.showExtraLines(UseInfo.AdditTax);
  quint8 tax = 0;
  if (ExecUntilConverted(f, [&] { return f.storeTaxIndex(tax); }) != mrOk) return;
  UseInfo.AdditTax = f.extraLines();
  drv::call(::TaxReceiptPlus, qint32(tax), UseInfo.AdditTax);
  CheckDllResult();
}

void N9Click() {
  // The sale steps start only when the opening returned true, which requires that the document
  // number was shown.
  if (OpenReceipt()) ReceiptWizard();
}
void N10Click() { OpenReceipt(); }
void N139Click() { SaleItem(*Form5); }
void N12Click() { ReceiptTotal(true); }
void N13Click() { ReceiptTender(); }
void N14Click() { CloseReceiptAndSlip(); }

void N15Click() {
  // The slip is dropped only after the register accepts the cancellation; a refusal leaves it
  // matching the receipt.
  if (CommandOk(drv::call(::CancelReceipt))) DropCardSlip();
}

void N16Click() { ReceiptTotal(false); }
void N17Click() { ReceiptDiscount(); }
void N143Click() { SaleItem(*Form108); }

void N149Click() {
  TForm107& f = *Form107;
  // Lives for one run only: unlike the other dialogs, nothing entered here is kept in UseInfo.
  BarcodeInput b;
  if (ExecUntilConverted(f, [&] { return f.storeBarcode(b); }) != mrOk) return;
  drv::call(::BarcodeReceipt, qint32(b.type), qint32(b.position), qint32(b.font), qint32(b.height),
            qint32(b.width), b.code);
  CheckDllResult();
}

void N155Click() { TaxOnSaleDialog(); }

void N108Click() {
  TForm6& f = *Form6;
  f.showExtraLines(UseInfo.AdditComment);
  f.setWindowTitle(QStringLiteral("Коментарии к чеку"));
  const int result = ui::exec(f);
  // Restored before the result is checked, so that cancelling also gives the form its own caption
  // back; ReceiptTotal shows this same form and does not set one.
  f.setWindowTitle(QString::fromUtf8(TForm6::kCaption));
  if (result != mrOk) return;
  UseInfo.AdditComment = f.extraLines();
  drv::call(::CommentReceipt, UseInfo.AdditComment);
  CheckDllResult();
}
