#include "IniFile.h"

#include "Numbers.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value as the profile functions give it: trimmed, and one pair of
// enclosing quotes (single or double) removed.
QString profileValue(const QString& raw) {
  QString v = raw.trimmed();
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

// Each line in UTF-8 where it is valid UTF-8, in CP1251 otherwise.
QString decodeLine(QByteArrayView line) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The conversion has to run before hasError() can tell anything. The decoder is new for each
  // line, so a bad byte in one line does not affect the next.
  QString text = utf8(line);
  if (!utf8.hasError()) return text;
  QStringDecoder cp1251("windows-1251");
  return cp1251(line);
}

// Why the bytes are not a settings text; empty when they are one.
QString notTextReason(QByteArrayView bytes) {
  using namespace std::string_view_literals;
  static constexpr struct {
    std::string_view mark;
    const char* encoding;
  } kWideMarks[] = {{"\xFF\xFE\0\0"sv, "UTF-32"},
                    {"\0\0\xFE\xFF"sv, "UTF-32"},
                    {"\xFF\xFE"sv, "UTF-16"},
                    {"\xFE\xFF"sv, "UTF-16"}};
  for (const auto& w : kWideMarks)
    if (bytes.startsWith(QByteArrayView(w.mark.data(), qsizetype(w.mark.size()))))
      return QStringLiteral("текст в кодировке %1, а программа читает UTF-8 и CP1251")
          .arg(QLatin1String(w.encoding));
  if (bytes.contains('\0')) return QStringLiteral("в нем есть нулевые байты (это не текст)");
  const bool control = std::any_of(bytes.begin(), bytes.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && "\t\n\v\f\r"sv.find(c) == std::string_view::npos;
  });
  if (control) return QStringLiteral("в нем есть управляющие байты (это не текст)");
  return {};
}

// A file is read-only when it cannot be written or its mode has no write bit
// (checked also for root, who may write anything).
bool isReadOnlyFile(const QString& path) {
  QFileInfo fi(path);
  // A missing file does not count as read-only, so flush() may create it.
  if (!fi.exists()) return false;
  constexpr auto writeBits =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  return !fi.isWritable() || !(fi.permissions() & writeBits);
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) { sync(); }

const QString& IniFile::path() const { return path_; }

bool IniFile::exists() const { return QFileInfo(path_).isFile(); }

QString IniFile::notReadReason() const {
  sync();
  return notRead_;
}

void IniFile::allowReplacing() { replaceAllowed_ = true; }

void IniFile::sync() const {
  QByteArray bytes;
  QFile f(path_);
  const bool exists = f.open(QIODevice::ReadOnly);
  if (exists) bytes = f.readAll();
  QString notRead;
  if (exists)
    notRead = notTextReason(bytes);
  else if (QFileInfo(path_).isFile())
    notRead = QStringLiteral("нет прав на его чтение");
  if (loaded_ && exists == loadedExists_ && bytes == loadedBytes_ && notRead == notRead_) return;
  notRead_ = notRead;
  parse(notRead.isEmpty() ? bytes : QByteArray());
  loadedBytes_ = bytes;
  loadedExists_ = exists;
  loaded_ = true;
  for (const Change& c : pending_) apply(c);
}

void IniFile::parse(const QByteArray& bytes) const {
  sections_.clear();
  leading_.clear();
  // One CR LF anywhere makes CR LF the line end of the whole file when it is written.
  eol_ = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // after the last line end
  Section* current = nullptr;
  for (QByteArrayView bytesOfLine : lines) {
    if (bytesOfLine.endsWith('\r')) bytesOfLine.chop(1);
    const QString line = decodeLine(bytesOfLine);
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
      const qsizetype close = t.indexOf(u']');
      // "[abc" without a closing bracket gives length -1, so the name is the rest of the line.
      sections_.append({t.mid(1, close < 0 ? -1 : close - 1).trimmed(), line, {}});
      // Taken again after each append, which may move the sections in memory.
      current = &sections_.back();
      continue;
    }
    Entry e;
    e.raw = line;
    const qsizetype eq = t.indexOf(u'=');
    // A line such as "=x" has no key; like a comment it is kept as text and written back.
    if (t.isEmpty() || t.startsWith(u';') || eq <= 0) {
      e.isKey = false;
    } else {
      e.key = t.left(eq).trimmed();
      e.value = profileValue(t.mid(eq + 1));
    }
    if (current)
      current->entries.append(e);
    else
      leading_.append(line);
  }
}

IniFile::Section* IniFile::find(const QString& section) const {
  // Of several sections with the same name the first one is used, for reading and for writing
  // keys.
  for (Section& s : sections_)
    if (sameName(s.name, section)) return &s;
  return nullptr;
}

