#include "Documents.h"

#include "Finance.h"
#include "Receipts.h"

void RegisterDocuments() {
  // receipts
  RegisterReceipts();

  // cash, shift and reports
  RegisterFinance();
}
