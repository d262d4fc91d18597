#include "Join.h"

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
}
