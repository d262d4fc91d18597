/*
 * Puts the program together before it runs: PrepareProgram names the application, loads the
 * translation, sets the locale and then calls RegisterSubsystems. That call registers the shell
 * first, then the four subsystems, then a read and a write function for each settings section. The
 * sections keep the order of these calls, so moving a line changes both the start-up and the exit
 * sequence.
 */
#include "Join.h"

#include "DocSections.h"
#include "Documents.h"
#include "Fiscal.h"
#include "IniRdWr.h"
#include "InspectorSection.h"
#include "OperationSection.h"
#include "Programming.h"
#include "Service.h"
#include "ShellCommands.h"
#include "Startup.h"

#include <QApplication>

void RegisterSubsystems() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a second call returns at once.
  done = true;
  RegisterShell();
  RegisterDocuments();
  RegisterProgramming();
  RegisterFiscal();
  RegisterService();
  // Sections after [Port], read at start-up and written at exit in this order.
  RegisterSection("Operation", &ReadOperationSection, &WriteOperationSection);
  RegisterSection("Inspector", ReadInspectorSection, WriteInspectorSection);
  RegisterSection("StartDoc", &ReadStartDocSection, &WriteStartDocSection);
  RegisterSection("ItemDoc", &ReadItemDocSection, &WriteItemDocSection);
  RegisterSection("TotalDoc", &ReadTotalDocSection, &WriteTotalDocSection);
  RegisterSection("TenderDoc", &ReadTenderDocSection, &WriteTenderDocSection);
  RegisterSection("ComissionDoc", &ReadComissionDocSection, &WriteComissionDocSection);
  RegisterSection("FromToCash", &ReadFromToCashSection, &WriteFromToCashSection);
  RegisterSection("ParametrDoc", &ReadParametrDocSection, &WriteParametrDocSection);
  RegisterSection("DocNF", &ReadDocNFSection, &WriteDocNFSection);
}

void PrepareProgram(QApplication& app) {
  app.setApplicationName(QStringLiteral("kktserv"));
  LoadRussianTranslation(app);
  SetProgramLocale();
  RegisterSubsystems();
}
