// A test of settings sections: the settings object on a file of a temporary
// folder, opened anew (optionally with given contents) as a later run finds it.
#pragma once

#include "Globals.h"
#include "IniFile.h"
#include "TempFiles.h"

#include <memory>

class SettingsFileTest : public ::testing::Test {
protected:
  void TearDown() override { SettingsIni.reset(); }

  QString file() const { return tmp.path("kktserv.ini"); }
  void open() { SettingsIni = std::make_unique<IniFile>(file()); }
  void open(const QByteArray& bytes) {
    TempFiles::put(file(), bytes);
    open();
  }
  // What a later run finds in the file.
  IniFile written() const { return IniFile(file()); }

  TempFiles tmp;
};
