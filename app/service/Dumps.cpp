/*
 * Reads memory dumps from the register into HEX files and converts or compares such files on disk.
 * A dump goes through StartDump(), which opens WorkFile and enters monitor mode, then through
 * UploadBlocks(), and has to end with the file closed and monitor mode left, also when it is
 * refused or interrupted. WorkFile and the Monitor flags are shared with the upload routines,
 * which is how an interruption becomes known here. The conversions and the comparison work on
 * files alone and need no monitor mode.
 */
#include "Dumps.h"

#include "Globals.h"
#include "Helpers.h"
#include "IniFile.h"
#include "IntelHex.h"
#include "Monitor.h"
#include "Ui.h"

#include <QFile>

#include <span>

namespace {

constexpr int kHexFilter = 4, kBinFilter = 5, kReferenceFilter = 6;

QString FileText(const QString& name) { return QStringLiteral("Файл ") + name; }

// The output of a conversion beside its input: replaced only when the user
// agrees; false (and reported) when it cannot be created.
bool CreateOutput(QFile& out, const QString& name) {
  if (QFile::exists(name)) {
    // A refusal returns false without a message, as the user has just made that choice.
    if (!ui::confirm(FileText(name) + QStringLiteral(" существует! Заменить?"))) return false;
    QFile::remove(name);
  }
  out.setFileName(name);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ui::error(FileText(name) + QStringLiteral(" не открыт!"));
    return false;
  }
  return true;
}

void ConversionDone() { ui::warning(QStringLiteral("Преобразование файла завершено!")); }

// One block of a dump: uploaded with a four-digit address, or with the
// eight-digit one.
struct Block {
  QChar letter;
  qint64 address;
  qint64 count;
  bool longForm = false;
};

// What ends a dump after a block: Done alone, or any flag of the exchange
// still set.
enum class Check { Done, AnyFlag };

// Done counts as an interruption under either check. AnyFlag also catches an exchange that stopped
// while an echo or an answer was still awaited.
bool Interrupted(Check check) {
  return Monitor.Done || (check == Check::AnyFlag && (Monitor.WaitEcho || Monitor.WaitAnswer));
}

// Closes the file and leaves monitor mode itself, so a caller that gets false from UploadBlocks()
// must do neither again.
void ReportInterrupt() {
  WorkFile.close();
  ui::error(QStringLiteral("Прерывание чтения дампа!"));
  LeaveMonitorMode();
}

// The blocks one after the other into WorkFile; the last closes it when
// lastCloses. False when a block was interrupted (reported, monitor mode
// left).
bool UploadBlocks(std::span<const Block> blocks, bool lastCloses, Check between, Check last) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    const bool isLast = i + 1 == blocks.size();
    // Blocks before the last keep the file open, so that all of them land in one HEX file.
    const bool close = isLast && lastCloses;
    if (b.longForm)
      ReadDumperLong(b.letter, quint32(b.address), close, int(b.count));
    else
      ReadDumper(b.letter, quint16(b.address), close, quint16(b.count));
    if (Interrupted(isLast ? last : between)) {
      ReportInterrupt();
      return false;
    }
  }
  return true;
}

// The file and monitor mode of a dump; false when either is not had.
bool StartDump() {
  if (!OpenFileDialog(WorkFile, kHexFilter, true)) return false;
  // Entered after the file is chosen, so that a cancelled dialog leaves the register untouched.
  if (!EnterMonitorMode()) {
    WorkFile.close();  // the new file stays, empty
    return false;
  }
  return true;
}

// A dump of blocks whose last closes the file.
void Dump(std::span<const Block> blocks, Check between) {
  // Monitor mode is left here after success; on an interruption ReportInterrupt() has already done
  // it.
  if (UploadBlocks(blocks, true, between, Check::Done)) LeaveMonitorMode();
}

// The key of the firmware version's section.
int VersionKey(const QString& version, const char* key, int def) {
  // A version without a section or key, or a program without settings, gets the default.
  return SettingsIni ? SettingsIni->readInteger(version, QString::fromLatin1(key), def) : def;
}

// The ROMs only some versions have: the dump, or the message.
void ProgrammableRomDump(const Block& block, const char* missing) {
  if (!StartDump()) return;
  // The version can be read in monitor mode alone, so the file already exists when the dump is
  // refused and stays empty. With the default of 0, an unlisted version counts as having no such
  // ROM.
  if (VersionKey(FirmwareVersion(), "SKL", 0) == 0) {
    ui::error(QString::fromUtf8(missing));
    WorkFile.close();
    LeaveMonitorMode();
    return;
  }
  Dump(std::span(&block, 1), Check::Done);
}

constexpr int kDefaultCmosSize = 32768;
constexpr int kOtherCmosSize = 0x6024;
constexpr int kFlashBlocks = 33;
constexpr qint64 k64K = 0x10000;

}  // namespace

// Needs monitor mode, so callers run StartDump() first. The text it returns is also the section
// name that VersionKey() looks up.
QString FirmwareVersion() { return HexPairsToText(ReadMonitorMemory(u'H', 0xFFE0), 8); }

void CMOS1Click() {
  if (!StartDump()) return;
  const QString version = FirmwareVersion();
  // A version beginning with 5. or 6. takes its size from the settings, or 32768 when none is
  // given. Any other gets the fixed 0x6024, which is 24612.
  const bool sized = version.size() >= 2 && (version[0] == u'5' || version[0] == u'6') && version[1] == u'.';
  const int size = sized ? VersionKey(version, "CMOS", kDefaultCmosSize) : kOtherCmosSize;
  const Block block{u'C', 0, quint16(size)};
  Dump(std::span(&block, 1), Check::Done);
}

