// The program's entry: the shell, then each subsystem joins its forms, menu
// items and settings sections.
#include "Join.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareProgram(app);
  return RunProgram(app);
}
