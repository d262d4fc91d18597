// The terminal window's list file: one list line per text line, each ended
// by CR LF, written in UTF-8; a file that is not valid UTF-8 is read as
// CP1251 (an older file written on Windows).
#pragma once

#include <QByteArray>
#include <QStringList>

// The list lines of the file's bytes (a last empty line after the last CR LF
// is none).
QStringList TerminalListLines(const QByteArray& bytes);
// The file's bytes for the list lines.
QByteArray TerminalListBytes(const QStringList& lines);
