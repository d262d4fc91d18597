// The line and the register's settings: the opening handshake, sessions,
// the drawer's enable and the line speed.
#pragma once

#include "Area.h"

namespace kktemu {

class LinkArea : public Area {
public:
  explicit LinkArea(RegisterModel& model);
  void stateRows(StateRows& rows) override;

private:
  Reply Connect(const Args& a);
  Reply StartSeans(const Args& a);
  Reply CashDriverEnable(const Args& a);
  Reply ChangeBaudrate(const Args& a);
  Reply SetInterfaceParam(const Args& a);
  Reply GetSerialNum(const Args& a);
};

}  // namespace kktemu
