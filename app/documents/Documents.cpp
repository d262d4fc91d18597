#include "Documents.h"

#include "Finance.h"
#include "Receipts.h"
#include "Startup.h"
#include "Unit11.h"
#include "Unit13.h"
#include "Unit33.h"
#include "Unit70.h"
#include "Unit71.h"
#include "Unit85.h"

void RegisterDocuments() {
  // receipts
  RegisterReceipts();

  // cash, shift and reports
  RegisterFinance();

  // the list dialog and its editors
  RegisterForm<TForm11>("TForm11");
  RegisterForm<TForm13>("TForm13");
  RegisterForm<TForm33>("TForm33");
  RegisterForm<TForm70>("TForm70");
  RegisterForm<TForm71>("TForm71");
  RegisterForm<TForm85>("TForm85");
}
