#include "areas/LinkArea.h"

#include "kktdrv_errors.h"

namespace kktemu {

std::unique_ptr<Area> makeLinkArea(RegisterModel& model) {
  return std::make_unique<LinkArea>(model);
}

LinkArea::LinkArea(RegisterModel& model) : Area(model, __FILE__) {
  on(Code::Connect, &LinkArea::Connect);
  on(Code::StartSeans, &LinkArea::StartSeans);
  on(Code::CashDriverEnable, &LinkArea::CashDriverEnable);
  on(Code::ChangeBaudrate, &LinkArea::ChangeBaudrate);
  on(Code::SetInterfaceParam, &LinkArea::SetInterfaceParam);
  on(Code::GetSerialNum, &LinkArea::GetSerialNum);
}

void LinkArea::stateRows(StateRows& rows) {
  RegisterState& s = state_;
  rows.push_back(textRow("operator", s.operatorName));
  // A setter that returns false has changed nothing; here an unknown speed leaves the present one
  // in force.
  rows.push_back({"baud", [&s] { return s.baud; },
                  [&s](const std::string& v) {
                    if (!isKnownBaud(v)) return false;
                    s.baud = v;
                    return true;
                  }});
  rows.push_back(flagRow("fivewire", s.fiveWire));
  rows.push_back(flagRow("datetime", s.dateTimeInCommand));
  rows.push_back(
      {"drawer",
       [&s] { return s.drawerEnable ? std::to_string(*s.drawerEnable) : std::string("none"); },
       [&s](const std::string& v) {
         // The enable is optional: "none" stands for a value not set and survives a write and a
         // read back, so it stays distinct from "0".
         int32_t n = 0;
         if (v == "none")
           s.drawerEnable.reset();
         else if (parseInt(v, n))
           s.drawerEnable = n;
         else
           return false;
         return true;
       }});
  // a changed link password as its salted digest, never as the text
  rows.push_back(durableRow({"linkpassword", [this] { return passwordDigest_; },
                             [this](const std::string& v) {
                               if (!v.empty() && !isPasswordDigest(v)) return false;
                               passwordDigest_ = v;
                               return true;
                             }}));
  rows.push_back(numberRow("sessions", s.sessions));
  rows.push_back(numberRow("commands", s.commands));  // the register's, kept here with the sessions
}

Reply LinkArea::Connect(const Args& a) {
  state_.operatorName = a[arg::Connect::oper].text;
  return {};
}

Reply LinkArea::StartSeans(const Args&) {
  ++state_.sessions;
  return Answer<ans::StartSeans>().set(ans::StartSeans::session, std::to_string(state_.sessions));
}

Reply LinkArea::CashDriverEnable(const Args& a) {
  state_.drawerEnable = static_cast<int32_t>(a[arg::CashDriverEnable::enable].number);
  return {};
}

Reply LinkArea::ChangeBaudrate(const Args& a) {
  const std::string& baud = a[arg::ChangeBaudrate::baud].text;
  if (!isKnownBaud(baud)) return {KKT_R_PARAM, {}};
  state_.baud = baud;
  return {};
}

Reply LinkArea::SetInterfaceParam(const Args& a) {
  using P = arg::SetInterfaceParam;
  // All three arguments are checked before the first is stored, so a refused command cannot leave
  // the speed changed and the flags old.
  if (!isKnownBaud(a[P::baud].text) || a[P::fiveWire].number > 1 || a[P::dateTime].number > 1)
    return {KKT_R_PARAM, {}};
  state_.baud = a[P::baud].text;
  state_.fiveWire = a[P::fiveWire].number == 1;
  state_.dateTimeInCommand = a[P::dateTime].number == 1;
  return {};
}

Reply LinkArea::GetSerialNum(const Args&) {
  return Answer<ans::GetSerialNum>().set(ans::GetSerialNum::serial, state_.serialNumber);
}

}  // namespace kktemu
