// The road of every command: menu slot or dialog button, driver call
// (drv::call), the outcome reported (CheckDllResult), the answer window.
//   if (!CommandOk(drv::call(::CloseReceipt))) return;
//   CommandAnswer(drv::call(::GetMony), "TForm39", ans::GetMony::totals);
#pragma once

#include "AnswerWindow.h"
#include "MainDef.h"
#include "Protocol.h"

// After a driver call: its frames logged and a failure reported
// (CheckDllResult); true when the call returned 0.
bool CommandOk(int rc);
// The joined answer window of that name ("TForm74") filled with the answer
// fields from firstField on (ans::<Function>::<field>) and shown; false when
// no such window was joined.
bool ShowAnswerWindow(const char* name, int firstField);
// CommandOk, then on success the answer window; true when the command
// succeeded.
bool CommandAnswer(int rc, const char* window, int firstField);
