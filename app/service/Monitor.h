// Monitor mode as the program speaks it: the exchange state, the commands
// and their byte forms, the receive pump (run by the wait window's timer,
// the terminal window's timer and the direct answer waits), entering and
// leaving monitor mode, the direct 16-byte memory read, and the main
// window's two handlers of the terminal window.
#pragma once

#include "MonitorText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

extern MonitorState Monitor;

// The memories by their letter: the upload caption's name ("" for M and R).
QString MonitorAreaName(QChar letter);

// Arms the matcher for the command and sends its bytes.
void FindString(const QByteArray& command, const QString& expected);
// One poll of the receive pump: what is waiting is read (at most the
// exchange buffer), decoded and handled.
void MonitorPump();
// Runs the pump until Done is set or limitMs have passed, in the wait
// window, whose Esc or "&Прервать" sends Esc and ends the wait; true when
// the exchange ended well.
bool WaitMonitorAnswer(int limitMs);
// One poll of the pump; false when the link is closed (Monitor.LinkError
// says how).
bool MonitorLinkOpen();
inline constexpr int kMonitorAnswerLimitMs = 10000;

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

int SwitchToMonitor();
bool EnterMonitorMode();
void LeaveMonitorMode();
// 16 bytes read with a display command: the answer after the address.
// Empty when the link failed or the register did not answer with the
// prompt within kMonitorAnswerLimitMs.
QString ReadMonitorMemory(QChar letter, int address);
// The first n "HH " pairs as n characters, decoded from OEM.
QString HexPairsToText(const QString& text, int n);

// Joins the pump and the interrupt to the wait window (once it exists) and
// the Esc of the main window.
void JoinMonitor();
void JoinMonitorToWaitWindow();

void N47Click();  // the terminal window
void N46Click();  // the switch, then the terminal window
