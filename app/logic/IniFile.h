// Private-profile (INI) file, accessed key by key: a read sees the file as
// it stands on disk then, and a write changes only its own key in the file as
// it stands (keys others added or changed meanwhile stay). Section and key
// names ignore letter case, keys keep their order, unknown keys and sections
// stay. Every write leaves a whole file (temporary file beside it, then
// rename, the file's mode kept); inside an IniFile::Batch the writes are kept
// in memory and go to the file once, at the batch's end.
// The file is written in UTF-8; a line that is not valid UTF-8 is read as
// CP1251 (typed on an older system). Comments, blank lines and the line ends
// of the file are kept. A file that is not such a text (a wide encoding, NUL
// or other control bytes) or cannot be read is taken as empty and is not
// written unless allowed: writes to it are kept in memory, where reads see
// them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IniFile {
public:
  static constexpr int kMaxValueLength = 2047;

  explicit IniFile(const QString& path);

  const QString& path() const;
  bool exists() const;
  // Why the file as it stands is not read (empty when it is read or does
  // not exist).
  QString notReadReason() const;
  // Writes may replace a file that is not read.
  void allowReplacing();

  // A text value is read as at most 2047 characters; missing key: def.
  QString readString(const QString& section, const QString& key, const QString& def) const;
  // Decimal, or hexadecimal after "0x"; missing or not converting: def.
  int readInteger(const QString& section, const QString& key, int def) const;
  bool readBool(const QString& section, const QString& key, bool def) const;
  bool sectionExists(const QString& section) const;
  bool keyExists(const QString& section, const QString& key) const;
  QStringList keys(const QString& section) const;

  // Each returns false when the file could not be written. A line break in a
  // value is written as a blank, so that a value stays on its own line; a
  // value with blanks at its ends or in quotes of its own is written in a
  // pair of double quotes, so that it reads back as it was.
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInteger(const QString& section, const QString& key, int value);
  bool writeBool(const QString& section, const QString& key, bool value);
  bool eraseSection(const QString& section);

  // True after a write that failed, until the next successful one.
  bool writeFailed() const;
  // Number of times the file was written (a batch counts once).
  int fileWrites() const;

  // With a section: the section is written whole, so the keys written to
  // it in the batch stand first in it, in the order written, whatever the
  // file held before; its other keys follow as they stood.
  class Batch {
  public:
    explicit Batch(IniFile& file);
    Batch(IniFile& file, const QString& section);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  private:
    IniFile& file_;
    bool ordered_ = false;
  };

private:
  // One line of a section: a key line, or a comment or blank line kept as is.
  struct Entry {
    QString key;
    QString value;
    QString raw;  // the line as read; empty once the value was written
    bool isKey = true;
  };
  struct Section {
    QString name;
    QString header;  // the header line as read
    QList<Entry> entries;
  };
  // One write kept until it reaches the file.
  struct Change {
    QString section;
    QString key;  // empty: the section is erased
    QString value;
    bool ordered = false;  // placed after the key `after` (first: empty)
    QString after;
  };
  // A section written whole: the last key written to it so far.
  struct Ordering {
    QString section;
    QString lastKey;
  };
  // The file as it stands on disk, with the changes not yet written on top.
  void sync() const;
  void parse(const QByteArray& bytes) const;
  void apply(const Change& c) const;
  bool change(Change c);
  bool flush();
  QByteArray serialize() const;
  Section* find(const QString& section) const;
  static const Entry* findKey(const Section& s, const QString& key);

  QString path_;
  // the parsed file: a cache of the disk, kept by sync()
  mutable QList<Section> sections_;
  mutable QStringList leading_;  // lines before the first section, kept as they are
  mutable QString eol_ = QStringLiteral("\n");
  // the file's bytes as parsed (a time stamp would miss an edit within its
  // granularity; the file is small)
  mutable QByteArray loadedBytes_;
  mutable bool loadedExists_ = false;
  mutable bool loaded_ = false;
  mutable QString notRead_;  // why the file as loaded is not read
  bool replaceAllowed_ = false;
  QList<Change> pending_;
  QList<Ordering> orderings_;
  int batchDepth_ = 0;
  bool writeFailed_ = false;
  int fileWrites_ = 0;
};
