// The dialogs of the header and tail texts (TForm28, TForm29, TForm30): a
// memo of limited length below its two buttons, which come first in the tab
// order, so the dialog opens with the focus on its first button.
#pragma once

#include "Dialogs.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class LinesDialog : public KktDialog {
  Q_OBJECT
public:
  struct Look {
    QString caption;
    int helpContext;
    int maxLength;      // characters a user may type (a line break counts two)
    bool wordWrap;
    bool titleButtons;  // the title bar's buttons
    bool cancelFirst;   // "&Отмена" before "&Выполнить"
  };
  LinesDialog(const Look& look, QWidget* parent);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"

  // The settings line shown, each "|" starting a line; and the memo's lines
  // joined by "|" (MemoToLine: a longer text asks whether to cut it).
  void showLine(const QString& line);
  QString line() const;
  // The memo's lines as it shows them: a wrapped line gives several.
  QStringList shownLines() const;

protected:
  // The shared controls; a form of this shape makes its own after them.
  void build() override;

private:
  Look look_;
};
