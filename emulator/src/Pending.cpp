// Commands not modelled yet: the register answers "unknown command".
#include "RegisterModel.h"
#include "kktdrv_errors.h"

namespace kktemu {

// Like the others below, it ignores its arguments, changes no member and returns an error with an
// empty data list. LineSession::execute() adds a run command to the executed log with its error,
// and pads or cuts the data fields only when the error is 0.
Reply RegisterModel::StartReceiptPlus(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::ItemReceiptEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::ItemDepReceiptEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::TotalReceiptPlus(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::SubTotalReceiptPlus(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::TenderReceiptEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::ComissionReceiptEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::TaxReceiptPlus(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::BarcodeReceipt(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::CommentReceipt(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::CloseReceipt(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::CancelReceipt(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::FreeDoc(const Args&) { return {KKT_R_UNKNOWN, {}}; }
// No amount is parsed or recorded here, so a malformed argument gets the same error as a good one.
Reply RegisterModel::ToCashEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::FromCashEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::XReport(const Args&) { return {KKT_R_UNKNOWN, {}}; }
// No shift is closed here: no counter or journal document changes, and no report is printed.
Reply RegisterModel::ShiftClose(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::ShiftCloseEx(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::ShiftOpen(const Args&) { return {KKT_R_UNKNOWN, {}}; }
// An error rather than empty or zero figures, so a host cannot take the answer for real numbers.
Reply RegisterModel::GetNumbers(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::GetMony(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::GetEReport(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::GetCounters(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::FiscalizationNew(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::GetDateReport(const Args&) { return {KKT_R_UNKNOWN, {}}; }
Reply RegisterModel::GetNumReport(const Args&) { return {KKT_R_UNKNOWN, {}}; }

}  // namespace kktemu
