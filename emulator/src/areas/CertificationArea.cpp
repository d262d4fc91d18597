#include "areas/CertificationArea.h"

#include "kktdrv_errors.h"

namespace kktemu {

std::unique_ptr<Area> makeCertificationArea(RegisterModel& model) {
  return std::make_unique<CertificationArea>(model);
}

CertificationArea::CertificationArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::Sertification, &CertificationArea::Sertification);
}

void CertificationArea::stateRows(StateRows& rows) {
  rows.push_back(durableRow(textRow("serial", state_.serialNumber)));
}

// Refused: 9 a document open; 4 an empty number; 35 a number given already.
// The number is taken as sent, blanks and all.
Reply CertificationArea::Sertification(const Args& a) {
  if (unsigned e = receipt_.check(Step::Outside)) return refused(e);
  const std::string& serial = a[arg::Sertification::serNo].text;
  if (serial.empty()) return refused(KKT_R_PARAM);
  if (!state_.serialNumber.empty()) return refused(KKT_R_CERTIFIED);
  state_.serialNumber = serial;
  return {};
}

}  // namespace kktemu
