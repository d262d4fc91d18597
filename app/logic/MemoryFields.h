// Fields of a register's memory image (control memory, fiscal memory): a
// bounded view of the bytes and the value texts of its field kinds. Numbers
// are little-endian. Nothing is read outside the view: a field that does not
// lie whole inside it reads as absent. Needs only Qt Core.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace memimg {

class MemoryView {
public:
  MemoryView() = default;
  MemoryView(const char* data, qsizetype size) : data_(data), size_(size < 0 ? 0 : size) {}
  explicit MemoryView(const QByteArray& bytes) : MemoryView(bytes.constData(), bytes.size()) {}

  qsizetype size() const { return size_; }
  // The n bytes from p lie inside the view.
  bool has(qint64 p, qint64 n) const { return p >= 0 && n >= 0 && p <= size_ && n <= size_ - p; }
  // Absent bytes read as 0; callers that show them check has() first.
  quint8 byte(qint64 p) const { return has(p, 1) ? quint8(data_[p]) : 0; }
  quint16 word(qint64 p) const { return quint16(byte(p) | (byte(p + 1) << 8)); }
  qint32 int32(qint64 p) const;
  qint64 int64(qint64 p) const;
  // The bytes from p, at most n of them (fewer at the end of the view),
  // stopping before the first stop byte.
  QByteArray text(qint64 p, qint64 n, char stop) const;
  QByteArray bytes(qint64 p, qint64 n) const;

private:
  const char* data_ = nullptr;
  qsizetype size_ = 0;
};

// Single-byte texts of the register as the program shows them: from CP866
// when fromOem, else the bytes as CP1251 (one character a byte).
QString RegisterText(const QByteArray& bytes, bool fromOem);
// And back, for a saved list: to CP866 when toOem, else CP1251.
QByteArray RegisterBytes(const QString& text, bool toOem);

// Packed BCD byte in decimal, no leading zero: 05h "5", 59h "59".
QString BcdToText(quint8 b);
// Packed date DDMMYY: day bits 0-4, month 5-8, year 9-15 counted from 1996.
QString FormatPackedDate(quint16 w);
// Minutes since midnight as HHMM.
QString FormatMinutes(quint16 w);
QString BoolToText(quint8 b);
// Signed 32-bit value with "." before its last three characters when longer
// than three: 1500 "1.500", 500 "500".
QString FormatThousandths(qint32 v);
// Signed 32-bit value / 1000, shortest text with ",": 1500 "1,5", 2000 "2".
QString FormatQuantity(qint32 v);

// Size of a money field: 8 bytes (a count of hundredths) in the new layout,
// 10 (a decimal floating-point number) in the old.
inline int MoneySize(bool newFormat) { return newFormat ? 8 : 10; }
// The money field at p; nullopt when it does not lie inside the view.
std::optional<QString> FormatMoney(const MemoryView& m, qint64 p, bool newFormat);

// Page checksums of a control-memory image for the version's layout.
std::array<bool, 3> CheckImageSums(const MemoryView& m, const QString& version);

// Hex line of a dump: offset (at least four digits), ": ", 16 bytes in hex
// with a blank after each, and the raw character part (bytes below 20h as
// "."); the caller decodes the character part.
struct DumpLine {
  QString hex;
  QByteArray chars;
};
DumpLine MakeDumpLine(qint64 offset, const QByteArray& sixteen);

}  // namespace memimg
