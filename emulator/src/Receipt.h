// One fiscal document at a time: its state machine, its sums and what it
// prints. Refusals by state come from one table (refusal()).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Clock.h"
#include "Reply.h"
#include "Tape.h"

namespace kktemu {

inline constexpr int kDocTypes = 6;   // 0 sale .. 5 storno purchase
inline constexpr int kPayments = 16;  // 0 cash, 1 credit, 2 payment card, 3..15 other
enum DocType { kSale, kStornoSale, kReturn, kStornoReturn, kPurchase, kStornoPurchase };
// Cash leaves the drawer for these documents.
bool paysOut(int docType);
const char* docTypeName(int docType);

enum class DocState { None, Opened, Items, Totalled, Tendering, Paid };
inline constexpr int kDocStates = 6;
const char* stateName(DocState s);

// What a command does to the document. Outside: commands that need no
// document open (cash, reports, shift, free documents, registration).
enum class Step { Open, Item, Comission, Tax, Total, SubTotal, Tender, Comment, Barcode, Close, Cancel, Outside };
// The refusal of step in state (0: allowed).
unsigned refusal(Step step, DocState state);

// The largest sum of one document: 32 bits of hundredths.
inline constexpr int64_t kMaxDocSum = 0xFFFFFFFFLL;

// A finished document, for the shift's totals.
struct Document {
  int type = kSale;
  int64_t sum = 0;
  std::array<int64_t, kPayments> paid{};  // by payment, change taken off
};

class Programming;

class Receipt {
public:
  explicit Receipt(Tape& tape) : tape_(tape) {}
  // The names, payment types and taxes the register is programmed with
  // (none: the built-in ones); it must outlive the receipt.
  void setProgramming(const Programming* p) { programming_ = p; }

  DocState state() const { return state_; }
  bool open() const { return state_ != DocState::None; }
  // While another document (a non-fiscal one) is open, no fiscal document
  // opens and no step outside documents runs.
  unsigned check(Step s) const;
  void setOtherDocument(bool open) { otherDocument_ = open; }
  bool otherDocument() const { return otherDocument_; }
  const Document& document() const { return doc_; }
  uint32_t number() const { return docNumber_; }  // through number

  // The step is allowed (check()) and the document type is 0..5.
  void start(int docType, uint32_t shiftReceipt, uint32_t docNumber, const Stamp& stamp,
             std::string_view table, std::string_view place, std::string_view account,
             std::string_view lines);
  // title: UTF-8 lines above the price line; the rest as on the wire.
  Reply item(const std::vector<std::string>& title, std::string_view price, int64_t quantity,
             std::string_view measure, std::string_view lines);
  Reply comission(int64_t kind, int64_t percent, std::string_view sum, std::string_view lines);
  Reply tax(int64_t index, std::string_view lines);
  Reply total(bool sub, std::string_view lines);
  // drawer: the cash in the drawer, for documents that pay out.
  Reply tender(int64_t payment, std::string_view sum, std::string_view cardName,
               std::string_view lines, int64_t drawer);
  Reply comment(std::string_view lines);
  Reply barcode(int64_t type, int64_t textPosition, int64_t font, std::string_view code);
  // Close and cancel end the document; document() keeps it until the next
  // start. close prints extra (the check code line) before the stamp.
  Reply close(const std::vector<std::string>& extra = {});
  Reply cancel();

private:
  int64_t due() const;

  Tape& tape_;
  const Programming* programming_ = nullptr;
  DocState state_ = DocState::None;
  bool otherDocument_ = false;
  Document doc_;
  int64_t operation_ = 0;  // sum of the last item, with its discounts
  uint32_t docNumber_ = 0;
  Stamp stamp_;
};

}  // namespace kktemu
