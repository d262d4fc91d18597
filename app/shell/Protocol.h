// The exchange protocol: its lines (shown by the main window's ListBox1),
// the outcome routine run after a command, the log file and the extract.
// The menu commands that act on it are in ShellCommands.
#pragma once

#include "ProtocolModel.h"
#include "ProtocolView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QFile;
class QKeyEvent;
class QAbstractItemView;

inline constexpr int kProtocolLineLength = 75;
inline constexpr int kExtractLineLength = 98;

ProtocolModel& ProtocolLines();
// The list that shows the protocol (the last line is selected in it, and it
// holds the marks of the extract); nullptr when there is none.
void SetProtocolView(QAbstractItemView* view);
// Selects the last line and scrolls it into view.
void SelectLastProtocolLine();

// Control bytes by the table of the protocol; other bytes decoded from CP866
// when flagOem is 0, else as the Windows code page.
QString ConvertProtocolText(const QByteArray& text, int flagOem);
// With convert on: an empty text adds nothing; otherwise ConvertProtocolText
// with the code page of the open connection.
// With convert off the bytes are taken as the Windows code page.
void AddToProtocol(const QByteArray& text, bool convert);
// A text that needs no conversion (convert off).
void AddToProtocol(const QString& text);

// After a driver command: logs its frame and answer, reports a failure.
void CheckDllResult();
// Only the logging of CheckDllResult: for calls whose outcome the caller
// reports in its own words.
void LogLastExchange();

// Log file: MakeProgramFileName("log"), UTF-8, CR LF line ends.
QString ProtocolLogFileName();
// False when the file could not be written (reported already).
bool SaveProtocolLog();
// False when the file is missing or unreadable (the lines stay as they are).
bool LoadProtocolLog();

// Marking mode of the extract: the list's multiple selection.
bool MarkingMode();
void SetMarkingMode(bool on);
// Each line cut to 98 characters and ended by CR LF; false when a write failed.
bool WriteExtract(QFile& file, const QStringList& lines);
// The extract into a file the user chooses: all lines, or the marked ones
// when markedOnly (marking mode ends); a failed write is reported.
void WriteExtractFile(bool markedOnly);

// Keys of ListBox1 and of the main window; true when handled.
bool ProtocolKeyPress(QKeyEvent* event);
// Esc: the hooks run by order until one returns true; when none does, marking
// mode is switched off.
void AddEscapeHook(int order, std::function<bool()> hook);
