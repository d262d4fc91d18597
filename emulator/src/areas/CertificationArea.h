// Certification: the service centre gives the register its serial number,
// once; registration needs it. The number is kept in the state file.
#pragma once

#include "Area.h"

namespace kktemu {

class CertificationArea : public Area {
public:
  explicit CertificationArea(RegisterModel& model);
  void stateRows(StateRows& rows) override;

private:
  Reply Sertification(const Args& a);
};

}  // namespace kktemu
