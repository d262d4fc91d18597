// The register's status and identity: the status bytes, the hardware
// status (GRunCommand 131), the resources left, and its fiscal numbers,
// all from the model's state.
#pragma once

#include "Area.h"

namespace kktemu {

class StatusArea : public Area {
public:
  explicit StatusArea(RegisterModel& model);
  // The register's type, as GetFiscalNums answers it.
  static constexpr std::string_view kType = "ККМ-ЭМУ";
  static constexpr int kRegistrations = 5;

private:
  Reply GetStatusPlus(const Args& a);
  Reply HardwareStatus(const Args& a);
  Reply GetResource(const Args& a);
  Reply GetFiscalNums(const Args& a);
};

}  // namespace kktemu
