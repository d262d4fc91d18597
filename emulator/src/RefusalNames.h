// Short names of the refusal codes, for the tables of refusals by document
// state (the rules and their tests read as a matrix).
#pragma once

#include "kktdrv_errors.h"

namespace kktemu::codes {

constexpr unsigned OK = 0;
constexpr unsigned DO = KKT_R_DOC_OPEN;
constexpr unsigned ND = KKT_R_NO_DOC;
constexpr unsigned SQ = KKT_R_SEQUENCE;
constexpr unsigned NP = KKT_R_NOT_PAID;
constexpr unsigned PA = KKT_R_PARAM;

}  // namespace kktemu::codes
