// What the register is programmed with: the parameter words, the drawer,
// headers and tails, operation names, payment types, taxes, the group, the
// customer display, the presenter, the graphic header and the department
// and goods table. Kept in the state file (its own keys); texts as they came
// on the wire (CP866).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kktemu {

struct PaymentType {
  std::string name;         // empty: the built-in name
  bool twoLines = false;
  bool change = false;      // a tender above what is due gives change
  uint8_t currency = 0;     // 0..1
  uint8_t operations = 7;   // bits: 1 sale, 2 return, 4 purchase
  std::string rate = "1";
};

struct TaxRate {
  std::string name;         // empty: not programmed
  std::string percent = "0";
  std::string minimum = "0";
  uint8_t kind = 0;         // 0 included in the price, 1 added to it
};

struct GoodsItem {
  uint8_t number = 0;
  uint8_t flag = 0;         // 0 goods, 1 component
  std::string name;
};

struct Department {
  uint8_t number = 0;
  std::string name;
  std::vector<GoodsItem> goods;  // at most kGoods
};

struct GraphHeader {
  uint16_t width = 0;       // 0: none loaded
  uint16_t height = 0;
  std::string dots;         // (width + 7) / 8 bytes a row
};

class Programming {
public:
  static constexpr int kPayments = 16;
  static constexpr int kTaxes = 8;
  static constexpr int kDepartments = 11;
  static constexpr int kGoods = 6;
  static constexpr int kGroups = 5;
  static constexpr int kMaxGraphWidth = 512;
  static constexpr int kMaxGraphHeight = 256;

  Programming();

  uint16_t docParam = 0, docParam1 = 0, slipTime = 0;
  uint8_t drawerOn = 5, drawerOff = 5;
  uint32_t drawerOpenings = 0;
  int64_t clockOffset = 0;  // seconds ahead of the host's clock
  std::array<std::string, 4> header, tail;
  std::array<std::string, 6> fullHeader;
  std::array<std::string, 6> operationNames;  // by document type; empty: built in
  std::array<PaymentType, kPayments> payments;
  std::array<TaxRate, kTaxes> taxes;
  uint8_t group = 0;
  std::string groupOperator;
  std::string display;
  std::array<uint8_t, 3> presenter{};  // mode, presentation, action
  GraphHeader graphHeader;
  // none: never programmed, so receipts may name any department and goods
  std::optional<std::vector<Department>> departments;

  // The lists being built between CloseDept/CloseArt and SetDept/SetArt (not
  // kept over a restart).
  std::optional<std::vector<Department>> newDepartments;
  std::optional<std::vector<GoodsItem>> newGoods;

  // Department and goods numbers of receipts and department documents: true
  // when the register may take them (any, before the table is programmed;
  // any goods of a department without goods).
  bool departmentKnown(int department) const;
  bool goodsKnown(int department, int goods) const;
  // UTF-8 names for the tape; empty when not programmed.
  std::string departmentName(int department) const;
  std::string goodsName(int department, int goods) const;
  const Department* findDepartment(int department) const;
  Department* findDepartment(int department);

  // UTF-8, for the tape.
  std::string operationName(int docType) const;
  std::string paymentName(int payment) const;
  // The lines at the top and at the end of every document.
  std::vector<std::string> headerLines() const;
  std::vector<std::string> tailLines() const;

  // Keys of the state file.
  struct StateKey {
    const char* key;
    std::string (*write)(const Programming&);
    bool (*read)(Programming&, const std::string&);
  };
  static std::span<const StateKey> stateKeys();
};

}  // namespace kktemu
