#include "IniRdWr.h"

#include "Globals.h"
#include "IniFile.h"
#include "SecretStore.h"
#include "Ui.h"
#include "Unit26.h"

#include <QHash>

#include <vector>

TUseInfo UseInfo;
int RXmin = 5, TXmin = 2, RXmax = 40, TXmax = 5;

namespace {

const QString kPort = QStringLiteral("Port");
const QString kDefaultPsw = QString::fromLatin1(kDefaultLinkPassword);

// The link password: protected in the file, plain in memory.
void readPassword(const IniFile& ini, const QString& section, const SettingsKey& k);
// Both functions are declared ahead because kPortKeys takes their addresses.
void writePassword(IniFile& ini, const QString& section, const SettingsKey& k);

// A speed that is not one of the line's gives the default, as a number that
// does not convert does.
void readBaud(const IniFile& ini, const QString& section, const SettingsKey& k) {
  UseInfo.Baud = ini.readString(section, k.key(), k.textDefault());
  if (!BaudRates().contains(UseInfo.Baud.str())) UseInfo.Baud = k.textDefault();
}

// Section [Port], in its key order.
const SettingsKey kPortKeys[] = {
    {"Psw", &readPassword, &writePassword, kDefaultLinkPassword},
    TextKey<&TUseInfo::DevName>("DevName", "COM1"),
    {"Baud", &readBaud, &settings_detail::write<&TUseInfo::Baud>, "9600"},
    NumberKey<&TUseInfo::Protocol>("Protocol", 0),
    NumberKey<&TUseInfo::TimeAns>("TimeAns", 0),
    TextKey<&TUseInfo::TSERVER>("TSERVER"),
    TextKey<&TUseInfo::TPORT>("TPORT", "8080"),
    TextKey<&TUseInfo::OperName>("OperName", "Дорнев"),
    NumberKey<&TUseInfo::ParamList>("ParamList", 1),
    NumberKey<&TUseInfo::FlagOem>("FlagOem", 0),
    NumberKey<&RXmin>("RXmin", 5),
    NumberKey<&TXmin>("TXmin", 2),
    NumberKey<&RXmax>("RXmax", 40),
    NumberKey<&TXmax>("TXmax", 5),
};

// A plain value is used as it is; a protected one that cannot be decrypted
// gives the default password.
QString revealPassword(const QString& stored) {
  if (auto plain = SecretStore::reveal(stored)) return *plain;
  ui::warning(QStringLiteral("Не удалось расшифровать пароль связи из файла параметров (ключ ") +
              SecretStore::keyFilePath() +
              QStringLiteral(" отсутствует или не подходит). Будет использован пароль по "
                             "умолчанию \"") +
              kDefaultPsw + QStringLiteral("\"."));
  // Only memory gets the default; the stored value stays in the file until the section is next
  // written.
  return kDefaultPsw;
}

void readPassword(const IniFile& ini, const QString& section, const SettingsKey& k) {
  // With the key missing, the default passes through revealPassword just as a stored value would.
  UseInfo.Psw = revealPassword(ini.readString(section, k.key(), k.textDefault()));
}

void writePassword(IniFile& ini, const QString& section, const SettingsKey& k) {
  // If protecting fails, nothing is written for this key and the file keeps its earlier entry.
  if (auto stored = SecretStore::protect(UseInfo.Psw))
    ini.writeString(section, k.key(), *stored);
  else
    ui::warning(QStringLiteral("Пароль связи не сохранен: не удалось создать или прочитать ключ ") +
                SecretStore::keyFilePath() + u'.');
}

using SectionProcs = JoinedSection;

std::vector<SectionProcs>& sections() {
  // The port pair is placed in the list when it is first built, so it runs ahead of whatever is
  // registered later.
  static std::vector<SectionProcs> list{{kPort, &ReadPortSection, &WritePortSection, __FILE__}};
  return list;
}

QHash<QString, QString>& keysSources() {
  static QHash<QString, QString> sources;
  return sources;
}

}  // namespace

void ReadPortSection() { ReadKeys(kPort, kPortKeys); }

void WritePortSection() { WriteKeys(kPort, kPortKeys); }

void NoteSectionKeys(const QString& section, const char* from) {
  keysSources().insert(section.toLower(), QString::fromUtf8(from));
}

void ReadKeys(const QString& section, std::span<const SettingsKey> keys,
              const char* from) {
  NoteSectionKeys(section, from);
  if (!SettingsIni) return;
  for (const SettingsKey& k : keys) k.read(*SettingsIni, section, k);
}

void WriteKeys(const QString& section, std::span<const SettingsKey> keys,
               std::span<const int> order) {
  if (!SettingsIni) return;
  IniFile& ini = *SettingsIni;
  IniFile::Batch batch(ini, section);
  if (order.empty())
    for (const SettingsKey& k : keys) k.write(ini, section, k);
  else
    for (int i : order) keys[i].write(ini, section, keys[i]);
}

void RegisterSection(const char* name, void (*read)(), void (*write)(),
                     const char* from) {
  const QString n = QString::fromUtf8(name);
  for (const SectionProcs& s : sections())
    if (s.name.compare(n, Qt::CaseInsensitive) == 0) return;
  // Only the pointer from is stored, so its text must outlive the list, as the literal from
  // __builtin_FILE() does.
  sections().push_back({n, read, write, from});
}

std::vector<JoinedSection> JoinedSections() { return sections(); }

QString SectionKeysSource(const QString& section) {
  return keysSources().value(section.toLower());
}

void ReadAllSections() {
  if (!SettingsIni) return;
  // A reader must not register a new section, because push_back may move the vector under this
  // loop. The same holds for the writers below.
  for (const SectionProcs& s : sections())
    if (s.read) s.read();
}

bool WriteAllSections() {
  if (!SettingsIni) return false;
  {
    // The inner block ends the batch before writeFailed is asked. The file is written at the
    // batch's end, so without the block the answer would not cover this write.
    IniFile::Batch batch(*SettingsIni);
    for (const SectionProcs& s : sections())
      if (s.write) s.write();
  }
  return !SettingsIni->writeFailed();
}
