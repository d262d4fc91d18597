#include "DocSections.h"

#include "Globals.h"
#include "IniFile.h"
#include "IniRdWr.h"

#include <QStringList>
#include <span>

TFreeDocNF FreeDocNF;

// The inner texts are padded to 38 characters, for example 8 + 25 + 5 in the second line, so that
// with the two stars each line has 40. "|" separates the lines within the one stored string.
QString DefaultHeaderNew() {
  const QString stars(40, u'*');
  auto framed = [](const QString& inner) { return u'*' + inner + u'*'; };
  const QStringList lines = {
      stars,
      framed(QString(8, u' ') + QStringLiteral("Программируемый заголовок") + QString(5, u' ')),
      framed(QString(12, u' ') + QStringLiteral("( 6 строк )") + QString(15, u' ')),
      framed(QString(38, u' ')),
      framed(QString(38, u' ')),
      stars,
  };
  return lines.join(u'|');
}

QString DefaultFreeLine(int index) {
  return QStringLiteral("ПРОИЗВОЛЬНАЯ СТРОКА ") + QString::number(index);
}

namespace {

// Each key is named after its UseInfo field.
#define KKT_NUMBER(field, def) NumberKey<&TUseInfo::field>(#field, def)
// The field name itself becomes the key: KKT_TEXT(Price, "10.50") yields
// TextKey<&TUseInfo::Price>("Price", "10.50"). Renaming a field in UseInfo therefore also renames
// its key, and values in existing settings files would no longer be found under it.
#define KKT_TEXT(field, def) TextKey<&TUseInfo::field>(#field, def)

// Must stay above kParametrDoc, which takes its constData pointer during initialization, and must
// keep static lifetime so that the pointer remains valid.
const QByteArray kHeaderNewDefault = DefaultHeaderNew().toUtf8();

const SettingsKey kStartDoc[] = {
    KKT_NUMBER(DocType, 0),    KKT_TEXT(TableNo, ""),   KKT_TEXT(PlaceNo, ""),
    KKT_TEXT(AccountNo, "Сбербанк №12345678"),          KKT_NUMBER(Copies, 1),
    KKT_NUMBER(CopiesH, 1),    KKT_NUMBER(CopiesV, 2),  KKT_NUMBER(OffsL, 20),
    KKT_NUMBER(OffsT, 50),     KKT_NUMBER(OffsBH, 32),  KKT_NUMBER(OffsBV, 32),
    KKT_NUMBER(OffsBS, 20),    KKT_TEXT(AdditStart, ""), KKT_TEXT(AdditShift, "НАЧАЛО СМЕНЫ"),
};

const SettingsKey kItemDoc[] = {
    KKT_TEXT(WareName, "Сигареты CAMEL"), KKT_TEXT(WareCode, "155-644"), KKT_TEXT(Price, "10.50"),
    KKT_TEXT(Count, "2"),                 KKT_TEXT(Measure, "ШТ."),      KKT_NUMBER(WareType, 1),
    KKT_NUMBER(WareDepart, 1),            KKT_NUMBER(Ware, 1),           KKT_TEXT(SecID, "БАКАЛЕЯ"),
    KKT_TEXT(AdditItem, ""),
};

const SettingsKey kTotalDoc[] = {KKT_TEXT(AdditTotal, ""), KKT_TEXT(AdditComment, "")};

const SettingsKey kTenderDoc[] = {
    KKT_NUMBER(PayType, 0),
    KKT_TEXT(TenderSum, "25.00"),
    KKT_TEXT(CardName, "MasterCard"),
    KKT_TEXT(AdditTender, ""),
};

const SettingsKey kComissionDoc[] = {
    KKT_NUMBER(OType, 0),
    KKT_TEXT(Percent, "2.00"),
    KKT_TEXT(Sum, "5.00"),
    KKT_TEXT(AdditComission, ""),
};

const SettingsKey kFromToCash[] = {KKT_TEXT(CashSum, "1500.00"), KKT_TEXT(AdditCash, "")};

// The rows are in reading order. kParametrDocWriteOrder refers to them by position, so inserting,
// removing or moving a row here means renumbering the indexes there; its first entry, 3, stands
// for DocParam.
const SettingsKey kParametrDoc[] = {
    KKT_NUMBER(DrawOn, 5),
    KKT_NUMBER(DrawOff, 5),
    KKT_NUMBER(SlipTim, 0),
    KKT_NUMBER(DocParam, 0),
    KKT_NUMBER(DocParam1, 0),
    KKT_TEXT(AdditHeaderNew, kHeaderNewDefault.constData()),
    KKT_TEXT(AdditHeader, "Пример заголовка|( 6 строк -|программируются )|"),
    KKT_TEXT(AdditTail, "Окончание документа|( до 4-х строк -|программируются )"),
};
// The writer's order of [ParametrDoc]: DocParam, DocParam1, SlipTim, DrawOn,
// DrawOff, AdditHeader, AdditHeaderNew, AdditTail.
const int kParametrDocWriteOrder[] = {3, 4, 2, 0, 1, 6, 5, 7};

#undef KKT_NUMBER
#undef KKT_TEXT

// The spans own nothing; they point to the static tables above, which live as long as the program.
struct DocSection {
  QString name;
  std::span<const SettingsKey> keys;
  std::span<const int> writeOrder;  // empty: the keys' order
};

const DocSection kStartDocSection{QStringLiteral("StartDoc"), kStartDoc, {}};
const DocSection kItemDocSection{QStringLiteral("ItemDoc"), kItemDoc, {}};
const DocSection kTotalDocSection{QStringLiteral("TotalDoc"), kTotalDoc, {}};
const DocSection kTenderDocSection{QStringLiteral("TenderDoc"), kTenderDoc, {}};
const DocSection kComissionDocSection{QStringLiteral("ComissionDoc"), kComissionDoc, {}};
const DocSection kFromToCashSection{QStringLiteral("FromToCash"), kFromToCash, {}};
const DocSection kParametrDocSection{QStringLiteral("ParametrDoc"), kParametrDoc,
                                     kParametrDocWriteOrder};

void readSection(const DocSection& s) { ReadKeys(s.name, s.keys); }
void writeSection(const DocSection& s) { WriteKeys(s.name, s.keys, s.writeOrder); }

const QString kDocNF = QStringLiteral("DocNF");
const QString kRecNum = QStringLiteral("RecNum");
QString infoKey(int index) { return QStringLiteral("Info") + QString::number(index); }

}  // namespace

