// The program's entry: the shell first, then each subsystem joins its forms,
// menu items and settings sections.
#include "ShellCommands.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("kktserv"));
  LoadRussianTranslation(app);
  RegisterShell();
  return RunProgram(app);
}
