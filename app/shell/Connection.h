// The driver connection, opened from the settings record, and the driver's
// last error text.
#pragma once

#include <QString>
#include <QtGlobal>

// Closes the connection, opens it over TCP or a serial port, asks whether to
// end the program when it is refused, and sets the normal time-out pair.
void ConnectDevice();
// The opening of ConnectDevice alone, with this password: 0 or the driver's
// result (-1 for a TCP port that is not a number, why then saying so).
int OpenLink(const QString& psw, QString* why = nullptr);

// Sets a time-out pair (seconds); one the driver refuses is reported and the
// pair before stays in force.
bool SetTimeoutPair(int answerSec, int sendSec);

// The driver's text of its last error; the code is not used.
QString GetDllErrorText(quint16 code = 0);

// For a link that was lost or is not open (the driver's code), how to
// connect again, as a sentence to follow its message; empty otherwise.
QString ReconnectHint(int code);

// The driver's code says the command went out but its answer did not come
// whole: the register may have done it.
bool AnswerMayBeLost(int code);

// For such a code, how to find out whether the register did the command,
// as a sentence to follow its message; empty otherwise.
QString LostAnswerHint(int code);

// "TCP" in any letter case: the network link instead of a serial port.
bool IsTcpDevice(const QString& devName);

// TPORT as a port number; 0 when it is not a whole number 1..65535.
int TcpPortNumber(const QString& text);

// Ends the program through the normal shut-down: the message loop ends at
// its next turn.
void RequestTermination();
bool TerminationRequested();
void ResetTermination();

// Runs a long command under another time-out pair: set on construction, the
// normal pair (RXmin, TXmin) set again on destruction, whatever the outcome.
// A reconnection meanwhile (ConnectDevice) leaves this pair in force.
class ScopedTimeouts {
public:
  ScopedTimeouts(int answerSec, int sendSec);
  ~ScopedTimeouts();
  ScopedTimeouts(const ScopedTimeouts&) = delete;
  ScopedTimeouts& operator=(const ScopedTimeouts&) = delete;
};
