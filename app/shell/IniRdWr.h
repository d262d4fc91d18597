// The settings record UseInfo, the time-out globals, the section [Port] and
// the sequence of section readers and writers run at start-up and exit.
#pragma once

#include "DocumentFields.h"
#include "FiscalFields.h"
#include "IniFile.h"
#include "ProgrammingFields.h"
#include "Types.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>
#include <span>
#include <type_traits>
#include <vector>

// The shell's fields of the settings record: the section [Port].
struct TShellFields {
  ShortText<4> Psw;          // [Port]
  ShortText<4> DevName;      // [Port]
  ShortText<6> Baud;         // [Port]
  qint32 FlagOem = 0;        // [Port]: 0 "DOS", 1 "Win"
  ShortText<15> OperName;    // [Port]
  bool Protocol = false;     // [Port]
  bool TimeAns = false;      // [Port]
  ShortText<80> TSERVER;     // [Port]
  ShortText<8> TPORT;        // [Port]
  qint32 ParamList = 0;      // [Port]
};

// The settings record: the fields of each subsystem joined. A subsystem keeps
// its fields in its own fields/ folder (a plain struct, such as
// TDocumentFields) and joins it here; the program reads them all as
// UseInfo.Copies, UseInfo.SerNo, and so on.
struct TUseInfo : TShellFields, TDocumentFields, TProgrammingFields, TFiscalFields {};

// Default of [Port] Psw: the link password of a register as delivered.
inline constexpr char kDefaultLinkPassword[] = "KWTB";

extern TUseInfo UseInfo;
// Time-outs in seconds: answer and send, normal and long pair.
extern int RXmin, TXmin, RXmax, TXmax;

void ReadPortSection();
void WritePortSection();

// Start-up and exit sequences of the section readers and writers, run in the
// order of registration. [Port] is always first; registering a name again
// (letter case ignored) is ignored.
void RegisterSection(const char* name, void (*read)(), void (*write)(),
                     const char* from = __builtin_FILE());
void ReadAllSections();
// All writers inside one IniFile::Batch; false when the file was not written.
bool WriteAllSections();

// One key of a settings section and how its value is read into memory and
// written back; a table of them is a section in its key order.
struct SettingsKey {
  const char* name;
  void (*read)(const IniFile& ini, const QString& section, const SettingsKey& key);
  void (*write)(IniFile& ini, const QString& section, const SettingsKey& key);
  const char* text = "";  // default of a text (UTF-8)
  int number = 0;         // default of a number or a flag
  QString key() const { return QString::fromLatin1(name); }
  QString textDefault() const { return QString::fromUtf8(text); }
};

// The keys of the section from the settings file (nothing without one).
void ReadKeys(const QString& section, std::span<const SettingsKey> keys,
              const char* from = __builtin_FILE());

// A reader that reads its keys by hand names its file for the map.
void NoteSectionKeys(const QString& section, const char* from = __builtin_FILE());

// What was joined, for the map of the house (kktmap).
struct JoinedSection {
  QString name;
  void (*read)();
  void (*write)();
  const char* joinedIn;  // the file that registered it
};
std::vector<JoinedSection> JoinedSections();
// The file whose key table ReadKeys last read the section from; "" before.
QString SectionKeysSource(const QString& section);
// The keys into the settings file in one batch, the section written whole:
// in their order, or in order (indices into keys), whatever order the file
// held them in.
void WriteKeys(const QString& section, std::span<const SettingsKey> keys,
               std::span<const int> order = {});

namespace settings_detail {
// The value a key is bound to: a field of UseInfo or a global.
template <auto Target>
auto& value() {
  if constexpr (std::is_member_object_pointer_v<decltype(Target)>)
    return UseInfo.*Target;
  else
    return *Target;
}
// A number keeps the low bits its value holds; a text is cut to its field.
template <auto Target>
void read(const IniFile& ini, const QString& section, const SettingsKey& k) {
  auto& v = value<Target>();
  using T = std::remove_cvref_t<decltype(v)>;
  if constexpr (std::is_same_v<T, bool>)
    v = ini.readBool(section, k.key(), k.number != 0);
  else if constexpr (std::is_integral_v<T>)
    v = static_cast<T>(ini.readInteger(section, k.key(), k.number));
  else
    v = ini.readString(section, k.key(), k.textDefault());
}
template <auto Target>
void write(IniFile& ini, const QString& section, const SettingsKey& k) {
  const auto& v = value<Target>();
  using T = std::remove_cvref_t<decltype(v)>;
  if constexpr (std::is_same_v<T, bool>)
    ini.writeBool(section, k.key(), v);
  else if constexpr (std::is_integral_v<T>)
    ini.writeInteger(section, k.key(), int(v));
  else
    ini.writeString(section, k.key(), static_cast<const QString&>(v));
}
}  // namespace settings_detail

// A key bound to a field of UseInfo (&TUseInfo::Copies) or to a global
// (&RXmin): a number or a flag, or a text.
template <auto Target>
constexpr SettingsKey NumberKey(const char* name, int def) {
  return {name, &settings_detail::read<Target>, &settings_detail::write<Target>, "", def};
}
template <auto Target>
constexpr SettingsKey TextKey(const char* name, const char* def = "") {
  return {name, &settings_detail::read<Target>, &settings_detail::write<Target>, def, 0};
}
