// The bill acceptor's texts and tables: the bill mask typed as eight binary
// digits, the value of a bill by the code the acceptor reports.
#pragma once

#include <QString>
#include <QtGlobal>

// The first character is bit 7, the eighth bit 0; "1" sets a bit, any other
// character or a missing one leaves it clear: "10000001" is 81h, "1" 80h.
quint8 BillMask(const QString& text);
// Codes 2 to 7 are 10, 50, 100, 500, 1000 and 5000; any other code 0.
int BillValue(int code);