const IniFile::Entry* IniFile::findKey(const Section& s, const QString& key) {
  for (const Entry& e : s.entries)
    if (e.isKey && sameName(e.key, key)) return &e;
  return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& def) const {
  sync();
  const Section* s = find(section);
  const Entry* e = s ? findKey(*s, key) : nullptr;
  // A key with an empty value gives the empty text, not def.
  return e ? e->value.left(kMaxValueLength) : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
  const QString text = readString(section, key, QString());
  if (text.size() > 2 && text.startsWith(u"0x", Qt::CaseInsensitive)) {
    bool ok = false;
    const uint v = text.mid(2).toUInt(&ok, 16);
    // toUInt allows blanks and signs; a hex value is digits only
    const bool digitsOnly = std::all_of(text.begin() + 2, text.end(), [](QChar c) {
      return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
    });
    // "0x1F" gives 31, and "0xFFFFFFFF" fits into uint and comes out as -1.
    return ok && digitsOnly ? static_cast<int>(v) : def;
  }
  return ParseInt32(text).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const {
  sync();
  return find(section) != nullptr;
}

bool IniFile::keyExists(const QString& section, const QString& key) const {
  sync();
  const Section* s = find(section);
  return s && findKey(*s, key);
}

QStringList IniFile::keys(const QString& section) const {
  QStringList result;
  sync();
  if (const Section* s = find(section))
    for (const Entry& e : s->entries)
      if (e.isKey) result << e.key;
  return result;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  QString v = value;
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  // a value that reading would trim or take out of its quotes gets a pair
  // of quotes of its own
  if (profileValue(v) != v) v = u'"' + v + u'"';
  return change({section, key, v, false, {}});
}

void IniFile::apply(const Change& c) const {
  if (c.key.isEmpty()) {
    sections_.removeIf([&](const Section& s) { return sameName(s.name, c.section); });
    return;
  }
  Section* s = find(c.section);
  if (!s) {
    sections_.append({c.section, u'[' + c.section + u']', {}});
    s = &sections_.back();
  }
  auto& entries = s->entries;
  auto keyIndex = [&](const QString& key) {
    for (qsizetype i = 0; i < entries.size(); ++i)
      if (entries[i].isKey && sameName(entries[i].key, key)) return i;
    return qsizetype(-1);
  };
  if (c.ordered) {
    QString key = c.key;  // the file's spelling kept
    const qsizetype old = keyIndex(c.key);
    if (old >= 0) key = entries.takeAt(old).key;
    qsizetype at = 0;  // first: where the first key stands
    if (old >= 0 && sameName(c.after, c.key)) {
      at = old;  // written again: where it stood
    } else if (!c.after.isEmpty()) {
      at = keyIndex(c.after) + 1;
    } else {
      while (at < entries.size() && !entries[at].isKey) ++at;
      if (at == entries.size()) at = 0;
    }
    entries.insert(at, Entry{key, c.value, QString(), true});
    return;
  }
  qsizetype afterLastKey = 0;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    if (!e.isKey) continue;
    if (sameName(e.key, c.key)) {
      e.value = c.value;
      e.raw.clear();
      return;
    }
    afterLastKey = i + 1;
  }
  entries.insert(afterLastKey, Entry{c.key, c.value, QString(), true});
}

bool IniFile::change(Change c) {
  for (auto o = orderings_.rbegin(); o != orderings_.rend() && !c.key.isEmpty(); ++o) {
    if (!sameName(o->section, c.section)) continue;
    c.ordered = true;
    c.after = std::exchange(o->lastKey, c.key);
    break;
  }
  sync();
  apply(c);
  pending_.append(std::move(c));
  return flush();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
  return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
  return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString& section) {
  return !sectionExists(section) || change({section, QString(), QString(), false, {}});
}

bool IniFile::writeFailed() const { return writeFailed_; }

int IniFile::fileWrites() const { return fileWrites_; }

QByteArray IniFile::serialize() const {
  QStringList lines = leading_;
  for (const Section& s : sections_) {
    lines << s.header;
    for (const Entry& e : s.entries)
      lines << (e.raw.isEmpty() && e.isKey ? e.key + u'=' + e.value : e.raw);
  }
  QString text = lines.join(eol_);
  if (!lines.isEmpty()) text += eol_;
  QStringEncoder utf8(QStringEncoder::Utf8);
  // The output is UTF-8 throughout, so lines read as CP1251 are converted by the first write.
  return utf8(text);
}

bool IniFile::flush() {
  if (batchDepth_ > 0 || pending_.isEmpty()) return true;
  loaded_ = false;  // the changes go onto the file as it stands now
  sync();
  if (!notRead_.isEmpty() && !replaceAllowed_) return true;  // kept in memory
  pending_.clear();
  bool ok = !isReadOnlyFile(path_);
  const QByteArray bytes = serialize();
  if (ok) ok = SaveFileWhole(path_, bytes);
  writeFailed_ = !ok;
  // a file not written still shows the changes until it changes on disk
  if (ok) {
    ++fileWrites_;
    loadedBytes_ = bytes;
    loadedExists_ = true;
    notRead_.clear();
  }
  return ok;
}

IniFile::Batch::Batch(IniFile& file) : file_(file) { ++file_.batchDepth_; }

IniFile::Batch::Batch(IniFile& file, const QString& section) : Batch(file) {
  file_.orderings_.append({section, QString()});
  ordered_ = true;
}

IniFile::Batch::~Batch() {
  if (ordered_) file_.orderings_.removeLast();
  if (--file_.batchDepth_ == 0) file_.flush();
}
