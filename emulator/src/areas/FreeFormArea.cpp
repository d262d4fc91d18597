#include "areas/FreeFormArea.h"

#include <algorithm>
#include <limits>

#include "Money.h"
#include "areas/ProgrammingArea.h"
#include "kktdrv_errors.h"
#include "RefusalNames.h"

namespace kktemu {

namespace {

using namespace kktemu::codes;

// Refusals by command and by the step the build has reached: none, opened,
// positions, payment lines, components, free requisites. Each part comes
// once and in this order; a document prints once its positions are in.
constexpr std::array<std::array<unsigned, 6>, 6> kRules = {{
    {OK, DO, DO, DO, DO, DO},  // open
    {ND, OK, SQ, SQ, SQ, SQ},  // positions
    {ND, SQ, OK, OK, SQ, SQ},  // a payment line
    {ND, SQ, OK, OK, OK, SQ},  // a component
    {ND, SQ, OK, OK, OK, OK},  // a free requisite
    {ND, SQ, OK, OK, OK, OK},  // print
}};

constexpr std::size_t kTapeColumns = kTapeWidth;
constexpr std::size_t kSlipColumns = FreeFormArea::kMaxColumn;

using Req = FreeFormArea::Req;

// " " + a programmed name; nothing without one.
std::string named(const std::string& name) { return name.empty() ? name : " " + name; }

// Writes text into line from column col (from 1), after what the line holds
// already when they would overlap; cut at width.
void place(std::string& line, int col, const std::string& utf8, std::size_t width) {
  // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so a Cyrillic
  // letter takes one column.
  auto chars = [](const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  const std::size_t used = chars(line);
  // Column 0 passes the range check and counts as column 1; without the inner max the subtraction
  // would wrap and the text would be dropped. With 10 characters in the line, column 15 gives at =
  // 14 and four spaces of padding, while column 5 gives at = 10 and the text follows directly.
  const std::size_t at = std::max<std::size_t>(std::size_t(std::max(col, 1)) - 1, used);
  if (at >= width) return;
  line += std::string(at - used, ' ');
  std::size_t room = width - at;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Room is spent on the first byte of a character only, so the cut never falls inside one.
    if ((c & 0xC0) != 0x80) {
      if (room == 0) break;
      --room;
    }
    line += utf8[i];
  }
}

// Takes the argument indexes of a line, column and attribute, not their values. The lower bound on
// the line matters to printing, which uses line - 1 as an index.
bool inRange(const Args& a, std::size_t line, std::size_t col, std::size_t attr) {
  return a[line].number >= 1 && a[line].number <= FreeFormArea::kMaxLine &&
         a[col].number <= FreeFormArea::kMaxColumn && (a[attr].number & ~FreeFormArea::kAttrBits) == 0;
}

}  // namespace

std::unique_ptr<Area> makeFreeFormArea(RegisterModel& model) { return std::make_unique<FreeFormArea>(model); }

FreeFormArea::FreeFormArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::CloseFreeDoc, &FreeFormArea::CloseFreeDoc);
  on(Code::OpenFiscalDoc, &FreeFormArea::OpenFiscalDoc);
  on(Code::AddPosField, &FreeFormArea::AddPosField);
  on(Code::AddFreeField, &FreeFormArea::AddFreeField);
  on(Code::PrintFiscalReceipt, &FreeFormArea::PrintFiscalReceipt, printsLong());
  on(Code::PrintFiscalSlip, &FreeFormArea::PrintFiscalSlip, printsLong());
  on(Code::CloseFreeDoc77, &FreeFormArea::CloseFreeDoc77);
  on(Code::OpenFiscalDoc77, &FreeFormArea::OpenFiscalDoc77);
  on(Code::AddPosField77, &FreeFormArea::AddPosField77);
  on(Code::AddFreeField77, &FreeFormArea::AddFreeField77);
  on(Code::PrintFiscalSlip77, &FreeFormArea::PrintFiscalSlip77, printsLong());
  on(Code::CloseFreeDocPlus, &FreeFormArea::CloseFreeDocPlus);
  on(Code::OpenFiscalDocPlusEx, &FreeFormArea::OpenFiscalDocPlusEx);
  on(Code::AddPosFieldPlus, &FreeFormArea::AddPosFieldPlus);
  on(Code::AddPayFieldPlus, &FreeFormArea::AddPayFieldPlus);
  on(Code::AddSubDepFieldPlus, &FreeFormArea::AddSubDepFieldPlus);
  on(Code::AddFreeFieldPlus, &FreeFormArea::AddFreeFieldPlus);
  on(Code::PrintFiscalReceiptPlus, &FreeFormArea::PrintFiscalReceiptPlus, printsLong());
  on(Code::PrintFiscalSlipPlus, &FreeFormArea::PrintFiscalSlipPlus, printsLong());
}

