// Section [Inspector]: what the fiscal procedures remember between runs
// (serial and registration numbers, INN, the intervals of the last reports),
// and the locale's date and time texts in which it keeps the intervals.
#pragma once

#include "DateTexts.h"  // the date and time texts, once declared here

void ReadInspectorSection();
void WriteInspectorSection();
