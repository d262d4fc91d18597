// TForm116: the text list window with "Сохранить"; each caller sets its
// caption and fills ListBox1.
#pragma once

#include "Dialogs.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class TForm116 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm116(QWidget* parent = nullptr);

  QListWidget* ListBox1 = nullptr;  // one entry per line, fixed pitch, single selection
  QPushButton* Button1 = nullptr;   // "Выйти"
  QPushButton* Button2 = nullptr;   // "Сохранить"

  // Caption and lines in one go, for the callers.
  void setList(const QString& caption, const QStringList& lines);
  QStringList lines() const;
  // Writes the lines to the file, each ended by CR LF, in UTF-8; an existing
  // file is replaced only when the whole text was written. False, with the
  // error shown, when the file could not be written.
  bool saveToFile(const QString& fileName) const;

protected:
  void build() override;

private:
  void Button2Click();
};

extern FormRef<TForm116> Form116;
