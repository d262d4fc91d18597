#include "areas/ReceiptArea.h"

#include "areas/ProgrammingArea.h"
#include "kktdrv_errors.h"

namespace kktemu {

std::unique_ptr<Area> makeReceiptArea(RegisterModel& model) { return std::make_unique<ReceiptArea>(model); }

ReceiptArea::ReceiptArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::StartReceiptPlus, &ReceiptArea::StartReceiptPlus);
  on(Code::ItemReceiptEx, &ReceiptArea::ItemReceiptEx);
  on(Code::ItemDepReceiptEx, &ReceiptArea::ItemDepReceiptEx);
  on(Code::TotalReceiptPlus, &ReceiptArea::TotalReceiptPlus);
  on(Code::SubTotalReceiptPlus, &ReceiptArea::SubTotalReceiptPlus);
  on(Code::TenderReceiptEx, &ReceiptArea::TenderReceiptEx);
  on(Code::ComissionReceiptEx, &ReceiptArea::ComissionReceiptEx);
  on(Code::TaxReceiptPlus, &ReceiptArea::TaxReceiptPlus);
  on(Code::BarcodeReceipt, &ReceiptArea::BarcodeReceipt);
  on(Code::CommentReceipt, &ReceiptArea::CommentReceipt);
  on(Code::CloseReceipt, &ReceiptArea::CloseReceipt);
  on(Code::CancelReceipt, &ReceiptArea::CancelReceipt);
  on(Code::FreeDoc, &ReceiptArea::FreeDoc, printsLong());
  on(Code::CutPaper, &ReceiptArea::CutPaper);
}

// With no receipt open this gives 0 even in an overdue shift, which leaves the refusal to the
// receipt's own order check. The clock is compared in minutes.
unsigned ReceiptArea::shiftOver() const {
  return receipt_.open() && state_.shift.overAt(clock_.now().minutes()) ? KKT_R_SHIFT_OVER : 0;
}

Reply ReceiptArea::StartReceiptPlus(const Args& a) {
  using P = arg::StartReceiptPlus;
  if (unsigned e = receipt_.check(Step::Open)) return refused(e);
  if (a[P::docType].number >= kDocTypes) return refused(KKT_R_PARAM);
  if (unsigned e = ensureShift({})) return refused(e);
  Shift& s = state_.shift;
  uint32_t inShift = ++s.counters[kReceipts];
  ++s.lastReceipt;
  receipt_.start(int(a[P::docType].number), inShift, s.newDocument(), clock_.now(), a[P::tableNo].text,
                 a[P::placeNo].text, a[P::accountNo].text, a[P::lines].text);
  return Answer<ans::StartReceiptPlus>().set(ans::StartReceiptPlus::receiptInShift, word(inShift));
}

// Prints a name given by the command itself; only the department has to be programmed.
Reply ReceiptArea::ItemReceiptEx(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  using P = arg::ItemReceiptEx;
  // The order comes before the department, so an item sent at the wrong time gets the order's
  // error even if its department is unknown too.
  if (unsigned e = receipt_.check(Step::Item)) return refused(e);
  const Programming& p = model_.area<ProgrammingArea>().programming();
  const int department = int(a[P::department].number);
  if (!p.departmentKnown(department)) return refused(KKT_R_PARAM);
  // Department 3 programmed as "A", with "B" in the command, gives "ОТДЕЛ 3 A B"; empty parts add
  // no space. Only the command's text is converted from CP866, the programmed name is joined as it
  // is.
  std::string section = "ОТДЕЛ " + std::to_string(department);
  if (std::string name = p.departmentName(department); !name.empty()) section += " " + name;
  if (!a[P::section].text.empty()) section += " " + fromCp866(a[P::section].text);
  std::string code = a[P::code].text.empty() ? "" : "КОД " + fromCp866(a[P::code].text);
  return receipt_.item({fromCp866(a[P::name].text), code, section}, a[P::price].text, a[P::quantity].number,
                       a[P::measure].text, a[P::lines].text);
}

