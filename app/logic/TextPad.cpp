/*
 * Pads texts with blanks, after one text or between two.
 */
#include "TextPad.h"

QString AddBlanks(const QString& text, int count) {
  return count > 0 ? text + QString(count, u' ') : text;
}

QString JoinPadded(const QString& left, const QString& right, int width) {
  const qsizetype len = left.size() + right.size();
  // The result is width + 1 long, so at least one blank parts the two.
  if (width > 0 && len <= width) return left + QString(width - len + 1, u' ') + right;
  return left + right;
}
