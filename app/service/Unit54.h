// TForm54: the memory viewer: a memory image as a hexadecimal dump, or the
// fields of the control memory listed by name with their values, level by
// level of nested records.
#pragma once

#include "Dialogs.h"

#include "MemoryFields.h"

class QListWidget;
class QPushButton;

class TForm54 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm54(QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;  // fixed pitch; Enter and a double-click open a field
  QPushButton* Button1 = nullptr;  // "&Дамп" (7), or "&Образ" (6 control memory, 1 fiscal memory)
  QPushButton* Button2 = nullptr;  // "&Выйти"
  QPushButton* Button3 = nullptr;  // "&Сохранить"

  // Caption and modal result of Button1; FormShow builds the view it selects.
  void setButton1(const QString& caption, int modalResult);
  int button1Result() const { return button1Result_; }
  // The bytes the hex view shows.
  void setHexSource(memimg::MemoryView bytes) { hex_ = bytes; }

  // Builds the view that Button1's modal result selects; run before the
  // form is shown.
  void FormShow();
  // FormShow, then shown modally with the focus on the list; the modal result.
  int execView();
  // The structured view: the caption and the lines of a record, the first
  // selected; and the line selected (-1: none).
  void showRecord(const QString& caption, const QStringList& lines);
  int currentEntry() const;

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showHexView();
  void setListFontSize(int points);
  int button1Result_ = mrNo;
  memimg::MemoryView hex_;
};

extern FormRef<TForm54> Form54;