// The enumerators of Command and Step must stay in the order of the table's rows and columns,
// since they are used as its indexes. A payment line after a component, for example, finds row 2,
// column 4 and is refused as out of sequence.
unsigned FreeFormArea::refusal(Family f, Command c) const {
  const Step step = build(f).step;
  // another document open (a receipt, a non-fiscal one, another family's
  // build) refuses the opening
  if (c == Command::Open && step == Step::None) {
    if (unsigned e = receipt_.check(kktemu::Step::Open)) return e;
  }
  return kRules[static_cast<std::size_t>(c)][static_cast<std::size_t>(step)];
}

// Starts a build from the values its caller has filled in. The caller's copy becomes the family's
// build only after every check has passed, so a refusal leaves the previous state as it was.
Reply FreeFormArea::open(Family f, Build b) {
  if (unsigned e = refusal(f, Command::Open)) return refused(e);
  if (b.docType >= kDocTypes || b.payType >= kPayments || b.sum <= 0 || b.sum > kMaxMoneyArg)
    return refused(KKT_R_PARAM);
  // The other two families carry no department or goods item, so the programmed table is not
  // consulted for them.
  if (f == Family::Plus) {
    const Programming& table = programming();
    if (!table.departmentKnown(b.department) || !table.goodsKnown(b.department, b.goods))
      return refused(KKT_R_PARAM);
  }
  // Comes after the argument checks, so a document with bad arguments is refused before the shift
  // is dealt with.
  if (unsigned e = ensureShift({})) return refused(e);
  b.step = Step::Opened;
  at(f) = std::move(b);
  // From here on the receipt's state refuses to open another document, including one of the other
  // families.
  receipt_.setOtherDocument(true);
  return {};
}

// Reads three arguments per requisite (line, column, attribute), so the order of reqs must match
// the command's argument order: the second requisite takes arguments 3, 4 and 5.
Reply FreeFormArea::positions(Family f, const Args& a, std::initializer_list<Req> reqs) {
  if (unsigned e = refusal(f, Command::Positions)) return refused(e);
  // Collected aside, so that a bad triple halfway leaves the build unchanged and the command can
  // be sent again.
  std::vector<Field> fields;
  std::size_t i = 0;
  for (Req r : reqs) {
    if (!inRange(a, i, i + 1, i + 2)) return refused(KKT_R_PARAM);
    fields.push_back({.line = int(a[i].number), .col = int(a[i + 1].number), .attr = int(a[i + 2].number),
                      .req = r});
    i += 3;
  }
  Build& b = at(f);
  b.fields = std::move(fields);
  b.step = Step::Positions;
  return {};
}

Reply FreeFormArea::freeField(Family f, const Args& a) {
  using P = arg::AddFreeField;  // the three families' rows are alike
  if (unsigned e = refusal(f, Command::Free)) return refused(e);
  if (!inRange(a, P::line, P::col, P::attr) || a[P::printMode].number < 1 || a[P::printMode].number > 3)
    return refused(KKT_R_PARAM);
  Build& b = at(f);
  // Requisites and payment lines share the same vector, so free fields are recognised by having
  // neither a requisite nor a payment index. The limit therefore holds for free fields alone: the
  // 33rd is refused.
  const auto free = std::count_if(b.fields.begin(), b.fields.end(),
                                  [](const Field& x) { return !x.req && x.payment < 0; });
  if (std::size_t(free) >= kMaxFreeFields) return refused(KKT_R_OVERFLOW);
  b.fields.push_back({.line = int(a[P::line].number), .col = int(a[P::col].number),
                      .attr = int(a[P::attr].number), .printMode = int(a[P::printMode].number),
                      .text = a[P::text].text});
  // More free fields may follow, but payment lines and components are refused from now on.
  b.step = Step::FreeFields;
  return {};
}

// The table belongs to the programming area and is looked up at each use, so names are those in
// force when the document is printed.
const Programming& FreeFormArea::programming() const {
  return model_.area<ProgrammingArea>().programming();
}

Reply FreeFormArea::close(Family f) {
  // resets whatever is being built; with nothing, there is nothing to do
  if (at(f).step != Step::None) receipt_.setOtherDocument(false);
  at(f) = {};
  return {};
}

