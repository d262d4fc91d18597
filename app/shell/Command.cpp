/*
 * Runs the steps after a driver call: the outcome is reported, and a return code of 0 leads on to
 * the answer window.
 */
#include "Command.h"

bool CommandOk(int rc) {
  CheckDllResult();
  return rc == 0;
}

bool ShowAnswerWindow(const char* name, int firstField) {
  AnswerWindow* w = AnswerForm(QString::fromLatin1(name));
  if (!w) return false;
  w->showAnswer(firstField);
  return true;
}

bool CommandAnswer(int rc, const char* window, int firstField) {
  if (!CommandOk(rc)) return false;
  ShowAnswerWindow(window, firstField);
  return true;
}
