// The EKLZ and journal request dialogs share two shapes: an interval (a
// title above "&Начало" and "&Конец", room below for what each adds) and
// one number under a label; both close with "&Применить" or "&Выйти".
#pragma once

#include "Dialogs.h"

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class IntervalDialog : public KktDialog {
  Q_OBJECT
public:
  // maxLength: what each of the two boxes takes.
  IntervalDialog(const QString& caption, int maxLength, QWidget* parent);

  QLabel* Label1 = nullptr;        // the title above the two boxes
  QLineEdit* Edit3 = nullptr;      // "&Начало"
  QLineEdit* Edit4 = nullptr;      // "&Конец"
  QPushButton* Button1 = nullptr;  // "&Применить"
  QPushButton* Button2 = nullptr;  // "&Выйти"

  // title above first and last, shown until "&Применить" with convert taking
  // both texts (its flag: the first), and then convertMore what the dialog
  // adds, or another close; a text it refuses has the focus when the dialog
  // is shown again. True on "&Применить".
  bool askInterval(const QString& title, const QString& first, const QString& last,
                   const std::function<bool(const QString&, bool)>& convert,
                   const std::function<bool()>& convertMore = {});

protected:
  // The shared controls; a form of this shape makes its own after them.
  void build() override;
  // Row 3 of the grid is free for the dialog's own control; the buttons follow.
  QGridLayout* grid = nullptr;

private:
  int maxLength_;
};

class NumberDialog : public KktDialog {
  Q_OBJECT
public:
  NumberDialog(const QString& label, const KeyFilter& keys, QWidget* parent);

  QLabel* Label3 = nullptr;
  QLineEdit* Edit3 = nullptr;      // at most 10 characters; keeps its text from one use to the next
  QPushButton* Button1 = nullptr;  // "&Применить"
  QPushButton* Button2 = nullptr;  // "&Выйти"

  // label above the number as last typed, shown until "&Применить" with
  // convert taking the text or another close; true on "&Применить".
  bool askNumber(const QString& label, const std::function<bool(const QString&)>& convert);
  // The same under the label the dialog has.
  bool askNumber(const std::function<bool(const QString&)>& convert);

protected:
  // The shared controls; a form of this shape makes its own after them.
  void build() override;

private:
  QString label_;
  KeyFilter keys_;
};
