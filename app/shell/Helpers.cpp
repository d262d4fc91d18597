#include "Helpers.h"

#include "Ui.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>

#include <charconv>
#include <limits>

std::optional<qint64> ParseDecimal(const QString& text) {
  QByteArray s = text.toLatin1();  // anything beyond Latin-1 becomes '?' and fails
  if (s.startsWith('+') && s.size() > 1 && s[1] != '-') s.remove(0, 1);
  qint64 v = 0;
  const auto [end, ec] = std::from_chars(s.constData(), s.constData() + s.size(), v);
  if (s.isEmpty() || ec != std::errc() || end != s.constData() + s.size()) return std::nullopt;
  return v;
}

qint32 StrToKopecks(const QString& text) {
  qsizetype sep = text.indexOf(u'.');
  const qsizetype comma = text.indexOf(u',');
  if (sep < 0 || (comma >= 0 && comma < sep)) sep = comma;

  QString whole = sep < 0 ? text : text.left(sep);
  if (whole.size() >= 2 && whole.startsWith(u"--")) whole.remove(0, 2);
  bool negative = false;
  if (whole.size() >= 2 && whole.startsWith(u'-')) {
    whole.remove(0, 1);
    negative = true;
  }
  std::optional<qint64> units = whole.isEmpty() ? std::optional<qint64>(0) : ParseDecimal(whole);

  QString fraction = sep < 0 ? QString() : text.mid(sep + 1);
  if (fraction.size() > 2) return kBadKopecks;
  if (fraction.size() == 1) fraction += u'0';
  if (fraction.isEmpty()) fraction = QStringLiteral("0");
  // the hundredths are digits only: "1.-5" does not convert
  const bool digits = std::all_of(fraction.begin(), fraction.end(),
                                  [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (!units || !digits) return kBadKopecks;

  constexpr qint64 limit = std::numeric_limits<qint32>::max();
  // "----5" leaves a signed integer part
  if (qAbs(*units) > limit / 100) return kBadKopecks;
  const qint64 value = *units * 100 + fraction.toInt();
  if (qAbs(value) > limit) return kBadKopecks;
  return static_cast<qint32>(negative ? -value : value);
}

QString KopecksToStr(qint32 value) {
  const qint64 a = qAbs(static_cast<qint64>(value));
  return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
         QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString MemoToLine(const QPlainTextEdit& memo) {
  constexpr int kMaxRead = 299;
  constexpr int kMaxLine = 249;
  // the memo's text with CR LF line ends, as the line format counts them
  QString text = memo.toPlainText();
  text.replace(u'\n', QStringLiteral("\r\n"));
  text.truncate(kMaxRead);

  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\n') continue;
    if (c == u'\r') {
      if (i == text.size() - 1) break;
      line += u'|';
    } else {
      line += c;
    }
    if (line.size() == kMaxLine) {
      const auto answer = ui::message(
          QMessageBox::Warning,
          QStringLiteral("Длина строки превышает максимальную длину (250). Укоротить строку?"),
          QMessageBox::Yes | QMessageBox::No);
      if (answer != QMessageBox::Yes) line.clear();
      break;
    }
  }
  return line;
}

void LineToMemo(QPlainTextEdit& memo, const QString& line) {
  QString text = line;
  text.replace(u'|', u'\n');
  memo.clear();
  memo.setPlainText(text);
}

void ShowConvertError() {
  ui::warning(QStringLiteral("Не прошло преобразование введенных цифр. Проверьте ввод!"));
}

namespace {

// By filter index 1 to 7. Each description names its mask in parentheses,
// which is where the chooser takes the mask from.
const char* const kFileFilters[] = {
    "Файл команд(*.CMD)",        "Дамп памяти (*.DMP)",    "Текстовый файл (*.TXT)",
    "Файлы  hex-формата (*.HEX)", "Двоичные дампы ( *.BIN)", "Файлы эталонов (*.ETL)",
    "Все файлы (*.*)",
};

}  // namespace

QString OpenFileDialogFilter() {
  QStringList filters;
  for (const char* f : kFileFilters) filters << QString::fromUtf8(f);
  return filters.join(QStringLiteral(";;"));
}

bool OpenFileDialog(QFile& file, int filterIndex, bool forWriting) {
  file.close();
  const QString name = ui::chooseFile(OpenFileDialogFilter(), filterIndex);
  if (name.isEmpty()) return false;
  file.setFileName(name);
  const QString quoted = QStringLiteral("Файл ") + name;
  QIODevice::OpenMode mode = QIODevice::ReadOnly;
  if (forWriting) {
    if (QFile::exists(name)) {
      if (!ui::confirm(quoted + QStringLiteral(" существует! Заменить?"))) return false;
      QFile::remove(name);
    }
    mode = QIODevice::WriteOnly | QIODevice::Truncate;
  } else if (!QFile::exists(name)) {
    ui::error(quoted + QStringLiteral(" не найден!"));
    return false;
  }
  if (!file.open(mode)) {
    ui::error(quoted + QStringLiteral(" не открыт!"));
    return false;
  }
  return true;
}

QString AddBlanks(const QString& text, int count) {
  return count > 0 ? text + QString(count, u' ') : text;
}

QString JoinPadded(const QString& left, const QString& right, int width) {
  const qsizetype len = left.size() + right.size();
  if (width > 0 && len <= width) return left + QString(width - len + 1, u' ') + right;
  return left + right;
}
