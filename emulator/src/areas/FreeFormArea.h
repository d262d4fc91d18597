// Free-form fiscal documents (УФД): the register builds one from its fixed
// requisites at their lines and columns, its free requisites and, to a
// department, its payment lines and components, and prints it on the
// receipt tape or a slip as a fiscal document: the numbers, the counters and
// the shift's totals advance as for a receipt. Three families of commands
// (plain; 77 with the check code line and the operation name at positions of
// their own; Plus to a department and goods item of the programmed table),
// each with a builder of its own; one document is built at a time, and none while another document is
// open. A document being built is not kept over a restart.
#pragma once

#include <array>
#include <vector>

#include "Area.h"

namespace kktemu {

class FreeFormArea : public Area {
public:
  enum class Family { Plain, Kpk, Plus };
  static constexpr int kFamilies = 3;
  // What a fixed requisite shows.
  enum class Req { Serial, DocNo, OperNo, Date, Time, Inn, Department, Kpk, Goods, Operator, Sum, Operation };
  enum class Step { None, Opened, Positions, Payments, Components, FreeFields };

  static constexpr int kMaxLine = 99;
  static constexpr int kMaxColumn = 90;  // a slip's width; the tape's is 40
  static constexpr std::size_t kMaxFreeFields = 32;
  static constexpr std::size_t kMaxComponents = 6;
  // the attribute bits the printer knows: font, density, height, width, underline
  static constexpr int kAttrBits = 0x01 | 0x08 | 0x10 | 0x20 | 0x80;

  struct Field {
    int line = 0;
    int col = 0;
    int attr = 0;
    int printMode = 3;  // 1 the document, 2 the copy, 3 both
    std::string text{};  // a free requisite's, CP866
    std::optional<Req> req{};  // a fixed requisite
    int payment = -1;        // a payment line
    int64_t sum = 0;         // a payment line's
  };
  struct Build {
    Step step = Step::None;
    int docType = 0;
    int payType = 0;
    int64_t sum = 0;
    int department = 0;
    int goods = 0;
    std::vector<Field> fields{};  // in the order received
    std::vector<std::pair<int, int64_t>> components{};
  };

  explicit FreeFormArea(RegisterModel& model);

  const Build& build(Family f) const { return builds_[static_cast<std::size_t>(f)]; }
  // The lines of the last document printed, as on the paper.
  const std::vector<std::string>& lastDocument() const { return lastDocument_; }

private:
  enum class Command { Open, Positions, Payment, Component, Free, Print };
  unsigned refusal(Family f, Command c) const;
  Build& at(Family f) { return builds_[static_cast<std::size_t>(f)]; }
  Reply open(Family f, Build b);
  // The triples of a, from first on, as fixed requisites in the order given.
  Reply positions(Family f, const Args& a, std::initializer_list<Req> reqs);
  Reply freeField(Family f, const Args& a);
  Reply close(Family f);
  Reply print(Family f, bool slip);
  const Programming& programming() const;
  std::string text(const Build& b, const Field& field, uint32_t docNumber, uint32_t operNo,
                   const Stamp& stamp, const std::string& kpkLine) const;

  Reply CloseFreeDoc(const Args& a);
  Reply OpenFiscalDoc(const Args& a);
  Reply AddPosField(const Args& a);
  Reply AddFreeField(const Args& a);
  Reply PrintFiscalReceipt(const Args& a);
  Reply PrintFiscalSlip(const Args& a);
  Reply CloseFreeDoc77(const Args& a);
  Reply OpenFiscalDoc77(const Args& a);
  Reply AddPosField77(const Args& a);
  Reply AddFreeField77(const Args& a);
  Reply PrintFiscalSlip77(const Args& a);
  Reply CloseFreeDocPlus(const Args& a);
  Reply OpenFiscalDocPlusEx(const Args& a);
  Reply AddPosFieldPlus(const Args& a);
  Reply AddPayFieldPlus(const Args& a);
  Reply AddSubDepFieldPlus(const Args& a);
  Reply AddFreeFieldPlus(const Args& a);
  Reply PrintFiscalReceiptPlus(const Args& a);
  Reply PrintFiscalSlipPlus(const Args& a);

  std::array<Build, kFamilies> builds_;
  std::vector<std::string> lastDocument_;
};

}  // namespace kktemu
