// The program as a user meets it: a temporary start-up directory with a
// settings file, the register emulator on a loopback port, the real driver,
// the shell's forms offscreen, and every question answered by a script.
#pragma once

#include "ScriptedUi.h"
#include "TempFiles.h"
#include "kktemu.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // [Port] of the settings file: TCP to the emulator, plus extra lines.
  QString portSection(const QString& extra = {}) const;
  void writeIni(const QString& text);
  static void writeFile(const QString& path, const QByteArray& bytes) { TempFiles::put(path, bytes); }
  static QByteArray readFile(const QString& path) { return TempFiles::get(path); }
  // A new emulator on a new loopback port (port).
  void startEmulator();

  // Start-up up to the shown main window (the loop is not run).
  void startProgram();
  // The shut-down of the program.
  void stopProgram();

  QStringList protocol() const;
  // Command codes (two hex digits) of the frames the emulator received.
  std::vector<std::string> receivedCodes() const;
  int countCode(const std::string& code) const;
  // Lets queued events run for a while.
  static void pump(int ms = 50);

  std::unique_ptr<QTemporaryDir> dir;
  QString oldDir;
  QString iniPath, logPath;
  std::unique_ptr<kktemu::Server> emu;
  uint16_t port = 0;
  ScriptedUi ui;
  bool running = false;
};
