#include "areas/NonFiscalArea.h"

#include <array>

#include "kktdrv_errors.h"
#include "RefusalNames.h"

namespace kktemu {

namespace {

using namespace kktemu::codes;

// Refusals by step and by what is open: none, a receipt, a free document.
constexpr std::array<std::array<unsigned, 3>, 6> kRules = {{
    {OK, DO, DO},  // StartReceiptNF
    {ND, OK, SQ},  // LineReceiptNF, LinesReceiptNF
    {ND, OK, SQ},  // CloseReceiptNF
    {OK, DO, DO},  // OpenFDoc
    {ND, SQ, OK},  // PrintFDoc
    {ND, SQ, OK},  // CloseFDoc
}};

std::string centred(std::string_view text) {
  const std::size_t pad = text.size() < kTapeWidth ? (kTapeWidth - text.size()) / 2 : 0;
  return std::string(pad, ' ') + std::string(text);
}

}  // namespace

std::unique_ptr<Area> makeNonFiscalArea(RegisterModel& model) {
  return std::make_unique<NonFiscalArea>(model);
}

NonFiscalArea::NonFiscalArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::StartReceiptNF, &NonFiscalArea::StartReceiptNF);
  on(Code::LineReceiptNF, &NonFiscalArea::LineReceiptNF);
  on(Code::LinesReceiptNF, &NonFiscalArea::LinesReceiptNF);
  on(Code::CloseReceiptNF, &NonFiscalArea::CloseReceiptNF);
  on(Code::OpenFDoc, &NonFiscalArea::OpenFDoc);
  on(Code::PrintFDoc, &NonFiscalArea::PrintFDoc);
  on(Code::CloseFDoc, &NonFiscalArea::CloseFDoc, printsLong());
}

unsigned NonFiscalArea::refusal(Step step) const {
  const bool opening = step == Step::Start || step == Step::OpenFree;
  // a fiscal receipt open (or a document of another area) refuses the
  // opening; the other steps find none open
  if (opening && (receipt_.open() || (open_ == Open::None && receipt_.otherDocument()))) return DO;
  // Row and column are the enum values themselves, so kRules must keep the order of Step and of
  // Open. Block with a receipt open reads row 4, column 1: SQ.
  return kRules[static_cast<std::size_t>(step)][static_cast<std::size_t>(open_)];
}

void NonFiscalArea::begin(Open what) {
  open_ = what;
  receipt_.setOtherDocument(true);
  // The number is drawn at the opening and kept for the stamp that end() prints.
  docNumber_ = state_.shift.newDocument();
  if (what == Open::FreeDocument) ++state_.shift.counters[kFreeDocuments];
}

void NonFiscalArea::end() {
  open_ = Open::None;
  receipt_.setOtherDocument(false);
  tape_.printStamp(docNumber_, clock_.now().text());
}

void NonFiscalArea::printLine(std::string_view cp866) {
  // The loop below prints nothing for an empty line, so the blank one is printed here.
  if (cp866.empty()) tape_.print(std::string());
  // Cut before the conversion: CP866 has one byte a character, so each piece is at most kTapeWidth
  // characters and no character is split.
  for (std::size_t at = 0; at < cp866.size(); at += kTapeWidth)
    tape_.print(fromCp866(cp866.substr(at, kTapeWidth)));
}

Reply NonFiscalArea::StartReceiptNF(const Args&) {
  if (unsigned e = refusal(Step::Start)) return refused(e);
  begin(Open::Receipt);
  tape_.print(centred("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ"));
  return {};
}

Reply NonFiscalArea::LineReceiptNF(const Args& a) {
  if (unsigned e = refusal(Step::Line)) return refused(e);
  printLine(a[arg::LineReceiptNF::line].text);
  return {};
}

Reply NonFiscalArea::LinesReceiptNF(const Args& a) {
  if (unsigned e = refusal(Step::Line)) return refused(e);
  // the empty lines after the last one given are not printed
  std::size_t last = a.size();
  while (last > 0 && a[last - 1].text.empty()) --last;
  // Empty lines before the last filled one do print, as blank lines; if all are empty, nothing
  // prints and the command still succeeds.
  for (std::size_t i = 0; i < last; ++i) printLine(a[i].text);
  return {};
}

Reply NonFiscalArea::CloseReceiptNF(const Args&) {
  if (unsigned e = refusal(Step::Close)) return refused(e);
  end();
  return {};
}

Reply NonFiscalArea::OpenFDoc(const Args&) {
  if (unsigned e = refusal(Step::OpenFree)) return refused(e);
  begin(Open::FreeDocument);
  document_.clear();
  return {};
}

Reply NonFiscalArea::PrintFDoc(const Args& a) {
  if (unsigned e = refusal(Step::Block)) return refused(e);
  const std::string& block = a[arg::PrintFDoc::data].text;
  if (block.empty() || block.size() > kMaxBlock) return refused(KKT_R_PARAM);
  // A block that would pass 1048576 bytes is refused whole; the document stays open with the
  // earlier blocks and can still be closed.
  if (document_.size() + block.size() > kMaxDocument) return refused(KKT_R_OVERFLOW);
  document_ += block;
  return {};
}

Reply NonFiscalArea::CloseFDoc(const Args&) {
  if (unsigned e = refusal(Step::CloseFree)) return refused(e);
  // lines may run over block boundaries: the document prints whole
  tape_.printDocument(document_);
  lastFreeDocument_ = std::move(document_);
  // A moved-from string has no promised contents, hence the clear.
  document_.clear();
  // Comes after the print, so that the stamp stands below the document.
  end();
  return {};
}

}  // namespace kktemu
