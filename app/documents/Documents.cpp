#include "Documents.h"

#include "Receipts.h"

void RegisterDocuments() {
  // receipts
  RegisterReceipts();

  // cash, shift and reports
}
