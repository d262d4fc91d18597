#include "Dumps.h"

#include "Globals.h"
#include "Helpers.h"
#include "IntelHex.h"
#include "Ui.h"

#include <QFile>

namespace {

constexpr int kHexFilter = 4, kBinFilter = 5, kReferenceFilter = 6;

QString FileText(const QString& name) { return QStringLiteral("Файл ") + name; }

// The output of a conversion beside its input: replaced only when the user
// agrees; false (and reported) when it cannot be created.
bool CreateOutput(QFile& out, const QString& name) {
  if (QFile::exists(name)) {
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

}  // namespace

void HEXBIN1Click() {
  if (!OpenFileDialog(WorkFile, kHexFilter, false)) return;
  const QString path = WorkFile.fileName();
  WorkFile.close();
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    ui::warning(FileText(path) + QStringLiteral(" не открыт!"));
    return;
  }
  if (!ReadHexFirstLine(in)) {
    ui::warning(QStringLiteral("Формат файла не соответствует HEX-формату!"));
    return;
  }
  QFile out;
  if (!CreateOutput(out, ConvertedFileName(path, QStringLiteral("BIN")))) return;
  const HexToBinResult r = ConvertHexRecords(in, out);
  const QString line = QString::fromLatin1(r.text);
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
  const bool written = created && ConvertBinToHex(WorkFile, out);
  WorkFile.close();
  if (!created) return;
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
  const qint64 length = qMin(image.size(), reference.size());
  const qint64 matched = MatchingLength(image, reference, length);
  if (matched < length)
    ui::error(QStringLiteral("Сравнение файлов не прошло!\nРазмер совпавшей части - ") +
              QString::number(matched) + QStringLiteral("байт."));
  else
    ui::warning(QStringLiteral("Файлы идентичны!"));
}