void FLASH1Click() {
  if (!StartDump()) return;
  // A text read from the start of the C memory decides between the short and the long dump.
  const bool family = HexPairsToText(ReadMonitorMemory(u'C', 0), 8).contains(QStringLiteral("ТОРВ"));
  if (!family) {
    // Each letter's 64K is read in two halves: a count of 0x10000 would become 0 in the 16-bit
    // short form.
    const Block blocks[] = {{u'F', 0, 0x8000}, {u'F', 0x8000, 0x8000}, {u'a', 0, 0x8000}, {u'a', 0x8000, 0x8000}};
    Dump(blocks, Check::AnyFlag);
    return;
  }
  std::vector<Block> blocks;
  // The last of the 33 blocks starts at 0x200000, beyond a four-digit address, hence the long
  // form. Together they cover 2162688 bytes.
  for (int i = 0; i < kFlashBlocks; ++i) blocks.push_back({u'F', i * k64K, k64K, true});
  // The file is kept open by the upload and closed below, after the message. On false it is
  // already closed and monitor mode left.
  if (!UploadBlocks(blocks, false, Check::AnyFlag, Check::AnyFlag)) return;
  ui::warning(QStringLiteral("Данные записаны в файл!"));
  WorkFile.close();
  LeaveMonitorMode();
}

// 4096 units from address 0, provided the version's SKL key is not 0; N56Click() depends on the
// same key.
void N55Click() { ProgrammableRomDump({u'G', 0, 0x1000}, "Данная версия не имеет программируемый ФН!"); }

void N56Click() { ProgrammableRomDump({u'K', 0, 0x2000}, "Данная версия не имеет программируемой СКЛ!"); }

void N931Click() {
  if (!StartDump()) return;
  // Two memories of 64K each, one after the other in the same file, halved for the short form.
  const Block blocks[] = {{u'L', 0, 0x8000}, {u'L', 0x8000, 0x8000}, {u'H', 0, 0x8000}, {u'H', 0x8000, 0x8000}};
  Dump(blocks, Check::AnyFlag);
}

void HEXBIN1Click() {
  if (!OpenFileDialog(WorkFile, kHexFilter, false)) return;
  const QString path = WorkFile.fileName();
  // WorkFile serves just to choose the name; the reading is done through a separate local file.
  WorkFile.close();
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    ui::warning(FileText(path) + QStringLiteral(" не открыт!"));
    return;
  }
  // Checked before the output is created, so that a file in another format cannot cause an
  // existing BIN to be replaced.
  if (!ReadHexFirstLine(in)) {
    ui::warning(QStringLiteral("Формат файла не соответствует HEX-формату!"));
    return;
  }
  QFile out;
  if (!CreateOutput(out, ConvertedFileName(path, QStringLiteral("BIN")))) return;
  const HexToBinResult r = ConvertHexRecords(in, out);
  const QString line = QString::fromLatin1(r.text);
  // The converter stops at the first bad record and gives its number and text, which the two
  // messages below quote.
  const QString number = QStringLiteral("строки №") + QString::number(r.line);
  switch (r.outcome) {
    case HexToBinResult::Done:
      ConversionDone();
      break;
    case HexToBinResult::BadChecksum:
      ui::error(QStringLiteral("Контрольная сумма ") + number + u'\n' + line +
                QStringLiteral("\n не корректна! (") + QString::fromLatin1(Hex2(r.checksum)) + u')');
      break;
    case HexToBinResult::BadLine:
      ui::error(QStringLiteral("Формат ") + number + u'\n' + line +
                QStringLiteral("\n не соответствует HEX-формату!"));
      break;
    case HexToBinResult::WriteFailed:
      ui::error(QStringLiteral("Сбой при записи в файл!"));
      break;
  }
}

void BINHEX1Click() {
  if (!OpenFileDialog(WorkFile, kBinFilter, false)) return;
  QFile out;
  const bool created = CreateOutput(out, ConvertedFileName(WorkFile.fileName(), QStringLiteral("HEX")));
  // WorkFile is the input itself here, so it stays open until the conversion is over. When no
  // output was created, the conversion is skipped and the function ends after closing it.
  const bool written = created && ConvertBinToHex(WorkFile, out);
  WorkFile.close();
  if (!created) return;
  // Closed before the message, so the finished file is on disk when the user reads it.
  out.close();
  if (!written) {
    ui::error(QStringLiteral("Сбой при записи в файл!"));
    return;
  }
  ConversionDone();
}

void N93Click() {
  ui::warning(QStringLiteral("Выберите двоичный файл для сравнения."));
  QFile image, reference;
  if (!OpenFileDialog(image, kBinFilter, false)) return;
  ui::warning(QStringLiteral("Выберите двоичный файл эталона."));
  if (!OpenFileDialog(reference, kReferenceFilter, false)) return;
  if (image.size() != reference.size() &&
      !ui::confirm(QStringLiteral("Размер файлов не совпадает! Продолжить сравнение?")))
    return;
  // With unequal sizes just the common part is compared: for 100 and 80 bytes the first 80. The
  // result is the length of the matching beginning, so 50 means that the difference starts at
  // offset 50.
  const qint64 length = qMin(image.size(), reference.size());
  const qint64 matched = MatchingLength(image, reference, length);
  if (matched < length)
    ui::error(QStringLiteral("Сравнение файлов не прошло!\nРазмер совпавшей части - ") +
              QString::number(matched) + QStringLiteral("байт."));
  else
    ui::warning(QStringLiteral("Файлы идентичны!"));
}
