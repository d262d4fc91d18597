// The program with the emulator for the programming commands: menu items by
// name, dialogs filled by scripts, the arguments the emulator received and
// what it printed.
#pragma once

#include "ShellFixture.h"

#include "AnswerWindow.h"
#include "KktServ.h"
#include "MainDef.h"

#include <QAction>
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class ProgFixture : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    startProgram();
  }

  static void trigger(const char* item) {
    QAction* a = Form1->item(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }

  // The next modal dialog, as its class, handed to f; f returns its result.
  template <class Form>
  void fill(std::function<int(Form&)> f) {
    ui.dialog([f](QDialog& d) {
      auto* form = dynamic_cast<Form*>(&d);
      EXPECT_NE(form, nullptr) << d.windowTitle().toStdString();
      return form ? f(*form) : int(QDialog::Rejected);
    });
  }
  // The next answer window's values into values.
  void readAnswer(QStringList& values) {
    ui.dialog([&values](QDialog& d) {
      auto& w = dynamic_cast<AnswerWindow&>(d);
      values.clear();
      for (int i = 0; i < w.valueCount(); ++i) values << w.valueText(i);
      return int(QDialog::Accepted);
    });
  }

  QStringList tape() const {
    QStringList lines;
    for (const std::string& l : emu->printed()) lines << QString::fromStdString(l);
    return lines;
  }

  // One cash receipt of one item, straight through the driver.
  static void receipt(const char* price, int payment = 0, int docType = 0) {
    const QString sum = QString::fromLatin1(price);
    ASSERT_EQ(drv::call(::StartReceiptPlus, docType, 1, QString(), QString(), QString(), QString()), 0);
    ASSERT_EQ(drv::call(::ItemReceiptEx, QStringLiteral("Товар"), QString(), QString(), QString(),
                        QString(), sum, 1000, 1),
              0);
    ASSERT_EQ(drv::call(::TotalReceiptPlus, QString()), 0);
    ASSERT_EQ(drv::call(::TenderReceiptEx, payment, sum, QString(), QString()), 0);
    ASSERT_EQ(drv::call(::CloseReceipt), 0);
  }
};
