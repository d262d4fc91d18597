// The program with the emulator, in the Russian locale, and the steps the
// fiscal tests share: filling the registration and report dialogs, reading
// the answer window, issuing receipts and Z reports straight through the
// driver, and the arguments the emulator received.
#pragma once

#include "ShellFixture.h"

#include "Connection.h"
#include "FiscalCommands.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "MainDef.h"
#include "ReportDialog.h"
#include "Unit14.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

class FiscalFixture : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    emu->setLineMs(0);
  }

  static void trigger(const char* item) { Form1->item(QString::fromLatin1(item))->trigger(); }

  struct RegistrationInputs {
    QString oldPsw = QStringLiteral("0");
    QString newPsw;
    QString confirm;
    QString regNo = QStringLiteral("1234567890");
    QString inn = QStringLiteral("770123456789");
    QString kpp = QStringLiteral("770101001");
    int group = 0;
    int accumulation = 0;
  };
  // The next showing of TForm14 is filled with r and closed with the button.
  void fillRegistration(const RegistrationInputs& r, int button = mrOk) {
    ui.dialog([r, button](QDialog& d) {
      auto& f = dynamic_cast<TForm14&>(d);
      f.Edit1->setText(r.oldPsw);
      f.Edit2->setText(r.newPsw);
      f.Edit5->setText(r.confirm);
      f.Edit3->setText(r.regNo);
      f.Edit4->setText(r.inn);
      f.Edit6->setText(r.kpp);
      f.RadioGroup1->setItemIndex(r.group);
      f.RadioGroup2->setItemIndex(r.accumulation);
      return button;
    });
  }
  // Registration answered Yes; true when the register took it.
  bool registerKkt(const RegistrationInputs& r) {
    const size_t before = ui.messages.size();
    fillRegistration(r);
    ui.answer(QMessageBox::Yes);
    trigger("N59");
    return ui.messages.size() == before + 1;  // the question only
  }

  // The next report dialog gets these texts and is closed with the button.
  void fillReport(const QString& psw, const QString& first, const QString& last,
                  int button = mrOk) {
    ui.dialog([=](QDialog& d) {
      auto& f = dynamic_cast<FiscalReportDialog&>(d);
      f.Edit1->setText(psw);
      f.Edit2->setText(first);
      f.Edit3->setText(last);
      return button;
    });
  }
  // The next showing of the answer window: its two values into answer.
  void readAnswer() {
    ui.dialog([this](QDialog& d) {
      auto& w = dynamic_cast<AnswerWindow&>(d);
      answer = {w.valueText(0), w.valueText(1)};
      return mrOk;
    });
  }
  // A report through its menu item, answered Yes, that the register carries
  // out; the answer window's values.
  QStringList report(const char* item, const QString& psw, const QString& first,
                     const QString& last) {
    answer.clear();
    fillReport(psw, first, last);
    ui.answer(QMessageBox::Yes);
    readAnswer();
    trigger(item);
    return answer;
  }

  // One receipt of one item paid in cash: document type 0..5, price text.
  static void receipt(int docType, const char* price) { cashReceipt(docType, price); }
  // The Z report under the long pair.
  static void zReport() {
    ScopedTimeouts long_(RXmax, TXmax);
    ASSERT_EQ(drv::call(::ShiftClose), 0);
  }

  // The argument fields of every command with this code received.
  std::vector<QStringList> received(const std::string& code) const {
    return argsOf(code, "ISO-8859-1");
  }

  // The lines printed from mark() on, blanks squeezed.
  size_t mark() const { return emu->printed().size(); }
  QStringList printedSince(size_t from) const {
    QStringList out;
    const auto lines = emu->printed();
    for (size_t i = from; i < lines.size(); ++i) out << QString::fromStdString(lines[i]).simplified();
    return out;
  }
  // What CheckDllResult shows for the register's refusal.
  static QString refusalText(const char* reason) {
    return QStringLiteral("Ошибка при выполнении команды (") + QString::fromUtf8(reason) +
           QStringLiteral(").");
  }

  QStringList answer;
};
