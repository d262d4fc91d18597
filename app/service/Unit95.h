// TForm95: the command-block editor ("Блок команд"): the text of a command
// file, its binary and symbolic views, the check characters of a frame and
// saving.
#pragma once

#include "CentredDialog.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TForm95 : public CentredDialog {
  Q_OBJECT
public:
  explicit TForm95(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;  // "&Сохранить"
  QPushButton* Button2 = nullptr;  // "&Двоичный"
  QPushButton* Button3 = nullptr;  // "&Выйти", modal result 1
  QPushButton* Button4 = nullptr;  // "С&имвольный"
  QPushButton* Button5 = nullptr;  // "&Сохранить как..."

  bool Changed = false;

  // The file the editor saves to, and whether it could be read (when not,
  // saving over it asks first).
  void setFile(const QString& fileName, bool loaded);
  QString fileName() const { return fileName_; }
  // The memo's lines (an empty last line is none, as a file's last CR LF).
  QStringList lines() const;
  void setLines(const QStringList& lines);
  // A command file opened: its name, whether it could be read, and its
  // lines, shown unchanged.
  void showFile(const QString& fileName, bool loaded, const QStringList& lines);

  // "Данные изменялись! Сохранить файл?" when Changed; Yes saves.
  void AskSaveCommandBlock();
  // Appends the check characters of the selected frame after the selection.
  void AppendBlockChecksum();

  void Button1Click();  // save and close
  void Button2Click();  // binary view
  void Button4Click();  // symbolic view
  void Button5Click();  // save as, and close

public slots:
  void reject() override;  // Esc: the question first

protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Writes the lines (CR LF after each) to the file; false, reported, when
  // it failed, or when the file is the one that could not be read and the
  // user would not write over it.
  bool save(const QString& fileName, bool askOverUnread = true);
  void convertLines(QString (*convert)(const QString&, bool));

  QString fileName_;
  bool loaded_ = true;
};

extern FormRef<TForm95> Form95;