// Gives the UTF-8 text of one field. A payment index is tested first, then the absence of a
// requisite marks a free field; what remains is a fixed requisite.
std::string FreeFormArea::text(const Build& b, const Field& field, uint32_t docNumber, uint32_t operNo,
                               const Stamp& stamp, const std::string& kpkLine) const {
  if (field.payment >= 0) return programming().paymentName(field.payment) + " =" + formatMoney(field.sum);
  if (!field.req) return fromCp866(field.text);
  switch (*field.req) {
    case Req::Serial: return "ЗН " + state_.serialNumber;
    case Req::DocNo: return "ДОК. " + zeroPad5(docNumber);
    case Req::OperNo: return "№ " + zeroPad5(operNo);
    case Req::Date: return formatDate(stamp.date);
    // Drops the date and the space after it, 11 characters, and leaves the time.
    case Req::Time: return stamp.text().substr(11);
    case Req::Inn: {
      // The latest registration counts; before the first one, twelve zeros stand in its place.
      const int n = state_.fm.registrations();
      const auto r = n > 0 ? state_.fm.registration(n - 1) : std::nullopt;
      return "ИНН " + (r ? r->inn : std::string(12, '0'));
    }
    case Req::Department: return "ОТДЕЛ " + std::to_string(b.department) + named(programming().departmentName(b.department));
    case Req::Kpk: return kpkLine;
    case Req::Goods: return "ТОВАР " + std::to_string(b.goods) + named(programming().goodsName(b.department, b.goods));
    case Req::Operator: return fromCp866(state_.operatorName);
    case Req::Sum: return "ИТОГ =" + formatMoney(b.sum);
    case Req::Operation: return programming().operationName(b.docType);
  }
  return {};
}

Reply FreeFormArea::print(Family f, bool slip) {
  if (unsigned e = refusal(f, Command::Print)) return refused(e);
  const Build& b = at(f);
  Document doc{.type = b.docType, .sum = b.sum};
  int64_t paidIn = 0;
  for (const Field& x : b.fields)
    if (x.payment >= 0) {
      doc.paid[std::size_t(x.payment)] += x.sum;
      paidIn += x.sum;
    }
  if (paidIn == 0) {
    doc.paid[std::size_t(b.payType)] = b.sum;
  } else if (paidIn < b.sum) {
    return refused(KKT_R_NOT_PAID);
  } else if (paidIn - b.sum > doc.paid[0]) {
    return refused(KKT_R_PARAM);  // change is given in cash only
  } else {
    doc.paid[0] -= paidIn - b.sum;
  }
  Shift& s = state_.shift;
  if (paysOut(b.docType) && doc.paid[0] > s.drawer) return refused(KKT_R_NO_CASH);

  const uint32_t docNumber = s.newDocument();
  uint32_t operNo = 0;
  if (slip) {
    ++s.counters[kSlipDocuments];
    operNo = ++s.lastSlip;
  } else {
    operNo = ++s.counters[kReceipts];
    ++s.lastReceipt;
  }
  const Stamp stamp = clock_.now();
  const std::vector<std::string> eklz = state_.eklz.record(
      {.kind = b.docType, .shift = s.number, .number = docNumber, .stamp = stamp, .sum = b.sum});
  const std::string kpkLine = eklz.empty() ? std::string() : eklz.front();
  s.add(doc, !slip);
  if (state_.eklz.stage() == Eklz::Stage::Active) state_.eklz.addCorrections(doc);

  // the requisites on the document, line by line, each from its column
  std::vector<const Field*> order;
  int lastLine = 0;
  for (const Field& x : b.fields)
    if (x.printMode & 1) {
      order.push_back(&x);
      lastLine = std::max(lastLine, x.line);
    }
  std::stable_sort(order.begin(), order.end(), [](const Field* l, const Field* r) {
    return l->line != r->line ? l->line < r->line : l->col < r->col;
  });
  std::vector<std::string> lines(static_cast<std::size_t>(lastLine));
  const std::size_t width = slip ? kSlipColumns : kTapeColumns;
  for (const Field* x : order)
    place(lines[std::size_t(x->line - 1)], x->col, text(b, *x, docNumber, operNo, stamp, kpkLine), width);
  for (const auto& [component, sum] : b.components)
    lines.push_back(labelled("СОСТАВЛЯЮЩАЯ " + std::to_string(component), "=" + formatMoney(sum)));
  // without a position of its own the check code line ends the document
  if (f != Family::Kpk && !kpkLine.empty()) lines.push_back(kpkLine);
  for (const std::string& l : lines) tape_.print(l);
  lastDocument_ = std::move(lines);
  at(f) = {};
  receipt_.setOtherDocument(false);
  return Answer<ans::PrintFiscalReceipt>().set(ans::PrintFiscalReceipt::document, word(docNumber));
}

Reply FreeFormArea::CloseFreeDoc(const Args&) { return close(Family::Plain); }
Reply FreeFormArea::CloseFreeDoc77(const Args&) { return close(Family::Kpk); }
Reply FreeFormArea::CloseFreeDocPlus(const Args&) { return close(Family::Plus); }

