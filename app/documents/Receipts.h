// The receipt commands of the menu "&Чек": opening, sale, sale to a
// department, total and subtotal, tender, discount or markup, tax, barcode,
// comment, closing with the card-payment slip, cancelling, and the wizard
// that runs sale, total, tender and closing after an opening.
#pragma once

#include "Numbers.h"  // ParseInRange, ParseQuantity, DiscountPercent, once declared here

#include <QString>
#include <QtGlobal>

class QLineEdit;
class TSaleDialog;

// Joins the forms, answer windows and menu items of the receipts.
void RegisterReceipts();

// The opening dialog and StartReceiptPlus; true when the number was shown.
bool OpenReceipt();
// TForm4 anew, filled with TForm3 from UseInfo.
void FillOpenDocDialog();
// Both dialogs back into UseInfo; false when a number does not convert.
// A changed operator name re-opens the connection.
bool ReadOpenDocDialog();
// After a document call: the outcome, then the document number in TForm73;
// true when it was shown.
bool ShowDocNumber(int result, int field);
// With Form5 (sale) or Form108 (sale to a department).
bool SaleItem(TSaleDialog& dialog);
bool ReceiptTotal(bool total);
bool ReceiptTender();
void CloseReceiptAndSlip();
bool ReceiptWizard();
void ReceiptDiscount();
void TaxOnSaleDialog();

void N9Click();    // "&Создать..."
void N10Click();   // "&Открыть..."
void N139Click();  // "&Продажа..."
void N12Click();   // "&Итог"
void N13Click();   // "&Расчет..."
void N14Click();   // "&Закрыть"
void N15Click();   // "&Аннулирование"
void N16Click();   // "По&дитог"
void N17Click();   // "С&кидка/наценка..."
void N143Click();  // "Продажа в отдел..."
void N149Click();  // "Штрих-код"
void N155Click();  // "Налог"
void N108Click();  // "Коментарии"
