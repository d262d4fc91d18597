// The fields of the settings record UseInfo that belong to register
// programming: the section [Operation]. Plain data; IniRdWr.h joins it into
// TUseInfo.
#pragma once

#include "Types.h"

struct TProgrammingFields {
  // by document type: sale, its reversal, return, its reversal, purchase,
  // its reversal
  ShortText<40> Sale, SaleRev, ReFund, ReFundRev, Purchase, PurChaseRev;
  bool ThreeOrSix = false;  // true: the three-name mode
};