// These pairs take no arguments because their addresses are handed to RegisterSection and stored
// as SectionProc in the tables below.
void ReadStartDocSection() { readSection(kStartDocSection); }
void WriteStartDocSection() { writeSection(kStartDocSection); }
void ReadItemDocSection() { readSection(kItemDocSection); }
void WriteItemDocSection() { writeSection(kItemDocSection); }
void ReadTotalDocSection() { readSection(kTotalDocSection); }
void WriteTotalDocSection() { writeSection(kTotalDocSection); }
void ReadTenderDocSection() { readSection(kTenderDocSection); }
void WriteTenderDocSection() { writeSection(kTenderDocSection); }
void ReadComissionDocSection() { readSection(kComissionDocSection); }
void WriteComissionDocSection() { writeSection(kComissionDocSection); }
void ReadFromToCashSection() { readSection(kFromToCashSection); }
void WriteFromToCashSection() { writeSection(kFromToCashSection); }
void ReadParametrDocSection() { readSection(kParametrDocSection); }
void WriteParametrDocSection() { writeSection(kParametrDocSection); }

namespace {

using SectionProc = void (*)();
// Readers and writers are listed in the same section order; a new sample section has to be entered
// in both tables. [DocNF] is not among them and is read and written separately.
const SectionProc kSampleReaders[] = {
    &ReadStartDocSection,     &ReadItemDocSection,    &ReadTotalDocSection,
    &ReadTenderDocSection,    &ReadComissionDocSection, &ReadFromToCashSection,
    &ReadParametrDocSection,
};
const SectionProc kSampleWriters[] = {
    &WriteStartDocSection,  &WriteItemDocSection,      &WriteTotalDocSection,
    &WriteTenderDocSection, &WriteComissionDocSection, &WriteFromToCashSection,
    &WriteParametrDocSection,
};

}  // namespace

void ReadSampleDocSections() {
  for (SectionProc read : kSampleReaders) read();
}

void WriteSampleDocSections() {
  if (!SettingsIni) return;
  // The batch lives until the function returns and so spans the writes of all the sections.
  IniFile::Batch batch(*SettingsIni);
  for (SectionProc write : kSampleWriters) write();
}

void ReadDocNFSection() {
  NoteSectionKeys(kDocNF);
  if (!SettingsIni) return;
  const IniFile& ini = *SettingsIni;
  FreeDocNF = TFreeDocNF{};
  const auto recNum = static_cast<quint8>(ini.readInteger(kDocNF, kRecNum, 1));
  FreeDocNF.Count = qMin<quint8>(recNum, TFreeDocNF::kLines);
  for (int i = 0; i < FreeDocNF.Count; ++i)
    FreeDocNF.Lines[i] = ini.readString(kDocNF, infoKey(i), DefaultFreeLine(i));
}

void WriteDocNFSection() {
  if (!SettingsIni) return;
  IniFile& ini = *SettingsIni;
  IniFile::Batch batch(ini, kDocNF);
  const int count = qMin<int>(FreeDocNF.Count, TFreeDocNF::kLines);
  ini.writeInteger(kDocNF, kRecNum, count);
  for (int i = 0; i < count; ++i) ini.writeString(kDocNF, infoKey(i), FreeDocNF.Lines[i]);
}
