// What the list dialog's buttons do in each mode: the list lines of the
// data, and adding, changing and deleting an entry through the mode's
// editor, the data and the list changed together.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QListWidget;

// The list lines of the mode's data, one per entry in its order.
QStringList ListLines(quint8 mode);
void AddListEntry(QListWidget& list, quint8 mode);
void ChangeListEntry(QListWidget& list, quint8 mode, int entry);
void DeleteListEntry(QListWidget& list, quint8 mode, int entry);

// The editor of the current mode (TForm33 in mode 1, TForm11 in mode 6) into
// entry index; false, after the conversion warning, when a number of TForm33
// does not convert (the values before it are stored, the rest in any case).
bool StoreFieldEditor(int index);

// "Отдел №" + the department number of record index + "  : " + its goods.
QString DeptGoodsLine(int index);
// "Составляющая " + the component number + " : " + its sum.
QString ComponentLine(int index);
