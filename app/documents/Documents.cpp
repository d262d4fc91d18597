#include "Documents.h"

#include "Finance.h"

void RegisterDocuments() {
  // receipts

  // cash, shift and reports
  RegisterFinance();
}
