// The fixture of the receipt tests: the program against the emulator, a new
// slip state, and helpers to script the dialogs and
// read what the emulator received.
#pragma once

#include "ShellFixture.h"

#include "AnswerWindow.h"
#include "CardSlip.h"
#include "KktServ.h"

#include <QAction>
#include <QLocale>
#include <QStringDecoder>

#include <functional>
#include <string>
#include <vector>

template <class Form>
ScriptedUi::DialogScript fill(std::function<void(Form&)> f, int result = mrOk) {
  return [f = std::move(f), result](QDialog& d) {
    f(static_cast<Form&>(d));
    return result;
  };
}
inline ScriptedUi::DialogScript press(int result) {
  return [result](QDialog&) { return result; };
}

inline QString answerValue(const char* window, int index) {
  AnswerWindow* w = AnswerForm(QString::fromLatin1(window));
  return w ? w->valueText(index) : QStringLiteral("no window");
}

class ReceiptsFixture : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ResetCardSlip();
  }
  void TearDown() override {
    ShellFixture::TearDown();
    ResetCardSlip();
  }

  // Codes the emulator received, but the opening handshake (01) and the
  // drawer enabling of the main window's creation (03).
  std::vector<std::string> sentCodes() const {
    std::vector<std::string> codes;
    for (const std::string& c : receivedCodes())
      if (c != "01" && c != "03") codes.push_back(c);
    return codes;
  }
};
