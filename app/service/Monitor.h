// Monitor mode's commands as the program offers them: the clock and reset
// commands, the memory display and upload with their request dialog and
// progress window, the HEX load, and the main window's two handlers of the
// terminal window. They speak through the monitor link (MonitorLink.h).
#pragma once

#include "MonitorLink.h"

#include <QByteArray>
#include <QString>

// The memories by their letter: the upload caption's name ("" for M and R).
QString MonitorAreaName(QChar letter);

// The clock dialog and "SCY"; false when the user cancelled it.
bool SystemDateTime();
// FindString(command, "OK"); always true.
bool ActivKKM(const QByteArray& command);
// The memory display (request dialog, "DB").
void ReadDump(QChar letter);
// The upload into an Intel-HEX file the user chooses.
void ReadDumpF(QChar letter);
// Uploads count bytes at address; shows the progress window until the end
// record, an interrupt, the register's refusal or a lost link. Any but the
// end record closes WorkFile; a refusal or a lost link is reported.
void ReadDumper(QChar letter, quint16 address, bool closeWhenDone, quint16 count);
void ReadDumperLong(QChar letter, quint32 address, bool closeWhenDone, int count);
// The HEX load of the terminal menu.
void HexLoad();

class TForm20;

// The ".mon" file of the terminal list: MakeProgramFileName("mon").
QString TerminalListFileName();
// What the terminal window's timer, keys and menu items do.
void JoinTerminal(TForm20& f);
// The terminal window, modally: monitor time-outs, the pump on its timer,
// the list from the ".mon" file; then, however it closed, the list written
// back and the normal time-outs.
void N47Click();
void N46Click();  // the switch, then the terminal window
