#include "CardSlip.h"

#include "Connection.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Protocol.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>

bool SlipPending = false;
quint16 SlipReceiptNo = 0;

namespace {

bool g_started = false;
std::unique_ptr<QTemporaryDir> g_dir;

constexpr int kSumWidth = 14;
constexpr qint32 kCodeAfterSlip = 29;

// The separator of the locale's short time format; ":" when it has none.
QChar timeSeparator() {
  // Letters, blanks and the quotes around literal text are passed over, so "HH:mm" gives ":" and
  // "h.mm" gives ".".
  for (QChar c : QLocale().timeFormat(QLocale::ShortFormat))
    if (!c.isLetter() && !c.isSpace() && c != u'\'') return c;
  return u':';
}

void reportFileError(const QFile& file) {
  ui::error(QStringLiteral("Файл ") + QDir::toNativeSeparators(file.fileName()) +
            QStringLiteral(": ") + file.errorString());
}

// The slip file of this run, made on first use in a folder of its own.
QString slipPath() {
  if (!g_dir) {
    g_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kktserv-XXXXXX"));
    if (!g_dir->isValid()) {
      ui::error(QStringLiteral("Не создана папка для подтверждения оплаты картой: ") +
                g_dir->errorString());
      // Letting go of the invalid folder keeps CardSlipFileName empty and lets the next opening
      // try again.
      g_dir.reset();
      return {};
    }
  }
  return g_dir->filePath(QStringLiteral("tmp.slp"));
}

// Writes the bytes to the slip file (a new file, or appended to the one the
// opening made); false after an error, which is reported. opened: whether
// the file could be opened at all.
bool writeSlip(const QString& path, QIODevice::OpenMode mode, const QByteArray& bytes,
               bool* opened = nullptr) {
  QFile file(path);
  // An append needs the file that already holds the heading; with ExistingOnly a vanished file is
  // an error instead of a new file without its beginning.
  if (mode & QIODevice::Append) mode |= QIODevice::ExistingOnly;
  const bool open =
      file.open(mode | QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (opened) *opened = open;
  if (!open || file.write(bytes) != bytes.size() || !file.flush()) {
    reportFileError(file);
    return false;
  }
  // Closing can fail too, so the error state is checked once more before the bytes count as
  // written.
  file.close();
  if (file.error() != QFileDevice::NoError) {
    reportFileError(file);
    return false;
  }
  return true;
}

}  // namespace

// With width 40 a text of 8 characters gets (40 - 8) / 2 = 16 blanks plus the leading one; a text
// longer than the width gets the leading blank alone.
QString CenterSlipLine(const QString& text, int width) {
  const qsizetype pad = (width - text.size()) / 2;
  return u' ' + QString(qMax<qsizetype>(0, pad), u' ') + text;
}

// "Карта:" (6) and "MasterCard" (10) leave 40 - 16 = 24 blanks between them. When both together
// exceed the width they touch and the line runs longer; nothing is cut.
QString JustifySlipLine(const QString& label, const QString& value, int width) {
  const qsizetype pad = width - label.size() - value.size();
  return u' ' + label + QString(qMax<qsizetype>(0, pad), u' ') + value;
}

QString ZeroPad5(int number) { return QString::number(number).rightJustified(5, u'0'); }

QByteArray StrToOem(const QString& text) {
  QStringEncoder oem("IBM 866");
  return oem.encode(text);
}

// "101;T7;A|B" gives "101", "T7" and "AB", and the other four fields stay empty.
std::array<QString, 7> CardFields(const QString& additTender) {
  std::array<QString, 7> fields;
  size_t current = 0;
  for (QChar c : additTender) {
    if (c.unicode() < 0x20 || c == u'|') continue;
    if (c == u';') {
      if (++current == fields.size()) break;
      continue;
    }
    fields[current] += c;
  }
  return fields;
}

// "25" becomes "25.00". The cut applies only to sums without a point, and up to eleven characters
// keep the full ending.
QString SlipSum(const QString& tenderSum) {
  return tenderSum.contains(u'.') ? tenderSum : (tenderSum + QStringLiteral(".00")).left(kSumWidth);
}

QStringList SlipHeadingLines(int receiptNo, const QDate& date, const QTime& time) {
  const QString clock = time.toString(QStringLiteral("hh")) + timeSeparator() +
                        time.toString(QStringLiteral("mm"));
  return {
      CenterSlipLine(QStringLiteral("* НАЧАЛО ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *")),
      JustifySlipLine(date.toString(QStringLiteral("dd.MM.yyyy")), clock),
      CenterSlipLine(QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЛАТЫ КАРТОЙ")),
      CenterSlipLine(QStringLiteral("К ЧЕКУ: ") + ZeroPad5(receiptNo)),
  };
}

// The card line shows cardName, not f[3]; the other fields of the memo appear under their own
// labels.
QStringList SlipBlockLines(const std::array<QString, 7>& f, const QString& cardName,
                           const QString& tenderSum) {
  return {
      JustifySlipLine(QStringLiteral("Номер Операции:"), f[0]),
      JustifySlipLine(QStringLiteral("Терминал:"), f[1]),
      JustifySlipLine(QStringLiteral("Пункт обслуживания:"), f[2]),
      JustifySlipLine(QStringLiteral("Карта:"), cardName),
      JustifySlipLine(QStringLiteral("Номер:"), f[4]),
      JustifySlipLine(QStringLiteral("Клиент:"), f[5]),
      JustifySlipLine(QStringLiteral("СУММА ( РУБ ):"), tenderSum),
      QString(),
      QString(),
      CenterSlipLine(QStringLiteral("________")),
      CenterSlipLine(QStringLiteral("ОДОБРЕНО")),
      JustifySlipLine(QStringLiteral("Код авторизации:"), f[6]),
      CenterSlipLine(QStringLiteral("ВВЕДЕН ПИН-КОД")),
      QString(),
  };
}

QStringList SlipEndingLines() {
  return {
      QString(),
      QString(),
      CenterSlipLine(QStringLiteral("---------------")),
      CenterSlipLine(QStringLiteral("подпись кассира")),
      CenterSlipLine(QStringLiteral("* КОНЕЦ ДОКУМЕНТА ПРОИЗВОЛЬНОГО ВИДА *")),
  };
}

QByteArray SlipBytes(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += StrToOem(l) + "\r\n";
  return bytes;
}

QByteArray SlipTail() { return QByteArray("\x0A\x0A\x0A\x0A\x1B\x69\x1B\x1B", 8); }

bool SlipStarted() { return g_started; }

QString CardSlipFileName() { return g_dir ? g_dir->filePath(QStringLiteral("tmp.slp")) : QString(); }

void BeginCardSlip() {
  SlipPending = false;
  g_started = false;
  const QString path = slipPath();
  if (path.isEmpty()) return;
  SlipReceiptNo = drv::GetFldWord(ans::StartReceiptPlus::receiptInShift);
  const QTime time = QTime::currentTime();
  const QDate date = QDate::currentDate();
  g_started = writeSlip(path, QIODevice::Truncate, SlipBytes(SlipHeadingLines(SlipReceiptNo, date, time)));
}

void AddCardSlipPayment() {
  if (!g_started) {
    ui::error(QStringLiteral("Подтверждение оплаты картой не начато: чек не был открыт с "
                             "номером документа."));
    return;
  }
  // Set ahead of the write, so the slip stays due for printing even when this block could not be
  // added.
  SlipPending = true;
  const std::array<QString, 7> fields = CardFields(UseInfo.AdditTender);
  const QString sum = SlipSum(UseInfo.TenderSum);
  // the sum with ".00" is stored once the file took the block
  bool opened = false;
  // writeSlip reports its own errors. The sum is stored whenever the file could be opened, even if
  // writing then failed.
  writeSlip(CardSlipFileName(), QIODevice::Append,
            SlipBytes(SlipBlockLines(fields, UseInfo.CardName, sum)), &opened);
  if (opened) UseInfo.TenderSum = sum;
}

void PrintCardSlip() {
  if (!g_started) return;
  // printed once, whatever happens below
  DropCardSlip();
  const QString path = CardSlipFileName();
  if (!writeSlip(path, QIODevice::Append, SlipBytes(SlipEndingLines()) + SlipTail())) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    reportFileError(file);
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    reportFileError(file);
    return;
  }
  file.close();
  // A slip of several blocks prints longer than the normal answer time: the
  // cut waits for its end, and a slip or cut that fails is reported.
  {
    const ScopedTimeouts longPair(RXmax, TXmax);
    const int rc =
        drv::call(::FreeDoc, static_cast<const void*>(bytes.constData()), qint32(bytes.size()));
    if (rc != 0) {
      CheckDllResult();
      return;
    }
  }
  if (drv::GRunCommand(kCodeAfterSlip, QByteArray()) != 0) CheckDllResult();
}

void DropCardSlip() {
  SlipPending = false;
  g_started = false;
}

void ResetCardSlip() {
  DropCardSlip();
  SlipReceiptNo = 0;
  g_dir.reset();
}
