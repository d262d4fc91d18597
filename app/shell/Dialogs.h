// Parts every dialog of the program shares: Enter and Esc keys, buttons with
// modal results, edit boxes with key filters, the radio group of the form
// designer, and the "show again until the numbers convert" loop.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QFont;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Results of a modal dialog; Esc and the window's close box give mrCancel.
enum ModalResult { mrCancel = QDialog::Rejected, mrOk = QDialog::Accepted, mrYes = 6, mrNo = 7 };

// Which characters an edit box accepts from the keyboard.
struct KeyFilter {
  enum Kind { Any, Digits, DigitsBackspace, DigitsAndSigns, Hex };
  Kind kind = Any;
  QString signs;  // for DigitsAndSigns; Backspace is accepted too
  bool accepts(const QString& typed) const;
};

template <class Form>
class FormRef;

class KktDialog : public QDialog {
  Q_OBJECT
public:
  explicit KktDialog(const QString& caption, QWidget* parent = nullptr);
  ~KktDialog() override;

  // Makes the form's controls (its build()) unless they are made already.
  void ensureBuilt();
  void setVisible(bool visible) override;

  // A button that closes the dialog with the given result.
  QPushButton* addButton(const QString& text, int modalResult);
  void setModalResult(QPushButton* button, int modalResult);
  // Enter in this control (an edit box, a check box) moves the focus to next
  // (nullptr: the next control in tab order) and is swallowed.
  void enterMovesFocus(QWidget* control, QWidget* next = nullptr);
  // Key filter of an edit box; characters it does not accept are swallowed,
  // and dropped from text pasted or dragged into it.
  void setKeyFilter(QLineEdit* edit, KeyFilter filter);

protected:
  // What every form class does first in its constructor: global points at
  // this form until the form is destroyed, and the form's object name is its
  // class name without the "T" ("TForm9": "Form9"). Join the class with
  // RegisterForm<TForm9>().
  template <class Form>
  void bindForm(Form*& global, const char* from = __builtin_FILE()) {
    bindGlobal<Form>(global, from);
  }
  template <class Form>
  void bindForm(FormRef<Form>& global, const char* from = __builtin_FILE()) {
    bindGlobal<Form>(global, from);
  }
  // A form whose controls are made by build() calls this last in its
  // constructor: a form created at start-up makes them on its first show or
  // its first use through its global (FormRef), any other at once.
  void buildWhenUsed();
  virtual void build() {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Each opening starts as the first did: on the first control of the tab
  // order (an edit box with its text selected), unless the program put the
  // focus elsewhere since the last closing.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  template <class Form>
  static Form* unbuilt(Form* global) {
    return global;
  }
  template <class Form>
  static Form* unbuilt(const FormRef<Form>& global) {
    return global.unbuilt();
  }
  template <class Form, class Global>
  void bindGlobal(Global& global, const char* from) {
    markSource(from);
    Form* self = static_cast<Form*>(this);
    global = self;
    setObjectName(QString::fromLatin1(Form::staticMetaObject.className()).mid(1));
    unbind_ = [&global, self] {
      if (unbuilt(global) == self) global = nullptr;
    };
  }
  void markSource(const char* from);
  std::function<void()> unbind_;
  bool built_ = false;
  struct EnterTarget {
    QWidget* control;
    QPointer<QWidget> next;
  };
  QList<EnterTarget> enterTargets_;
  QList<QPair<QLineEdit*, KeyFilter>> filters_;
};

// While the forms of the start-up are created, buildWhenUsed leaves their
// controls for later.
void SetBuildingDeferred(bool deferred);

// The global of a form that makes its controls when used (buildWhenUsed):
// it points at the form from its creation to its destruction, and reaching
// the form through it makes the controls first.
template <class Form>
class FormRef {
public:
  FormRef& operator=(Form* form) {
    form_ = form;
    return *this;
  }
  Form* operator->() const { return built(); }
  Form& operator*() const { return *built(); }
  operator Form*() const { return built(); }
  explicit operator bool() const { return form_ != nullptr; }
  // The form as it is, its controls perhaps not made.
  Form* unbuilt() const { return form_; }

private:
  Form* built() const {
    if (form_) form_->ensureBuilt();
    return form_;
  }
  Form* form_ = nullptr;
};

// A password box: shows "*" for every character.
void MakePasswordEdit(QLineEdit* edit);

// The buttons side by side.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

// An edit box with its label (the label's "&" letter focuses the box).
QLineEdit* addLabelledEdit(QGridLayout* grid, int row, const QString& label, int maxLength = 0,
                           QWidget* parent = nullptr);

// Radio group of the form designer: a captioned box of radio buttons laid
// out in columns (filled column by column), one item chosen or none.
class RadioGroup : public QGroupBox {
  Q_OBJECT
public:
  RadioGroup(const QString& caption, const QStringList& items, int columns,
             QWidget* parent = nullptr);
  void setItems(const QStringList& items);
  QStringList items() const { return items_; }
  int itemIndex() const;  // -1: none chosen
  void setItemIndex(int index);
  QString itemText() const;  // empty when none chosen
  // Chooses the item equal to text; false (and no change) when none is.
  bool chooseText(const QString& text);
  QRadioButton* button(int index) const;

signals:
  void itemIndexChanged(int index);

private:
  QStringList items_;
  int columns_;
  QButtonGroup* group_;
  QGridLayout* grid_;
};

// Shows the dialog until convert() succeeds for a result in accepted or the
// dialog ends with any other result; each failed conversion brings
// ShowConvertError first, and the dialog shown again has the focus on the
// box that Converted() named. Returns the dialog's last result.
int ExecUntilConverted(QDialog& dialog, const std::function<bool()>& convert,
                       std::initializer_list<int> accepted = {mrOk});

// ok, passed on; when false, the dialog of edit opens again on edit, its text
// selected.
bool Converted(QLineEdit* edit, bool ok);

// Key rules of the inputs beyond the key filters: a limit on what is typed
// (a longer text set by the program stays whole), and the limit on the
// characters after a decimal separator.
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
// The dialog's title bar without a close box; Esc still closes it.
void HideCloseBox(QDialog* dialog);
// The fixed-pitch font of lists and dumps ("Courier New" or the system's
// fixed-pitch font in its place).
QFont FixedPitchFont();
