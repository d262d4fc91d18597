// Private-profile (INI) file: section and key names ignore letter case, keys
// keep their order, unknown keys and sections stay. Every write leaves a whole
// file (temporary file beside it, then rename); inside an IniFile::Batch the
// writes are kept in memory and go to the file once, at the batch's end.
#pragma once

#include <QString>
#include <QStringList>

class IniFile {
public:
  explicit IniFile(const QString& path);

  const QString& path() const;
  bool exists() const;

  // A text value is read as at most 2047 characters; missing key: def.
  QString readString(const QString& section, const QString& key, const QString& def) const;
  // Decimal, or hexadecimal after "0x"; missing or not converting: def.
  int readInteger(const QString& section, const QString& key, int def) const;
  bool readBool(const QString& section, const QString& key, bool def) const;
  bool sectionExists(const QString& section) const;
  QStringList keys(const QString& section) const;

  // Each returns false when the file could not be written.
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInteger(const QString& section, const QString& key, int value);
  bool writeBool(const QString& section, const QString& key, bool value);
  bool eraseSection(const QString& section);

  // True after a write that failed, until the next successful one.
  bool writeFailed() const;

  class Batch {
  public:
    explicit Batch(IniFile& file);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  private:
    IniFile& file_;
  };

private:
  struct Entry { QString key; QString value; };
  struct Section { QString name; QList<Entry> entries; };
  void load();
  bool flush();
  Section* find(const QString& section);
  const Section* find(const QString& section) const;

  QString path_;
  QList<Section> sections_;
  QStringList leading_;  // lines before the first section, kept as they are
  int batchDepth_ = 0;
  bool dirty_ = false;
  bool writeFailed_ = false;
};
