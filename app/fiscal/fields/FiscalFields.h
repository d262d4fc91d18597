// The fields of the settings record UseInfo that belong to the fiscal
// procedures: registration and the intervals of the last reports
// ([Inspector]). Plain data; IniRdWr.h joins it into TUseInfo.
#pragma once

#include "Types.h"

#include <QDateTime>
#include <QtGlobal>

struct TFiscalFields {
  ShortText<16> InspPsw;     // kept for the run only
  QDateTime Date1, Date2, Time1, Time2;  // [Inspector]
  quint16 Num1 = 0, Num2 = 0;            // [Inspector]
  ShortText<12> SerNo;       // [Inspector]
  ShortText<10> RegNo;
  ShortText<12> INN;
  ShortText<10> KPP;         // kept for the run only
};
