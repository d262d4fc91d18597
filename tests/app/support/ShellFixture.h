// The program as a user meets it: a temporary start-up directory with a
// settings file, the register emulator on a loopback port, the real driver,
// the shell's forms offscreen, the Russian locale (the program's own without
// one), and every question answered by a script. A test fails at its end when
// a scripted answer was left unused or a question came that no script
// answered.
#pragma once

#include "ScopedLocale.h"
#include "ScriptedUi.h"
#include "TempFiles.h"
#include "kktemu.h"
#include "kktwire.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QListWidget;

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
  // The commands the emulator received, decoded by the wire codec.
  std::vector<kktwire::Command> receivedFrames() const;
  // Command codes (two hex digits) of the frames the emulator received.
  std::vector<std::string> receivedCodes() const;
  int countCode(const std::string& code) const;
  // The argument fields of every command with this code (two hex digits)
  // received, each decoded from the code page (CP866 by default; the
  // driver's with FlagOem 1 is "windows-1251"); escaped data left as is.
  std::vector<QStringList> argsOf(const std::string& code, const char* codePage = "IBM 866") const;
  // The last of them; {"not sent"} when none came.
  QStringList lastArgs(const std::string& code, const char* codePage = "IBM 866") const;
  // A field's binary data with the escapes undone.
  static QByteArray unescaped(const std::string& field);

  // The main window's menu item of this object name (nullptr: none).
  static QAction* item(const char* name);

  // Fails the test when a scripted answer was left unused or a question
  // (a message box with a choice, a file chooser, a dialog) came unscripted;
  // then forgets both. TearDown runs it.
  void checkScript();
  // Lets queued events run for a while.
  static void pump(int ms = 50);
  // The lines of a list box.
  static QStringList listLines(const QListWidget* list);
  // One receipt of one item paid in cash, through the driver: document type
  // 0..5, price text.
  static void cashReceipt(int docType, const char* price);

  std::unique_ptr<QTemporaryDir> dir;
  QString oldDir;
  QString iniPath, logPath;
  std::unique_ptr<kktemu::Server> emu;
  uint16_t port = 0;
  ScriptedUi ui;
  bool running = false;
  ScopedLocale locale;
};
