/*
 * Converts the bill acceptor's typed mask and bill codes into numbers.
 */
#include "Bills.h"

#include <algorithm>
#include <iterator>

namespace {

struct Bill {
  int code;
  int value;
};
constexpr Bill kBills[] = {{2, 10}, {3, 50}, {4, 100}, {5, 500}, {6, 1000}, {7, 5000}};

}  // namespace

quint8 BillMask(const QString& text) {
  quint8 mask = 0;
  // At most eight characters count, so the shift stays within the byte: "101" gives 80h + 20h =
  // A0h.
  for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), 8); ++i)
    if (text[i] == u'1') mask |= quint8(0x80u >> i);
  return mask;
}

int BillValue(int code) {
  const auto* b = std::find_if(std::begin(kBills), std::end(kBills),
                               [code](const Bill& e) { return e.code == code; });
  return b == std::end(kBills) ? 0 : b->value;
}
