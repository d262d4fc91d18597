// Padding of list lines into columns.
#pragma once

#include <QString>

// The text followed by count blanks (none when count <= 0).
QString AddBlanks(const QString& text, int count);
// left, blanks, right: width + 1 characters when both fit in width;
// otherwise left and right joined.
QString JoinPadded(const QString& left, const QString& right, int width);
