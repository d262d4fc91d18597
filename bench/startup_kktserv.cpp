// kktserv as its entry starts it (app/main.cpp), up to its first painted
// main window.
#include "FirstPaint.h"
#include "Join.h"
#include "Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstPaint::watchMainWindow(app);
  PrepareProgram(app);
  return RunProgram(app);
}
