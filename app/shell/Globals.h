// Globals of the main window unit, alive for the whole run.
#pragma once

#include <QFile>
#include <QString>
#include <array>
#include <memory>

class IniFile;

extern QString ProgDir;                       // current directory at start-up
extern std::unique_ptr<IniFile> SettingsIni;  // the settings file
extern QFile WorkFile;                        // file of one operation at a time
inline constexpr int kExchangeBufferSize = 50001;
extern std::array<char, kExchangeBufferSize> ExchangeBuffer;

// The executable's file name without the four characters from its first ".".
// Works before the application object exists.
QString ExeBaseName();
QString ExeBaseNameOf(const QString& fileName);
// ProgDir + "/" + ExeBaseName() + "." + extension.
QString MakeProgramFileName(const QString& extension);

// First steps of start-up: ProgDir := the current directory, SettingsIni
// opened on the "ini" program file, WorkFile bound to the same name.
void InitProgramGlobals();
