// The monitor link: the exchange state, arming the matcher and sending a
// command, the receive pump (run by the wait window's timer, the terminal
// window's timer and the answer waits) with the terminal list and the
// capture file it fills, the answer wait, entering and leaving monitor
// mode, and the direct 16-byte memory read.
#pragma once

#include "MonitorText.h"

#include <QByteArray>
#include <QString>

extern MonitorState Monitor;

// Characters of an upload line of 16 bytes (its CR counted).
inline constexpr int kMonitorRecordChars = 43;

// Text in the register's code page (the driver's: CP866 with FlagOem 0).
QByteArray MonitorEncode(const QString& text);

// Arms the matcher for the command and sends its bytes; what was waiting
// is pumped first, with the exchange before.
void FindString(const QByteArray& command, const QString& expected);
// One poll of the receive pump: what is waiting is read (at most the
// exchange buffer), decoded and handled; a failed link ends the exchange
// (Monitor.LinkError).
void MonitorPump();
// The exchange ended as a failure: refused, the prompt without the answer,
// or the link lost.
bool MonitorExchangeFailed();
// Runs the pump until Done is set or limitMs have passed, in the wait
// window, whose Esc or "&Прервать" sends Esc and ends the wait; true when
// the exchange ended well.
bool WaitMonitorAnswer(int limitMs);
inline constexpr int kMonitorAnswerLimitMs = 10000;
// One poll of the pump; false when the link is closed (Monitor.LinkError
// says how).
bool MonitorLinkOpen();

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
