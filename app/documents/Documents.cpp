#include "Documents.h"

#include "Finance.h"
#include "FreeForm.h"
#include "NonFiscal.h"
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

  // the non-fiscal receipt ends "&Чек"; the text file as a free document
  RegisterNonFiscal();

  // the list dialog and its editors
  RegisterForm<TForm11>();
  RegisterForm<TForm13>();
  RegisterForm<TForm33>();
  RegisterForm<TForm70>();
  RegisterForm<TForm71>();
  RegisterForm<TForm85>();

  // the free-form fiscal documents of "УФ&Д"
  RegisterFreeForm();
}
