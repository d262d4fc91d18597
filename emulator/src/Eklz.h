// The EKLZ, the register's protected electronic control tape: activated once,
// then every fiscal document (closed receipts, Z reports, the activation and
// the archive closing) is written into it under the next check code (КПК)
// number with a check value, both printed on the document. Its archive is
// read by its reports, by check code and by shift; once closed it takes
// nothing more. Correction sums (storno operations) are kept by payment.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "Receipt.h"
#include "StateFile.h"

namespace kktemu {

class Eklz {
public:
  enum class Stage { Blank, Active, Closed };
  // What a document of the archive is.
  enum Kind { kReceiptKinds = kDocTypes, kZReport = kDocTypes, kActivation, kClosing };
  // Correction columns: sales, purchases, returns, returns of purchases.
  static constexpr int kCorrections = 4;

  struct Document {
    uint32_t kpk = 0;    // check code number, from 1
    uint64_t value = 0;  // check value, 10 digits
    int kind = 0;        // document type 0..5 or a Kind
    uint32_t shift = 0;
    uint32_t number = 0;  // through number
    Stamp stamp;
    int64_t sum = 0;                          // receipt sum; a Z report: sales total
    int64_t purchases = 0;                    // a Z report: purchases total
    std::array<int64_t, kDocTypes> byType{};  // a Z report: the shift's totals
  };

  Stage stage() const { return stage_; }
  const std::string& number() const { return number_; }
  const std::vector<Document>& documents() const { return documents_; }
  uint32_t lastKpk() const { return documents_.empty() ? 0 : documents_.back().kpk; }

  // Writes d (kpk and value are given here) and returns the line the
  // document prints with its check code. The EKLZ is active.
  std::string write(Document d);
  // A fiscal document: written while the EKLZ is active, with the line it
  // prints (none otherwise).
  std::vector<std::string> record(const Document& d) {
    if (stage_ != Stage::Active) return {};
    return {write(d)};
  }
  void activate() { stage_ = Stage::Active; }
  void close() { stage_ = Stage::Closed; }

  // A closed receipt: its storno payments join the corrections.
  void addCorrections(const ::kktemu::Document& receipt);
  // The corrections summed over the payments.
  std::array<int64_t, kCorrections> corrections() const;
  void resetCorrections(int payment) { corrections_[std::size_t(payment)] = {}; }

  const Document* byKpk(uint32_t kpk) const;
  // The Z report of the shift; nullptr when the archive has none.
  const Document* zReport(uint32_t shift) const;
  std::vector<const Document*> ofShift(uint32_t shift) const;
  // The Z reports whose date (Date::key()) or number lies in [first, last].
  std::vector<const Document*> zReports(bool byDate, int first, int last) const;

  // The document as its request prints it and GetLastDoc answers it.
  std::vector<std::string> lines(const Document& d) const;

  // Its part of the state file, one value; fromText: false when it does not
  // read (this is then unchanged).
  std::string toText() const;
  bool fromText(const std::string& text);
  void stateRows(StateRows& rows);

private:
  // The parts of its text: the stage and number, the documents from first
  // on, the corrections.
  std::string headText() const;
  std::string documentsText(std::size_t first) const;
  std::string correctionsText() const;

  // What its text last written held: the stage, the documents and where
  // their lines end.
  struct Written {
    Stage stage;
    std::size_t documents;
    std::size_t end;
  };
  std::optional<Written> written_;
  Stage stage_ = Stage::Blank;
  std::string number_ = "0000012345";
  std::vector<Document> documents_;
  std::array<std::array<int64_t, kCorrections>, kPayments> corrections_{};
};

// "00000042", the check code number as documents print it.
std::string kpkText(uint32_t kpk);
// A check code number typed as decimal digits; nullopt otherwise.
std::optional<uint32_t> parseKpk(const std::string& text);
const char* eklzKindName(int kind);

}  // namespace kktemu
