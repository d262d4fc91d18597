// Answers the program's questions, file choosers and dialogs from a script
// set by the test, and records every message shown.
#pragma once

#include "Ui.h"

#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

class ScriptedUi : public ui::Interaction {
public:
  using DialogScript = std::function<int(QDialog&)>;

  ScriptedUi() { ui::setInteraction(this); }
  ~ScriptedUi() override { ui::setInteraction(nullptr); }

  // The next message box returns this button.
  ScriptedUi& answer(QMessageBox::StandardButton b) {
    answers_.push_back({b, kNoKey});
    return *this;
  }
  // The next message box is the real one, shown, and gets this key
  // (Qt::Key_Return, Qt::Key_Escape; kCloseBox: its close box instead).
  static constexpr int kCloseBox = 0;
  ScriptedUi& pressKey(int key) {
    answers_.push_back({QMessageBox::NoButton, key});
    return *this;
  }
  // The next file chooser returns this name ("" = cancelled).
  ScriptedUi& file(const QString& name) {
    files_.push_back(name);
    return *this;
  }
  // The next modal dialog is handed to this function instead of being shown;
  // its return value is the dialog's result.
  ScriptedUi& dialog(DialogScript f) {
    dialogs_.push_back(std::move(f));
    return *this;
  }

  // A script that shows the dialog for real and types keys into whatever
  // has its focus at each key ("\r" Enter, "\t" Tab); a dialog still open
  // after the last key is closed with Esc.
  static DialogScript typing(const QString& keys) {
    return [keys](QDialog& d) {
      QTimer::singleShot(0, &d, [&d, keys] {
        for (const QChar c : keys) {
          if (!d.isVisible()) return;
          QWidget* w = d.focusWidget() ? d.focusWidget() : &d;
          if (c == u'\r')
            QTest::keyClick(w, Qt::Key_Return);
          else if (c == u'\t')
            QTest::keyClick(w, Qt::Key_Tab);
          else
            QTest::keyClicks(w, QString(c));
        }
        if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
      });
      return d.exec();
    };
  }

  // A script that shows the dialog for real, hands it to look once it is up,
  // and closes it (the result of a cancel).
  static DialogScript looking(std::function<void(QDialog&)> look) {
    return [look = std::move(look)](QDialog& d) {
      QTimer::singleShot(0, &d, [&d, &look] {
        look(d);
        d.reject();
      });
      return d.exec();
    };
  }

  QMessageBox::StandardButton message(const ui::Message& m) override {
    messages.push_back(m);
    if (!answers_.empty()) {
      const Answer a = answers_.front();
      answers_.pop_front();
      return a.key == kNoKey ? a.button : shown(m, a.key);
    }
    ++unscripted;
    if (isChoice(m.buttons)) unscriptedQuestions << m.text;
    // No answer given: the safest button the box offers.
    if (m.escapeButton != QMessageBox::NoButton) return m.escapeButton;
    for (auto b : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ignore})
      if (m.buttons & b) return b;
    return QMessageBox::NoButton;
  }

  QString chooseFile(const QString& filter, int filterIndex) override {
    lastFilter = filter;
    lastFilterIndex = filterIndex;
    if (files_.empty()) {
      ++unscripted;
      unscriptedQuestions << QStringLiteral("file chooser ") + filter;
      return {};
    }
    QString f = files_.front();
    files_.pop_front();
    return f;
  }

  int exec(QDialog& d) override {
    dialogsShown.push_back(d.windowTitle());
    if (dialogs_.empty()) {
      ++unscripted;
      unscriptedQuestions << QStringLiteral("dialog ") + d.windowTitle();
      return QDialog::Rejected;
    }
    auto f = std::move(dialogs_.front());
    dialogs_.pop_front();
    return f(d);
  }

  QStringList texts() const {
    QStringList t;
    for (const auto& m : messages) t << m.text;
    return t;
  }
  bool pending() const { return pendingCount() != 0; }
  size_t pendingCount() const { return answers_.size() + files_.size() + dialogs_.size(); }
  // Drops the answers not used and the record of unscripted questions.
  void forget() {
    answers_.clear();
    files_.clear();
    dialogs_.clear();
    unscriptedQuestions.clear();
  }
  // A box that asks: more than one button to choose from.
  static bool isChoice(QMessageBox::StandardButtons buttons) {
    return (uint(buttons) & (uint(buttons) - 1)) != 0;
  }

  std::vector<ui::Message> messages;
  QStringList dialogsShown;
  QString lastFilter;
  int lastFilterIndex = 0;
  int unscripted = 0;               // messages, choosers and dialogs without a script
  QStringList unscriptedQuestions;  // of them, those that asked

private:
  static constexpr int kNoKey = -1;
  struct Answer {
    QMessageBox::StandardButton button;
    int key;
  };
  // The box the program would show, given the key once it runs.
  static QMessageBox::StandardButton shown(const ui::Message& m, int key) {
    auto box = ui::makeMessageBox(m);
    QMessageBox* b = box.get();
    QTimer::singleShot(0, b, [b, key] {
      if (key == kCloseBox)
        b->close();
      else
        QTest::keyClick(b->focusWidget() ? b->focusWidget() : b, Qt::Key(key));
    });
    return static_cast<QMessageBox::StandardButton>(b->exec());
  }
  std::deque<Answer> answers_;
  std::deque<QString> files_;
  std::deque<DialogScript> dialogs_;
};
