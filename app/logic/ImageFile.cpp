#include "ImageFile.h"

#include <optional>

namespace memimg {

namespace {

// Reads the file as a text file of single-byte lines (CR LF, LF or CR).
class LineReader {
public:
  explicit LineReader(const QByteArray& t) : t_(t) {}
  bool eof() const { return p_ >= t_.size(); }
  // Up to n characters, stopping at the line end (which stays).
  QByteArray chars(qsizetype n) {
    const qsizetype from = p_;
    while (!eof() && !eol() && p_ - from < n) ++p_;
    return t_.mid(from, p_ - from);
  }
  // Past the next line end.
  void nextLine() {
    while (!eof() && !eol()) ++p_;
    if (!eof() && t_[p_] == '\r') ++p_;
    if (!eof() && t_[p_] == '\n') ++p_;
  }
  // The next number: blanks, tabs and line ends skipped, the characters up
  // to the next one at or below the blank; 0 at the end of the file.
  std::optional<qint64> number(QByteArray& token) {
    while (!eof() && quint8(t_[p_]) <= ' ') ++p_;
    const qsizetype from = p_;
    while (!eof() && quint8(t_[p_]) > ' ') ++p_;
    token = t_.mid(from, p_ - from);
    if (token.isEmpty()) return 0;
    return parse(token);
  }
  int lineNumber() const { return int(t_.left(p_).count('\n')) + 1; }

private:
  bool eol() const { return t_[p_] == '\r' || t_[p_] == '\n'; }
  // Decimal digits with an optional sign, or hex digits after "$", "x" or "0x".
  static std::optional<qint64> parse(QByteArray s) {
    bool negative = false;
    if (s.startsWith('+') || s.startsWith('-')) {
      negative = s[0] == '-';
      s.remove(0, 1);
    }
    int base = 10;
    for (const char* prefix : {"$", "0x", "0X", "x", "X"})
      if (s.startsWith(prefix)) {
        base = 16;
        s.remove(0, qsizetype(qstrlen(prefix)));
        break;
      }
    if (s.isEmpty() || s.size() > 10) return std::nullopt;
    qint64 v = 0;
    for (char c : s) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      v = v * base + d;
    }
    if (v > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL)) return std::nullopt;
    return negative ? -v : v;
  }

  const QByteArray& t_;
  qsizetype p_ = 0;
};

bool versionLine(const QByteArray& first8) { return first8.contains("VERSION"); }
bool endLine(const QByteArray& first8) { return first8.contains("END."); }

// The rest of a field line after its name column: the offset, the type,
// the comment; the rest of the line skipped. False with error set when a
// number is bad.
bool readNumbers(LineReader& r, ImageField& f, QString& error) {
  QByteArray token;
  const int line = r.lineNumber();
  const auto offset = r.number(token);
  const auto type = offset ? r.number(token) : std::nullopt;
  if (!offset || !type) {
    error = QStringLiteral("Ошибка ввода в файле образа (строка %1): \"%2\" не число!")
                .arg(line)
                .arg(QString::fromLatin1(token.left(20)));
    return false;
  }
  f.Offset = quint16(*offset);
  f.FieldType = quint8(*type);
  f.Comment = r.chars(kCommentColumn);
  r.nextLine();
  return true;
}

}  // namespace

QList<QByteArray> ImageDescription::versions() const {
  QList<QByteArray> names;
  LineReader r(text_);
  while (!r.eof()) {
    const QByteArray first8 = r.chars(8);
    const QByteArray rest = r.chars(text_.size());
    r.nextLine();
    if (versionLine(first8)) names << rest;
    if (endLine(first8)) break;
  }
  return names;
}

