// The one road of every message box, file chooser and modal dialog. A test
// installs an Interaction to answer questions, name files and fill dialogs.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

namespace ui {

struct Message {
  QMessageBox::Icon icon;
  QString text;
  QMessageBox::StandardButtons buttons;
  // The button Enter presses and the one Esc or the close box gives;
  // NoButton: the box's own choice.
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

class Interaction {
public:
  virtual ~Interaction() = default;
  virtual QMessageBox::StandardButton message(const Message& m) = 0;
  // Empty text: the chooser was cancelled.
  virtual QString chooseFile(const QString& filter, int filterIndex) = 0;
  // Runs a modal dialog; returns its result code.
  virtual int exec(QDialog& dialog) = 0;
};

// nullptr restores the real windows.
void setInteraction(Interaction* interaction);
Interaction* interaction();

QMessageBox::StandardButton message(
    QMessageBox::Icon icon, const QString& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton message(const Message& m);
// The box message() shows: titled by its kind ("Ошибка", "Предупреждение",
// "Подтверждение", "Информация"), the All button reading "&Все"; lines
// "label\tvalue" of the text stand in a table, label and value in columns.
std::unique_ptr<QMessageBox> makeMessageBox(const Message& m, QWidget* parent = nullptr);
inline void error(const QString& text) { message(QMessageBox::Critical, text); }
inline void warning(const QString& text) { message(QMessageBox::Warning, text); }
inline bool confirm(const QString& text) {
  return message(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}
// A question to which only a press of "Нет" goes on: Enter presses "Да",
// Esc and the close box answer "Да" too.
inline bool onlyNoGoesOn(const QString& text) {
  return message({QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                  QMessageBox::Yes}) == QMessageBox::No;
}

// Open-file chooser of the main window: filters separated by ";;", the given
// one (1-based) chosen; accepts names that do not exist.
QString chooseFile(const QString& filter, int filterIndex);
// The chooser chooseFile() shows, with its filters and the given one chosen.
void setUpFileChooser(QFileDialog& dialog, const QString& filter, int filterIndex);

int exec(QDialog& dialog);

// Sends the requests waiting for the window system (a cursor, a window
// hidden) without running the event loop; with waitForServer, returns once
// the server has carried them out.
void flushWindowSystem(bool waitForServer = false);

}  // namespace ui
