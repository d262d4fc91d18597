#include "Join.h"

#include "DocSections.h"
#include "Documents.h"
#include "IniRdWr.h"
#include "ShellCommands.h"

void RegisterSubsystems() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterShell();
  RegisterDocuments();
  // Sections after [Port], read at start-up and written at exit in this order.
  RegisterSection("StartDoc", &ReadStartDocSection, &WriteStartDocSection);
  RegisterSection("ItemDoc", &ReadItemDocSection, &WriteItemDocSection);
  RegisterSection("TotalDoc", &ReadTotalDocSection, &WriteTotalDocSection);
  RegisterSection("TenderDoc", &ReadTenderDocSection, &WriteTenderDocSection);
  RegisterSection("ComissionDoc", &ReadComissionDocSection, &WriteComissionDocSection);
  RegisterSection("FromToCash", &ReadFromToCashSection, &WriteFromToCashSection);
  RegisterSection("ParametrDoc", &ReadParametrDocSection, &WriteParametrDocSection);
  RegisterSection("DocNF", &ReadDocNFSection, &WriteDocNFSection);
}