ImageRecord ImageDescription::readRecord(const QByteArray& version, const QByteArray& name) const {
  ImageRecord rec;
  LineReader r(text_);
  while (!r.eof()) {
    const QByteArray first8 = r.chars(8);
    const QByteArray rest = r.chars(text_.size());
    r.nextLine();
    if (versionLine(first8) && rest.contains(version)) break;
  }
  while (!r.eof()) {
    ImageField f;
    f.Name = r.chars(kNameColumn);
    // The lines that end the search or the record need no numbers, and a
    // version line on the way of the search (which goes on past it) has
    // none: their numbers are not looked for on the lines that follow. A
    // record that runs into the next version reads that line as a field.
    if (!rec.found && versionLine(f.Name.left(8))) {
      r.nextLine();
      continue;
    }
    if (rec.found ? f.Name.contains("END") : f.Name.contains("END.")) break;
    if (!readNumbers(r, f, rec.error)) break;
    if (!rec.found) {
      if (f.Name.contains("RECORD") && f.Comment.contains(name)) rec.found = true;
      continue;
    }
    if (rec.fields.size() == kMaxImageFields) {
      rec.error = QStringLiteral("Запись образа содержит больше %1 поля: показаны первые %1!")
                      .arg(kMaxImageFields);
      break;
    }
    rec.fields << f;
  }
  return rec;
}

QString FieldValueText(const MemoryView& m, quint32 v, quint8 type, bool newFormat, bool fromOem) {
  // Bytes each type reads at v; 0: none.
  static constexpr int kSize[kMaxFieldType + 1] = {
      1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 0, 2, 0, 2, 0, 0, 0,
      0, 0, 2, 1, 0, 0, 1, 2, 2, 0, 1, 0, 8, 0, 0, 0, 4};
  if (type > kMaxFieldType) return QStringLiteral("(тип %1?)").arg(type);
  const int need = type == 12 ? MoneySize(newFormat) : kSize[type];
  if (need > 0 && !m.has(v, need)) return QStringLiteral("(вне образа)");
  auto hex = [](quint32 x, int digits) {
    return QStringLiteral("%1").arg(x, digits, 16, QLatin1Char('0')).toUpper();
  };
  auto text = [&](int n) { return RegisterText(m.text(v, n, '\0'), fromOem); };
  switch (type) {
    case 0: return text(13);
    case 1: return BoolToText(m.byte(v));
    case 2: return RegisterText(QByteArray(1, char(m.byte(v))), fromOem);
    case 3: return QString::number(m.word(v));
    case 4: return QString::number(m.byte(v));
    case 5: return text(2);
    case 6: return FormatPackedDate(m.word(v));
    case 7: return hex(m.byte(v), 2);
    case 8: return text(8);
    case 9: return text(4);
    case 11: return FormatMinutes(m.word(v));
    case 12: return *FormatMoney(m, v, newFormat);
    case 13: return hex(m.word(v), 4);
    case 19: case 24: case 25: return hex(m.word(v), 4) + u'>';
    case 20: return text(40);
    case 23: return hex(m.byte(v), 2) + u'>';
    case 27: return text(23);
    case 29: {
      QString t;
      for (int i = 0; i < 8; ++i) t += hex(m.byte(v + i), 2);
      return t;
    }
    case 33: return FormatQuantity(m.int32(v));
    default: return QStringLiteral(">");
  }
}

QString FieldListLine(const ImageField& f, const MemoryView& m, quint32 v, const bool* crc,
                      bool newFormat, bool fromOem) {
  QString value = FieldValueText(m, v, f.FieldType, newFormat, fromOem);
  if (crc) value += *crc ? QStringLiteral("CRC norma") : QStringLiteral("CRC error");
  const int nameWidth = f.FieldType == kLongText ? 2 : f.FieldType == kRawBytes ? 21 : 27;
  QString line = RegisterText(f.Name.left(nameWidth), fromOem) + value;
  if (f.FieldType != kLongText) {
    if (line.size() < 38) line += QString(38 - line.size(), u' ');
    line += RegisterText(f.Comment, fromOem);
  }
  return line;
}

quint16 ImageLevels::currentFieldOffset() const {
  quint16 sum = 0;
  for (int l = 0; l <= level && l < kImageLevels; ++l)
    if (const ImageField* f = chosen(l)) sum = quint16(sum + f->Offset);
  return sum;
}

const ImageField* ImageLevels::chosen(int atLevel) const {
  if (atLevel < 0 || atLevel >= kImageLevels) return nullptr;
  const int i = index[atLevel];
  return i >= 0 && i < fields[atLevel].size() ? &fields[atLevel][i] : nullptr;
}

}  // namespace memimg
