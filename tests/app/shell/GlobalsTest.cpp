/*
 * Checks how the program derives its base name and the paths of the files named after it. The base
 * name comes from the executable's file name; the folder is the directory current when
 * InitProgramGlobals runs.
 */
#include "Globals.h"
#include "IniFile.h"
#include "TempFiles.h"

#include <QDir>

namespace {

// Four characters go from the first dot on, whatever they are: "a.b.exe" loses ".b.e" and leaves
// "axe", "kkt.serv.exe" loses ".ser". With fewer left, as in "x.ab", the rest goes.
TEST(GlobalsTest, ExeBaseNameOfDropsFourCharactersFromTheFirstDot) {
  const struct {
    const char* file;
    const char* base;
  } cases[] = {
      {"name.exe", "name"},           {"a.b.exe", "axe"},
      {"kktserv", "kktserv"},         {"/usr/local/bin/kktserv", "kktserv"},
      {"/opt/app.d/kktserv", "kktserv"},  // a dot in the folder does not count
      {"C:/KKT/KKTSERV.EXE", "KKTSERV"},  {"x.ab", "x"},
      {"kkt.serv.exe", "kktv.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExeBaseNameOf(c.file), c.base) << c.file;
}

TEST(GlobalsTest, ProgramFilesAreNamedAfterThisExecutableInTheStartDirectory) {
  EXPECT_EQ(ExeBaseName(), "shell_logic_tests");
  TempFiles tmp;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(tmp.dir().path()));
  InitProgramGlobals();
  // Moving away before the checks shows that the paths keep the start directory.
  QDir::setCurrent(before);

  const QString ini = QDir(tmp.dir().path()).canonicalPath() + "/shell_logic_tests.ini";
  EXPECT_EQ(QDir(ProgDir).canonicalPath(), QDir(tmp.dir().path()).canonicalPath());
  EXPECT_EQ(MakeProgramFileName("ini"), ProgDir + "/shell_logic_tests.ini");
  EXPECT_EQ(MakeProgramFileName("log"), ProgDir + "/shell_logic_tests.log");
  ASSERT_TRUE(SettingsIni);
  EXPECT_EQ(SettingsIni->path(), MakeProgramFileName("ini"));
  EXPECT_EQ(WorkFile.fileName(), MakeProgramFileName("ini"));
  EXPECT_FALSE(WorkFile.isOpen());
  EXPECT_FALSE(SettingsIni->exists());
  // the directory current at start-up stays, wherever the process goes later
  EXPECT_EQ(MakeProgramFileName("mon"), ProgDir + "/shell_logic_tests.mon");
  // These globals outlive the test, so they are emptied for the tests that follow.
  SettingsIni.reset();
  WorkFile.setFileName(QString());
  ProgDir.clear();
}

}  // namespace
