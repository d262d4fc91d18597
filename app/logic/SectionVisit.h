// Reading and writing a settings section from one walk over its keys: the
// walk names each key with the field it belongs to and the key's default,
// and the reader or the writer does the same thing to every key, so both go
// in one key order. A writer's walk belongs in one IniFile::Batch.
#pragma once

#include "IniFile.h"

#include <QString>
#include <type_traits>

namespace section_visit {

// name + the index in decimal, no padding.
inline QString indexed(const char* name, int i) {
  return QString::fromLatin1(name) + QString::number(i);
}
// name + i + "_" + j.
inline QString indexed(const char* name, int i, int j) {
  return indexed(name, i) + u'_' + QString::number(j);
}

// Fills the fields from the section; a missing key or one that is not a
// number gives the default, a number keeps the low bits its field holds, a
// text is cut to its field.
struct Reader {
  const IniFile& ini;
  QString section;
  static constexpr bool reading = true;

  template <class T>
  void number(const QString& key, T& field, int def) {
    if constexpr (std::is_same_v<T, bool>)
      field = ini.readBool(section, key, def != 0);
    else
      field = static_cast<T>(ini.readInteger(section, key, def));
  }
  template <class T>
  void text(const QString& key, T& field, const QString& def) {
    field = ini.readString(section, key, def);
  }
};

// Writes the fields: numbers in decimal, flags "1"/"0", texts as they are.
struct Writer {
  IniFile& ini;
  QString section;
  static constexpr bool reading = false;

  template <class T>
  void number(const QString& key, T& field, int) {
    if constexpr (std::is_same_v<T, bool>)
      ini.writeBool(section, key, field);
    else
      ini.writeInteger(section, key, int(field));
  }
  template <class T>
  void text(const QString& key, T& field, const QString&) {
    ini.writeString(section, key, static_cast<const QString&>(field));
  }
};

}  // namespace section_visit
