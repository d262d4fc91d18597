#include "Documents.h"

void RegisterDocuments() {
  // receipts

  // cash, shift and reports
}
