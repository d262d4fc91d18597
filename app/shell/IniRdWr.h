// The settings record UseInfo, the time-out globals, the section [Port] and
// the sequence of section readers and writers run at start-up and exit.
#pragma once

#include "IniFile.h"
#include "Types.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>
#include <span>
#include <type_traits>

struct TUseInfo {
  ShortText<4> Psw;          // [Port]
  ShortText<4> DevName;      // [Port]
  ShortText<16> InspPsw;     // kept for the run only
  ShortText<6> Baud;         // [Port]
  QDateTime Date1, Date2, Time1, Time2;  // [Inspector]
  quint16 Num1 = 0, Num2 = 0;            // [Inspector]
  ShortText<12> SerNo;       // [Inspector]
  ShortText<10> RegNo;
  ShortText<12> INN;
  qint32 FlagOem = 0;        // [Port]: 0 "DOS", 1 "Win"
  ShortText<15> OperName;    // [Port]
  ShortText<40> Sale, SaleRev, ReFund, ReFundRev, Purchase, PurChaseRev;  // [Operation]
  bool ThreeOrSix = false;   // [Operation]
  bool Protocol = false;     // [Port]
  bool TimeAns = false;      // [Port]
  // [StartDoc]
  quint8 DocType = 0;
  ShortText<15> TableNo;
  ShortText<15> PlaceNo;
  ShortText<30> AccountNo;
  quint8 Copies = 0, CopiesH = 0, CopiesV = 0;
  quint16 OffsL = 0, OffsT = 0, OffsBH = 0, OffsBV = 0;
  quint8 OffsBS = 0;
  // [ItemDoc]
  ShortText<40> WareName;
  ShortText<20> WareCode;
  ShortText<14> Price;
  ShortText<14> Count;
  ShortText<3> Measure;
  quint8 WareType = 0, WareDepart = 0, Ware = 0;
  ShortText<20> SecID;
  TDeptDocSums DeptDocSums;  // [DEPART]; Depart, Document: layout sections
  quint8 PayType = 0;        // [TenderDoc]
  TDeptTable DeptTable;      // [DEPART]
  ShortText<14> TenderSum;   // [TenderDoc]
  ShortText<40> CardName;
  quint8 OType = 0;          // [ComissionDoc]
  ShortText<14> CashSum;     // [FromToCash]
  ShortText<14> Percent;     // [ComissionDoc]
  ShortText<14> Sum;
  // [ParametrDoc]
  quint8 DrawOn = 0, DrawOff = 0;
  quint16 DocParam = 0, DocParam1 = 0, SlipTim = 0;
  // Long texts: several lines joined with "|".
  QString AdditHeader, AdditHeaderNew, AdditTail;  // [ParametrDoc]
  QString AdditStart, AdditItem, AdditTotal, AdditTender, AdditComment, AdditComission,
      AdditCash;     // the sample-document sections
  QString AdditTax;  // kept for the run only
  QString AdditShift;        // [StartDoc]
  ShortText<80> TSERVER;     // [Port]
  ShortText<8> TPORT;        // [Port]
  qint32 ParamList = 0;      // [Port]
  ShortText<10> KPP;         // kept for the run only
};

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
void RegisterSection(const char* name, void (*read)(), void (*write)());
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
void ReadKeys(const QString& section, std::span<const SettingsKey> keys);
// The keys into the settings file in one batch: in their order, or in order
// (indices into keys).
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
