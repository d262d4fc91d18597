// Texts of command files: the Windows code page of the file and the
// register's OEM code page (CP866), the symbolic and binary forms of a line,
// and the check characters of a frame. Needs only Qt Core.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cmdblock {

inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kNak = '\x15';
inline constexpr char kFs = '\x1c';

// Byte for byte between CP1251 and CP866; a character the other code page
// lacks becomes "?", so the length and the control bytes never change.
QByteArray AnsiToOem(const QByteArray& bytes);
QByteArray OemToAnsi(const QByteArray& bytes);

// The bytes of a file as the editor shows them (CP1251, one character a
// byte, lossless) and back; a character CP1251 lacks is saved as "?".
QString AnsiText(const QByteArray& bytes);
QByteArray AnsiBytes(const QString& text);

// The lines of a command file as the editor holds them: split at CR LF, LF
// or CR, no line after a last line end; and back, CR LF after each line.
QStringList CommandFileLines(const QByteArray& bytes);
QByteArray CommandFileBytes(const QStringList& lines);

// Binary form of a line: with toOem first converted to CP866, then "#", "<"
// and ">" become 1Ch, 03h and 02h.
QString BinaryLine(const QString& line, bool toOem);
// Symbolic form: with fromOem first converted from CP866, then 02h, 03h and
// 1Ch become ">", "<" and "#".
QString SymbolicLine(const QString& line, bool fromOem);

// Sum of a frame written in symbols, from its first character to its first
// "<" inclusive: "#" counts 1Ch, ">" 02h, "<" 03h, line breaks nothing,
// every other character its byte (in CP866 with toOem).
quint32 BlockChecksum(const QString& text, bool toOem);
// The four check characters of a sum: two upper-case hex digits of its low
// byte, then two of its second byte.
QString CheckChars(quint32 sum);

}  // namespace cmdblock
