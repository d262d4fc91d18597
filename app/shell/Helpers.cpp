#include "Helpers.h"

#include "Dialogs.h"
#include "Ui.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

QString MemoToLine(const QPlainTextEdit& memo) {
  constexpr int kMaxRead = 299;
  constexpr int kMaxLine = 249;
  // the memo's text with CR LF line ends, as the line format counts them
  QString text = memo.toPlainText();
  // toPlainText ends lines with a single LF; after this each break counts two characters towards
  // the 299 read below.
  text.replace(u'\n', QStringLiteral("\r\n"));
  text.truncate(kMaxRead);

  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\n') continue;
    if (c == u'\r') {
      // CR comes last when the cut at 299 fell between CR and LF, and that half break adds no "|".
      // A break that is whole at the end of the text does add one.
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

std::optional<quint32> ConvertedInRange(QLineEdit* edit, quint32 max) {
  const auto v = ParseInRange(edit->text(), max);
  if (!Converted(edit, v.has_value())) return std::nullopt;
  return v;
}

std::optional<qint32> ConvertedInt32(QLineEdit* edit) {
  const auto v = LowBits<qint32>(edit->text());
  if (!Converted(edit, v.has_value())) return std::nullopt;
  return v;
}

void ShowAnswerFormatError() {
  ui::error(QStringLiteral("Формат ответа отличается от ожидаемого! Проверьте версию ПО!"));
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
  // A filter index is the position in this list plus one, so reordering kFileFilters changes what
  // the callers' numbers select.
  for (const char* f : kFileFilters) filters << QString::fromUtf8(f);
  return filters.join(QStringLiteral(";;"));
}

bool OpenFileDialog(QFile& file, int filterIndex, bool forWriting) {
  // QFile must be closed before setFileName gives it another name. This also means a cancelled
  // choice leaves the caller's earlier file closed.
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
    // Truncate also empties an old file that the removal above could not delete.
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

