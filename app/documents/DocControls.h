// Key rules of the document dialogs' inputs that the shared dialog parts do
// not have: a limit on what is typed (a longer text set by the program stays
// whole), and the limit on the characters after a decimal separator.
#pragma once

#include <QObject>
#include <QString>
#include <initializer_list>

class KktDialog;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// At most maxLength characters can be typed into the box; a line break of a
// memo counts two (CR LF). The program may set a longer text.
void LimitTyping(QLineEdit* edit, int maxLength);
void LimitTyping(QPlainTextEdit* memo, int maxLength);

// True when the text holds one of the separators and more than two
// characters follow the first of them.
bool FractionFull(const QString& text, const QString& separators);

// Once FractionFull: every typed character but Backspace is swallowed, or,
// with digitsOnly, every digit.
void LimitFraction(QLineEdit* edit, const QString& separators, bool digitsOnly);

// A labelled edit box (addLabelledEdit) whose typing is limited; typed 0: no limit.
QLineEdit* addTypedEdit(QGridLayout* grid, int row, const QString& label, int typed,
                        QWidget* parent);
// A memo whose typing is limited; typed 0: no limit.
QPlainTextEdit* newMemo(int typed, QWidget* parent);
// The tab order of the controls, first to last.
void ChainTabOrder(std::initializer_list<QWidget*> controls);
// "&Выполнить" (OK) and "&Отмена" (Cancel) side by side.
QHBoxLayout* addRunCancel(KktDialog* dialog, QPushButton*& run, QPushButton*& cancel);
