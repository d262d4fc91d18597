// TForm94: the command block's comment and loop-counter window, one per loop
// level; modal for comments, without modality for the counters.
#pragma once

#include "Dialogs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm94 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm94(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Image1 = nullptr;        // the modal form's picture
  QLabel* Image2 = nullptr;        // the counter's picture
  QLabel* Image3 = nullptr;        // never shown
  QPushButton* Button1 = nullptr;  // "&OK"

  // Where the window of level 0 stands (by its owner, the main window).
  QPoint designedPlace() const;
  // text behind three blanks: modal with "&OK" (a comment), or shown without
  // modality and without taking the focus (a loop counter).
  void showComment(const QString& text, bool modal);

protected:
  void build() override;
  void keyPressEvent(QKeyEvent* event) override;  // any key closes it
};

extern FormRef<TForm94> Form94;