// Sells programmed goods: the printed name comes from ProgrammingArea, while the price, quantity
// and measure still come with the command.
Reply ReceiptArea::ItemDepReceiptEx(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  using P = arg::ItemDepReceiptEx;
  if (unsigned e = receipt_.check(Step::Item)) return refused(e);
  const Programming& p = model_.area<ProgrammingArea>().programming();
  const int department = int(a[P::department].number), goods = int(a[P::ware].number);
  if (!p.goodsKnown(department, goods)) return refused(KKT_R_PARAM);
  std::string code = a[P::code].text.empty() ? "" : "КОД " + fromCp866(a[P::code].text);
  std::string ware = "ОТДЕЛ " + std::to_string(department) + " ТОВАР " + std::to_string(goods);
  std::string name = p.goodsName(department, goods);
  // Goods without a name of their own print under their department's name.
  if (name.empty()) name = p.departmentName(department);
  return receipt_.item({ware, name, code}, a[P::price].text, a[P::quantity].number, a[P::measure].text,
                       a[P::lines].text);
}

Reply ReceiptArea::TotalReceiptPlus(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  // The flag tells a total (false) from a subtotal (true); the order of steps is left to the
  // receipt's total().
  return receipt_.total(false, a[arg::TotalReceiptPlus::lines].text);
}

Reply ReceiptArea::SubTotalReceiptPlus(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  return receipt_.total(true, a[arg::SubTotalReceiptPlus::lines].text);
}

Reply ReceiptArea::TenderReceiptEx(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  using P = arg::TenderReceiptEx;
  // The shift's drawer goes along with the payment; it is the same amount that cash-in and
  // cash-out change.
  return receipt_.tender(a[P::payment].number, a[P::sum].text, a[P::cardName].text, a[P::lines].text,
                         state_.shift.drawer);
}

Reply ReceiptArea::ComissionReceiptEx(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  using P = arg::ComissionReceiptEx;
  return receipt_.comission(a[P::kind].number, a[P::percent].number, a[P::sum].text, a[P::lines].text);
}

Reply ReceiptArea::TaxReceiptPlus(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  using P = arg::TaxReceiptPlus;
  return receipt_.tax(a[P::tax].number, a[P::lines].text);
}

Reply ReceiptArea::BarcodeReceipt(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  using P = arg::BarcodeReceipt;
  return receipt_.barcode(a[P::type].number, a[P::textPosition].number, a[P::font].number, a[P::code].text);
}

Reply ReceiptArea::CommentReceipt(const Args& a) {
  if (unsigned e = shiftOver()) return refused(e);
  return receipt_.comment(a[arg::CommentReceipt::lines].text);
}

Reply ReceiptArea::CloseReceipt(const Args&) {
  if (unsigned e = shiftOver()) return refused(e);
  // Must precede record() below: that call is an argument of close(), so it runs first, and a
  // close out of order would otherwise reach the eklz.
  if (unsigned e = receipt_.check(Step::Close)) return refused(e);
  const Document& doc = receipt_.document();
  Reply r = receipt_.close(state_.eklz.record({.kind = doc.type, .shift = state_.shift.number,
                                               .number = receipt_.number(), .stamp = clock_.now(),
                                               .sum = doc.sum}));
  // doc refers to the receipt's own document and is read again here after close(), so close() has
  // to leave its type and sums in place.
  state_.shift.add(doc);
  if (state_.eklz.stage() == Eklz::Stage::Active) state_.eklz.addCorrections(doc);
  return r;
}

Reply ReceiptArea::CancelReceipt(const Args&) {
  Reply r = receipt_.cancel();
  // Only a cancel that succeeded counts. There is no shiftOver() check, or an overdue receipt
  // could never be got rid of.
  if (r.error == 0) ++state_.shift.counters[kCancelledReceipts];
  return r;
}

Reply ReceiptArea::FreeDoc(const Args& a) {
  const std::string& data = a[arg::FreeDoc::data].text;
  // A free document is taken only outside a receipt. It draws a document number and a counter but
  // does not call ensureShift, so it opens no shift.
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  if (data.empty()) return refused(KKT_R_PARAM);
  state_.shift.newDocument();
  ++state_.shift.counters[kFreeDocuments];
  tape_.printDocument(data);
  return {};
}

Reply ReceiptArea::CutPaper(const Args&) {
  // The line is 16 + 7 + 17 = 40 characters wide. No step is checked, so it prints with a receipt
  // open too.
  tape_.print(std::string(16, '-') + " ОТРЕЗ " + std::string(17, '-'));
  return {};
}

}  // namespace kktemu
