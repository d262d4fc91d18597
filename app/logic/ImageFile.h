// The image description file: for each firmware version the records of the
// control memory, their fields with offset and type, records nesting through
// fields of type 10. Read as the register's single-byte text; every number
// and name is checked, so a malformed file gives an error, never a read
// outside the table. Needs only Qt Core.
#pragma once

#include "MemoryFields.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace memimg {

inline constexpr int kMaxImageFields = 51;  // fields of one record
inline constexpr int kImageLevels = 7;      // the top record and six sub-records
inline constexpr int kNameColumn = 35;
inline constexpr int kCommentColumn = 35;
inline constexpr int kMaxFieldType = 33;

enum FieldKind : quint8 {
  kSubRecord = 10,
  kReceiveBuffer = 14,
  kJournal = 15,
  kUserBuffer = 16,
  kRegisters = 17,
  kClock = 18,
  kParamWords = 19,
  kLongText = 20,
  kCurrencies = 21,
  kPayments = 22,
  kHardwareStatus = 23,
  kPageStatus = 24,
  kCmosErrors = 25,
  kDeptParams = 26,
  kDeptCounters = 28,
  kRawBytes = 29,
  kColumns = 30,
  kTankCounters = 31,
  kFillCounters = 32,
};

struct ImageField {
  QByteArray Name;     // the name column, trailing blanks kept
  quint16 Offset = 0;  // within the record
  quint8 FieldType = 0;
  QByteArray Comment;  // from the character that ended the type number
};

struct ImageRecord {
  bool found = false;
  QList<ImageField> fields;
  QString error;  // a malformed line or too many fields; the fields before it stay
};

class ImageDescription {
public:
  explicit ImageDescription(QByteArray text) : text_(std::move(text)) {}

  // The names of the version lines, up to the end line.
  QList<QByteArray> versions() const;
  // The record of that name (matched as contained text) after the line of
  // the version; at most kMaxImageFields fields.
  ImageRecord readRecord(const QByteArray& version, const QByteArray& name) const;

private:
  QByteArray text_;
};

// The value text of a field of that type at v (">" for the types that open
// a form or a sub-record); a field outside the view shows so.
QString FieldValueText(const MemoryView& m, quint32 v, quint8 type, bool newFormat, bool fromOem);

// The viewer's list line of a field; crc: nullptr, or the page sum result
// appended to the value of one of the top record's first three fields.
QString FieldListLine(const ImageField& f, const MemoryView& m, quint32 v, const bool* crc,
                      bool newFormat, bool fromOem);

// The fields of the records open on each level and the one chosen on each.
struct ImageLevels {
  std::array<QList<ImageField>, kImageLevels> fields;
  std::array<int, kImageLevels> index{};
  int level = 0;

  // Sum of the Offset of the chosen field of every level up to the shown
  // one, in 16-bit arithmetic.
  quint16 currentFieldOffset() const;
  const ImageField* chosen(int atLevel) const;
};

}  // namespace memimg
