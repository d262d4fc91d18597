// Small routines many dialogs share: multi-line texts kept as one settings
// line, the conversion warning, the file chooser that opens a file for an
// operation, and padding of list lines.
#pragma once

#include "Numbers.h"  // the number and money texts, once declared here
#include "TextPad.h"  // padding of list lines

#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

class QFile;
class QLineEdit;
class QPlainTextEdit;

// The memo's lines joined with "|" (at most 249 characters; a longer text
// asks whether to cut it, No gives an empty text).
QString MemoToLine(const QPlainTextEdit& memo);
// Fills the memo with the line, each "|" starting a new line.
void LineToMemo(QPlainTextEdit& memo, const QString& line);

// "Не прошло преобразование введенных цифр. Проверьте ввод!"
void ShowConvertError();

// The edit box's whole number 0..max (ParseInRange); nullopt when it does
// not convert, the box then having the focus when its dialog is shown again
// (Converted).
std::optional<quint32> ConvertedInRange(QLineEdit* edit, quint32 max);
// The edit box's number into a byte or word field; false, and the field
// unchanged, when it does not convert or does not fit.
template <class T>
bool StoreInRange(QLineEdit* edit, T& field) {
  const auto v = ConvertedInRange(edit, std::numeric_limits<T>::max());
  if (v) field = static_cast<T>(*v);
  return v.has_value();
}
// The edit box's decimal integer of 32 bits (LowBits, blanks around it
// allowed); nullopt when it does not convert, the box then having the focus
// when its dialog is shown again.
std::optional<qint32> ConvertedInt32(QLineEdit* edit);
// That number kept by its low bits in the field (300 gives 44 in a byte);
// false, and the field unchanged, when it does not convert.
template <class T>
bool StoreLowBits(QLineEdit* edit, T& field) {
  const auto v = ConvertedInt32(edit);
  if (v) field = static_cast<T>(*v);
  return v.has_value();
}
// The error box for an answer whose fields are not what the command gives.
void ShowAnswerFormatError();

// The file chooser filters, one for each filter index 1 to 7, joined by ";;".
QString OpenFileDialogFilter();
// Lets the user choose a file with the given filter (1 to 7) and opens it:
// read-only, or for writing after deleting an existing file the user agreed
// to replace. False, with nothing left open, when cancelled or failed.
bool OpenFileDialog(QFile& file, int filterIndex, bool forWriting);

