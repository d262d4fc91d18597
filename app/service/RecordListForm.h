// The lists of the fiscal-memory dump analysis: column labels over a
// fixed-pitch list, "&Выйти" and "&Сохранить" (the list saved as text).
#pragma once

#include "Dialogs.h"

class QLabel;
class QListWidget;
class QPushButton;

class RecordListForm : public KktDialog {
  Q_OBJECT
public:
  // columns: the label text laid over the list's columns.
  RecordListForm(const QString& caption, const QString& columns, int width, QWidget* parent = nullptr);

  QLabel* Columns = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* ExitButton = nullptr;  // "&Выйти"
  QPushButton* SaveButton = nullptr;  // "&Сохранить"

  void setLines(const QStringList& lines);
  // The lines shown and the one selected (-1: none).
  QStringList lines() const;
  int currentLine() const;
  // Shown modally with the focus on the list; the modal result.
  int execList();

protected:
  // The shared controls; a form of this shape makes its own after them.
  void build() override;
  // The buttons row, for a form that adds its own buttons before these.
  void addButtonsRow(std::initializer_list<QPushButton*> own);

private:
  QString columns_;
  int width_;
};
