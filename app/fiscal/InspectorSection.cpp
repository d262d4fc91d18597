#include "InspectorSection.h"

#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"


namespace {

const QString kInspector = QStringLiteral("Inspector");

// A date or a time in the locale's text; a text that does not convert (the
// default included) gives today or the current time.
template <auto Field, auto Parse, auto Text, auto Make, auto Now>
struct ClockKey {
  static void read(const IniFile& ini, const QString& section, const SettingsKey& k) {
    const auto now = Now();
    UseInfo.*Field = Make(Parse(ini.readString(section, k.key(), Text(Make(now)))).value_or(now));
  }
  static void write(IniFile& ini, const QString& section, const SettingsKey& k) {
    ini.writeString(section, k.key(), Text(UseInfo.*Field));
  }
  static constexpr SettingsKey key(const char* name) { return {name, &read, &write}; }
};

template <auto Field>
using DateKey = ClockKey<Field, &ParseShortDate, &ShortDateText, &DateValue, &QDate::currentDate>;
template <auto Field>
using TimeKey = ClockKey<Field, &ParseLongTime, &LongTimeText, &TimeValue, &QTime::currentTime>;

// Section [Inspector], in its key order. No key holds a password.
const SettingsKey kKeys[] = {
    TextKey<&TUseInfo::SerNo>("SerNo"),
    TextKey<&TUseInfo::RegNo>("RegNo"),
    TextKey<&TUseInfo::INN>("INN"),
    DateKey<&TUseInfo::Date1>::key("Date1"),
    DateKey<&TUseInfo::Date2>::key("Date2"),
    TimeKey<&TUseInfo::Time1>::key("Time1"),
    TimeKey<&TUseInfo::Time2>::key("Time2"),
    NumberKey<&TUseInfo::Num1>("Num1", 1),  // the low 16 bits
    NumberKey<&TUseInfo::Num2>("Num2", 1000),
};

}  // namespace

void ReadInspectorSection() {
  UseInfo.InspPsw = QString();  // never kept between runs
  UseInfo.KPP = QString();
  ReadKeys(kInspector, kKeys);
}

void WriteInspectorSection() { WriteKeys(kInspector, kKeys); }