Reply FreeFormArea::OpenFiscalDoc(const Args& a) {
  using P = arg::OpenFiscalDoc;
  // The page count is checked here and not kept. This refusal comes before the sequence check, so
  // it is given even while a document is open.
  if (a[P::pages].number < 1) return refused(KKT_R_PARAM);
  return open(Family::Plain, {.docType = int(a[P::docType].number), .payType = int(a[P::payType].number),
                              .sum = a[P::sum].number});
}

Reply FreeFormArea::OpenFiscalDoc77(const Args& a) {
  using P = arg::OpenFiscalDoc77;
  if (a[P::pages].number < 1) return refused(KKT_R_PARAM);
  return open(Family::Kpk, {.docType = int(a[P::docType].number), .payType = int(a[P::payType].number),
                            .sum = a[P::sum].number});
}

Reply FreeFormArea::OpenFiscalDocPlusEx(const Args& a) {
  using P = arg::OpenFiscalDocPlusEx;
  // This family sends its sum as text; one that cannot be read is refused here, and the range is
  // checked when opening.
  const auto sum = parseMoney(a[P::sum].text);
  if (!sum || a[P::pages].number < 1) return refused(KKT_R_PARAM);
  return open(Family::Plus, {.docType = int(a[P::docType].number), .sum = *sum,
                             .department = int(a[P::department].number), .goods = int(a[P::goods].number)});
}

Reply FreeFormArea::AddPosField(const Args& a) {
  return positions(Family::Plain, a, {Req::Serial, Req::DocNo, Req::Date, Req::Time, Req::Inn, Req::Operator, Req::Sum});
}

Reply FreeFormArea::AddPosField77(const Args& a) {
  return positions(Family::Kpk, a,
                   {Req::Serial, Req::DocNo, Req::Date, Req::Time, Req::Inn, Req::Operation, Req::Kpk,
                    Req::Operator, Req::Sum});
}

Reply FreeFormArea::AddPosFieldPlus(const Args& a) {
  return positions(Family::Plus, a,
                   {Req::Serial, Req::DocNo, Req::OperNo, Req::Date, Req::Time, Req::Inn, Req::Operator,
                    Req::Department, Req::Goods, Req::Sum});
}

Reply FreeFormArea::AddFreeField(const Args& a) { return freeField(Family::Plain, a); }
Reply FreeFormArea::AddFreeField77(const Args& a) { return freeField(Family::Kpk, a); }
Reply FreeFormArea::AddFreeFieldPlus(const Args& a) { return freeField(Family::Plus, a); }

// A payment line is both a printed field and an amount: printing adds its sum to the document's
// payments. Zero is accepted as a sum.
Reply FreeFormArea::AddPayFieldPlus(const Args& a) {
  using P = arg::AddPayFieldPlus;
  if (unsigned e = refusal(Family::Plus, Command::Payment)) return refused(e);
  if (!inRange(a, P::payLine, P::payCol, P::payAttr) || a[P::payment].number >= kPayments ||
      a[P::sum].number < 0)
    return refused(KKT_R_PARAM);
  Build& b = at(Family::Plus);
  // Requisites and free fields hold -1 here, so only earlier payment lines can match.
  for (const Field& x : b.fields)
    if (x.payment == a[P::payment].number) return refused(KKT_R_SEQUENCE);  // once each
  b.fields.push_back({.line = int(a[P::payLine].number), .col = int(a[P::payCol].number),
                      .attr = int(a[P::payAttr].number), .payment = int(a[P::payment].number),
                      .sum = a[P::sum].number});
  b.step = Step::Payments;
  return {};
}

Reply FreeFormArea::AddSubDepFieldPlus(const Args& a) {
  using P = arg::AddSubDepFieldPlus;
  if (unsigned e = refusal(Family::Plus, Command::Component)) return refused(e);
  Build& b = at(Family::Plus);
  // A component must be a goods item known in the document's own department, which was fixed at
  // opening.
  if (a[P::sum].number <= 0 || !programming().goodsKnown(b.department, int(a[P::component].number)))
    return refused(KKT_R_PARAM);
  if (b.components.size() >= kMaxComponents) return refused(KKT_R_OVERFLOW);
  b.components.emplace_back(int(a[P::component].number), a[P::sum].number);
  // Closes the payment part: another component may follow, a payment line may not.
  b.step = Step::Components;
  return {};
}

Reply FreeFormArea::PrintFiscalReceipt(const Args&) { return print(Family::Plain, false); }
Reply FreeFormArea::PrintFiscalSlip(const Args&) { return print(Family::Plain, true); }
Reply FreeFormArea::PrintFiscalSlip77(const Args&) { return print(Family::Kpk, true); }
Reply FreeFormArea::PrintFiscalReceiptPlus(const Args&) { return print(Family::Plus, false); }
Reply FreeFormArea::PrintFiscalSlipPlus(const Args&) { return print(Family::Plus, true); }

}  // namespace kktemu
