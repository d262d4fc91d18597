/*
 * Carries one receipt from start to close or cancel, keeping its sums in whole hundredths and
 * printing each accepted step on the tape. A step first asks check(), which looks its refusal up
 * in the table by the current state, then tests its arguments, and only then changes sums and
 * state. Items, discounts and taxes share operation_, the running sum of the last item, and move
 * the document's sum along with it. After the total the sum is fixed and tenders are counted
 * against it until nothing is due, which is what lets the receipt close.
 */
#include "Receipt.h"

#include <algorithm>

#include "Money.h"
#include "Programming.h"
#include "kktdrv_errors.h"
#include "RefusalNames.h"

namespace kktemu {

namespace {

using namespace kktemu::codes;

struct StepRule {
  Step step;
  // by state: None, Opened, Items, Totalled, Tendering, Paid
  std::array<unsigned, kDocStates> refusal;
};

// Columns follow the order of DocState, since the state's value is the index. Closing while
// Tendering, for example, reads the fifth column of the Close row and gives NP. Each Step needs a
// row: refusal() uses what it finds without testing for the end of the table.
constexpr StepRule kRules[] = {
    {Step::Open, {OK, DO, DO, DO, DO, DO}},
    {Step::Item, {ND, OK, OK, SQ, SQ, SQ}},
    {Step::Comission, {ND, SQ, OK, SQ, SQ, SQ}},
    {Step::Tax, {ND, SQ, OK, SQ, SQ, SQ}},
    {Step::Total, {ND, SQ, OK, OK, SQ, SQ}},
    {Step::SubTotal, {ND, SQ, OK, OK, SQ, SQ}},
    {Step::Tender, {ND, SQ, SQ, OK, OK, SQ}},
    {Step::Comment, {ND, OK, OK, OK, OK, OK}},
    {Step::Barcode, {ND, OK, OK, OK, OK, OK}},
    {Step::Close, {ND, NP, NP, NP, NP, OK}},
    {Step::Cancel, {ND, OK, OK, OK, OK, OK}},
    {Step::Outside, {OK, DO, DO, DO, DO, DO}},
};

constexpr const char* kStateNames[kDocStates] = {"none", "open", "items", "totalled", "tendering", "paid"};

constexpr const char* kDocTypeNames[kDocTypes] = {"ПРОДАЖА", "СТОРН.ПРОДАЖА", "ВОЗВРАТ",
                                                  "СТОРН.ВОЗВРАТ", "ПОКУПКА", "СТОРН.ПОКУПКА"};

// Payment types and operation names as a register out of the box has them.
const Programming kBuiltIn;

// Bit of a document type in a payment type's allowed operations.
unsigned operationBit(int docType) {
  switch (docType) {
    case kSale: case kStornoSale: return 1;
    case kReturn: case kStornoReturn: return 2;
    default: return 4;
  }
}

// The fraction is padded to three digits: 1500 gives "1.500" and 5 gives "0.005".
std::string quantityText(int64_t thousandths) {
  std::string f = std::to_string(thousandths % 1000);
  return std::to_string(thousandths / 1000) + "." + std::string(3 - f.size(), '0') + f;
}

Reply refused(unsigned error) { return {error, {}}; }

}  // namespace

unsigned Receipt::check(Step s) const {
  if (otherDocument_ && (s == Step::Open || s == Step::Outside)) return DO;
  return refusal(s, state_);
}

// Undoing a sale hands money back as a return does, while undoing a return or a purchase brings it
// in.
bool paysOut(int docType) { return docType == kStornoSale || docType == kReturn || docType == kPurchase; }

const char* docTypeName(int docType) { return kDocTypeNames[docType]; }

const char* stateName(DocState s) { return kStateNames[static_cast<int>(s)]; }

unsigned refusal(Step step, DocState state) {
  auto rule = std::find_if(std::begin(kRules), std::end(kRules), [step](const StepRule& r) { return r.step == step; });
  return rule->refusal[static_cast<int>(state)];
}

// Never below zero, because tender() applies no more than what is left and the sum cannot change
// once tendering has begun.
int64_t Receipt::due() const {
  int64_t paid = 0;
  for (int64_t p : doc_.paid) paid += p;
  return doc_.sum - paid;
}

void Receipt::start(int docType, uint32_t shiftReceipt, uint32_t docNumber, const Stamp& stamp,
                    std::string_view table, std::string_view place, std::string_view account,
                    std::string_view lines) {
  state_ = DocState::Opened;
  // Clears the sum and all payments of the previous document, which stayed readable until now.
  doc_ = Document{docType, 0, {}};
  operation_ = 0;
  docNumber_ = docNumber;
  stamp_ = stamp;
  const Programming& p = programming_ ? *programming_ : kBuiltIn;
  tape_.print("ЧЕК " + zeroPad5(shiftReceipt), p.operationName(docType));
  const std::pair<const char*, std::string_view> labelled[] = {
      {"СЧЕТ", account}, {"СТОЛ", table}, {"МЕСТО", place}};
  for (const auto& [label, value] : labelled)
    if (!value.empty()) tape_.print(label, fromCp866(value));
  tape_.printLines(lines);
}

Reply Receipt::item(const std::vector<std::string>& title, std::string_view price, int64_t quantity,
                    std::string_view measure, std::string_view lines) {
  if (unsigned e = check(Step::Item)) return refused(e);
  auto p = parseMoney(price);
  if (!p || *p == 0 || quantity <= 0) return refused(KKT_R_PARAM);
  // Hundredths times thousandths, over 1000: 12.50 x 1.500 is 1250 * 1500 / 1000 = 1875, that is
  // 18.75.
  int64_t sum = mulDivRound(*p, quantity, 1000);
  if (sum == 0) return refused(KKT_R_PARAM);  // 0.01 x 0.001 is no sale
  if (doc_.sum + sum > kMaxDocSum) return refused(KKT_R_OVERFLOW);
  // Everything that can refuse the item is behind this point, so a refused one leaves the sums,
  // the state and the tape as they were.
  operation_ = sum;
  doc_.sum += sum;
  state_ = DocState::Items;
  for (const auto& t : title)
    if (!t.empty()) tape_.print(t);
  std::string amount = " " + formatMoney(*p) + " x " + quantityText(quantity);
  if (!measure.empty()) amount += " " + fromCp866(measure);
  tape_.print(amount, "=" + formatMoney(sum));
  tape_.printLines(lines);
  using F = ans::ItemReceiptEx;
  return Answer<F>()
      .set(F::operationSum, formatMoney(sum))
      .set(F::documentSum, formatMoney(doc_.sum));
}

Reply Receipt::comission(int64_t kind, int64_t percent, std::string_view sum, std::string_view lines) {
  if (unsigned e = check(Step::Comission)) return refused(e);
  if (kind < 0 || kind > 1 || percent < 0 || percent > 9999) return refused(KKT_R_PARAM);
  int64_t amount = 0;
  if (percent > 0) {
    // The percent is in hundredths too: 10% arrives as 1000, and of 200.00 it takes 20000 * 1000 /
    // 10000 = 2000, or 20.00. With a percent above zero the sum argument is not looked at.
    amount = mulDivRound(operation_, percent, 10000);
  } else {
    auto s = parseMoney(sum);
    if (!s || *s == 0) return refused(KKT_R_PARAM);
    amount = *s;
  }
  bool discount = kind == 1;
  // a discount or markup of nothing, or a discount that leaves the
  // operation nothing
  if (amount == 0 || (discount && amount >= operation_)) return refused(KKT_R_PARAM);
  if (!discount && doc_.sum + amount > kMaxDocSum) return refused(KKT_R_OVERFLOW);
  // Later discounts and taxes work on the changed operation: 100.00 less 10% is 90.00, and a
  // second 10% takes 9.00, not 10.00.
  operation_ += discount ? -amount : amount;
  doc_.sum += discount ? -amount : amount;
  std::string label = discount ? "СКИДКА" : "НАЦЕНКА";
  if (percent > 0) label += " " + formatMoney(percent) + "%";
  tape_.print(label, (discount ? "-" : "+") + formatMoney(amount));
  tape_.printLines(lines);
  using F = ans::ComissionReceiptEx;
  return Answer<F>()
      .set(F::percent, formatMoney(percent))
      .set(F::amount, formatMoney(amount))
      .set(F::documentSum, formatMoney(doc_.sum));
}

Reply Receipt::tax(int64_t index, std::string_view lines) {
  if (unsigned e = check(Step::Tax)) return refused(e);
  if (index < 0 || index >= 16) return refused(KKT_R_PARAM);
  const Programming& p = programming_ ? *programming_ : kBuiltIn;
  // Indexes 8 to 15 are accepted but have no table entry. Like an unnamed rate or one whose
  // percent does not parse, they print a bare line and leave the sums alone.
  const TaxRate* rate = index < Programming::kTaxes ? &p.taxes[std::size_t(index)] : nullptr;
  auto percent = rate ? parseMoney(rate->percent) : std::nullopt;
  if (!rate || rate->name.empty() || !percent) {
    tape_.print("НАЛОГ " + std::to_string(index));
    tape_.printLines(lines);
    return {};
  }
  // included: the part of the operation's sum; otherwise added to it
  const bool added = rate->kind == 1;
  // At 20%, a tax added to 100.00 is 10000 * 2000 / 10000 = 2000, or 20.00. One included in 120.00
  // is 12000 * 2000 / 12000, also 20.00, and changes no sum.
  const int64_t amount = added ? mulDivRound(operation_, *percent, 10000)
                               : mulDivRound(operation_, *percent, 10000 + *percent);
  if (added && doc_.sum + amount > kMaxDocSum) return refused(KKT_R_OVERFLOW);
  if (added) {
    operation_ += amount;
    doc_.sum += amount;
  }
  tape_.print(fromCp866(rate->name) + " " + formatMoney(*percent) + "%", (added ? "+" : "=") + formatMoney(amount));
  tape_.printLines(lines);
  return {};
}

Reply Receipt::total(bool sub, std::string_view lines) {
  if (unsigned e = check(sub ? Step::SubTotal : Step::Total)) return refused(e);
  if (doc_.sum == 0) return refused(KKT_R_PARAM);  // no receipt of nothing
  // A subtotal leaves the state as it is, so items may still follow it; after a total they are
  // refused.
  if (!sub) state_ = DocState::Totalled;
  tape_.print(sub ? "ПОДИТОГ" : "ИТОГ", "=" + formatMoney(doc_.sum));
  tape_.printLines(lines);
  return Answer<ans::TotalReceiptPlus>().set(ans::TotalReceiptPlus::documentSum,
                                             formatMoney(doc_.sum));
}

Reply Receipt::tender(int64_t payment, std::string_view sum, std::string_view cardName,
                      std::string_view lines, int64_t drawer) {
  if (unsigned e = check(Step::Tender)) return refused(e);
  auto s = parseMoney(sum);
  if (payment < 0 || payment >= kPayments || !s || *s == 0) return refused(KKT_R_PARAM);
  const Programming& p = programming_ ? *programming_ : kBuiltIn;
  const PaymentType& type = p.payments[std::size_t(payment)];
  if (!(type.operations & operationBit(doc_.type))) return refused(KKT_R_PARAM);
  int64_t left = due();
  // a document that pays out gives no change: the register hands over what
  // is due, no more
  if ((!type.change || paysOut(doc_.type)) && *s > left) return refused(KKT_R_PARAM);
  // Only the part still due counts as paid, the rest is change: 100.00 given for 80.00 applies
  // 80.00 and returns 20.00.
  int64_t applied = std::min(*s, left);
  // Cash from earlier tenders of this document is added here, so drawer has to be the amount held
  // before the document.
  if (payment == 0 && paysOut(doc_.type) && doc_.paid[0] + applied > drawer) return refused(KKT_R_NO_CASH);
  // the drawer holds no more than one cash-out can take
  if (payment == 0 && !paysOut(doc_.type) && drawer + doc_.paid[0] + applied > kMaxDocSum)
    return refused(KKT_R_OVERFLOW);
  int64_t change = *s - applied;
  doc_.paid[payment] += applied;
  left -= applied;
  state_ = left == 0 ? DocState::Paid : DocState::Tendering;
  tape_.print(p.paymentName(int(payment)), "=" + formatMoney(*s));
  // the card's name stands under a card tender only, never under cash
  if (payment != 0 && !cardName.empty()) tape_.print(fromCp866(cardName));
  tape_.printLines(lines);
  if (change > 0) tape_.print("СДАЧА", "=" + formatMoney(change));
  using F = ans::TenderReceiptEx;
  return Answer<F>().set(F::due, formatMoney(left)).set(F::change, formatMoney(change));
}

Reply Receipt::comment(std::string_view lines) {
  if (unsigned e = check(Step::Comment)) return refused(e);
  tape_.printLines(lines);
  return {};
}

Reply Receipt::barcode(int64_t type, int64_t textPosition, int64_t font, std::string_view code) {
  if (unsigned e = check(Step::Barcode)) return refused(e);
  if (textPosition > 3 || font > 1 || code.empty()) return refused(KKT_R_PARAM);
  tape_.print("ШТРИХ-КОД " + std::to_string(type) + ": " + fromCp866(code));
  return {};
}

Reply Receipt::close(const std::vector<std::string>& extra) {
  if (unsigned e = check(Step::Close)) return refused(e);
  // Only the state is reset; doc_ stays for the caller to add to its totals.
  state_ = DocState::None;
  for (const std::string& line : extra) tape_.print(line);
  // Number and stamp are those given to start(), so the tape shows the time of opening, not of
  // closing.
  tape_.printStamp(docNumber_, stamp_.text());
  return {};
}

Reply Receipt::cancel() {
  if (unsigned e = check(Step::Cancel)) return refused(e);
  state_ = DocState::None;
  tape_.print("ЧЕК АННУЛИРОВАН");
  tape_.printStamp(docNumber_, stamp_.text());
  return {};
}

}  // namespace kktemu
