/*
 * Keeps the start-up directory, the settings file and the exchange buffer for the whole run, and
 * builds program file names from the directory and the executable's name. InitProgramGlobals has
 * to run first: until then ProgDir is empty and SettingsIni is null.
 */
#include "Globals.h"

#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgDir;
std::unique_ptr<IniFile> SettingsIni;
QFile WorkFile;
std::array<char, kExchangeBufferSize> ExchangeBuffer{};

QString ExeBaseNameOf(const QString& fileName) {
  QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.remove(dot, 4);
  return name;
}

// The name the program was started by (a link keeps its own name).
QString ExeBaseName() {
  // Worked out on the first call and kept, so a first call made before the application object
  // exists fixes the fallback name for the whole run.
  static const QString base = [] {
    QString exe;
    if (QCoreApplication::instance() && !QCoreApplication::arguments().isEmpty())
      exe = QCoreApplication::arguments().constFirst();
    if (exe.isEmpty()) exe = QStringLiteral("kktserv");
    return ExeBaseNameOf(exe);
  }();
  return base;
}

QString MakeProgramFileName(const QString& extension) {
  return ProgDir + u'/' + ExeBaseName() + u'.' + extension;
}

void InitProgramGlobals() {
  ProgDir = QDir::currentPath();
  const QString ini = MakeProgramFileName(QStringLiteral("ini"));
  SettingsIni = std::make_unique<IniFile>(ini);
  WorkFile.setFileName(ini);
}
