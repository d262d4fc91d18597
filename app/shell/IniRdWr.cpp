#include "IniRdWr.h"

#include "Globals.h"
#include "IniFile.h"
#include "SecretStore.h"
#include "Ui.h"

#include <vector>

TUseInfo UseInfo;
int RXmin = 5, TXmin = 2, RXmax = 40, TXmax = 5;

namespace {

const QString kPort = QStringLiteral("Port");
const QString kDefaultPsw = QString::fromLatin1(kDefaultLinkPassword);

template <auto Field>
void setText(const QString& v) {
  UseInfo.*Field = v;
}
template <auto Field>
QString getText() {
  return UseInfo.*Field;
}

enum class Kind { Text, Secret, Bool, Int };

struct PortKey {
  const char* key;
  Kind kind;
  const char* textDefault;
  int intDefault;
  void (*setTextField)(const QString&);
  QString (*getTextField)();
  bool* boolField;
  int* intField;
};

#define KKT_TEXT(name, def) \
  {#name, Kind::Text, def, 0, &setText<&TUseInfo::name>, &getText<&TUseInfo::name>, nullptr, nullptr}
#define KKT_BOOL(key, field, def) {key, Kind::Bool, nullptr, def, nullptr, nullptr, &field, nullptr}
#define KKT_INT(key, field, def) {key, Kind::Int, nullptr, def, nullptr, nullptr, nullptr, &field}

// Section [Port], in its key order.
const PortKey kPortKeys[] = {
    {"Psw", Kind::Secret, kDefaultLinkPassword, 0, &setText<&TUseInfo::Psw>, &getText<&TUseInfo::Psw>,
     nullptr, nullptr},
    KKT_TEXT(DevName, "COM1"),
    KKT_TEXT(Baud, "9600"),
    KKT_BOOL("Protocol", UseInfo.Protocol, 0),
    KKT_BOOL("TimeAns", UseInfo.TimeAns, 0),
    KKT_TEXT(TSERVER, ""),
    KKT_TEXT(TPORT, "8080"),
    KKT_TEXT(OperName, "Дорнев"),
    KKT_INT("ParamList", UseInfo.ParamList, 1),
    KKT_INT("FlagOem", UseInfo.FlagOem, 0),
    KKT_INT("RXmin", RXmin, 5),
    KKT_INT("TXmin", TXmin, 2),
    KKT_INT("RXmax", RXmax, 40),
    KKT_INT("TXmax", TXmax, 5),
};

#undef KKT_TEXT
#undef KKT_BOOL
#undef KKT_INT

// A plain value is used as it is; a protected one that cannot be decrypted
// gives the default password.
QString revealPassword(const QString& stored) {
  if (!SecretStore::isProtected(stored)) return stored;
  if (auto plain = SecretStore::unprotect(stored)) return *plain;
  ui::warning(QStringLiteral("Не удалось расшифровать пароль связи из файла параметров (ключ ") +
              SecretStore::keyFilePath() +
              QStringLiteral(" отсутствует или не подходит). Будет использован пароль по "
                             "умолчанию \"") +
              kDefaultPsw + QStringLiteral("\"."));
  return kDefaultPsw;
}

struct SectionProcs {
  QString name;
  void (*read)();
  void (*write)();
};

std::vector<SectionProcs>& sections() {
  static std::vector<SectionProcs> list{{kPort, &ReadPortSection, &WritePortSection}};
  return list;
}

}  // namespace

void ReadPortSection() {
  const IniFile& ini = *SettingsIni;
  for (const PortKey& k : kPortKeys) {
    const QString key = QString::fromLatin1(k.key);
    switch (k.kind) {
      case Kind::Text:
        k.setTextField(ini.readString(kPort, key, QString::fromUtf8(k.textDefault)));
        break;
      case Kind::Secret:
        k.setTextField(revealPassword(ini.readString(kPort, key, QString::fromUtf8(k.textDefault))));
        break;
      case Kind::Bool:
        *k.boolField = ini.readBool(kPort, key, k.intDefault != 0);
        break;
      case Kind::Int:
        *k.intField = ini.readInteger(kPort, key, k.intDefault);
        break;
    }
  }
}

void WritePortSection() {
  IniFile& ini = *SettingsIni;
  IniFile::Batch batch(ini);
  for (const PortKey& k : kPortKeys) {
    const QString key = QString::fromLatin1(k.key);
    switch (k.kind) {
      case Kind::Text:
        ini.writeString(kPort, key, k.getTextField());
        break;
      case Kind::Secret:
        if (auto stored = SecretStore::protect(k.getTextField()))
          ini.writeString(kPort, key, *stored);
        else
          ui::warning(QStringLiteral("Пароль связи не сохранен: не удалось создать или прочитать "
                                     "ключ ") +
                      SecretStore::keyFilePath() + u'.');
        break;
      case Kind::Bool:
        ini.writeBool(kPort, key, *k.boolField);
        break;
      case Kind::Int:
        ini.writeInteger(kPort, key, *k.intField);
        break;
    }
  }
}

void RegisterSection(const char* name, void (*read)(), void (*write)()) {
  const QString n = QString::fromUtf8(name);
  for (const SectionProcs& s : sections())
    if (s.name.compare(n, Qt::CaseInsensitive) == 0) return;
  sections().push_back({n, read, write});
}

void ReadAllSections() {
  if (!SettingsIni) return;
  for (const SectionProcs& s : sections())
    if (s.read) s.read();
}

bool WriteAllSections() {
  if (!SettingsIni) return false;
  {
    IniFile::Batch batch(*SettingsIni);
    for (const SectionProcs& s : sections())
      if (s.write) s.write();
  }
  return !SettingsIni->writeFailed();
}
