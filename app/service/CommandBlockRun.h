// The command block's run on the main window: "&Передача" (N76Click), the
// comment windows of the loop levels, the countdown on Timer1, and the
// driver and the windows as the interpreter reaches them.
#pragma once

#include "CommandBlock.h"

#include <QString>

class TForm94;

using cmdblock::CommandBlockState;

extern CommandBlockState CommandBlock;

// "&Передача": chooses a command file and runs it.
void N76Click();

// The text in the comment window of a level (made on first use); modal: the
// caller waits until it is closed.
void CommentDlg(const QString& text, bool modal, int level);
// The level's window; nullptr when it has none.
TForm94* CommentWindow(int level);
// Destroys every comment window (the end of a run).
void DestroyCommentWindows();

// One tick of the countdown (the main window's Timer1).
void Timer1Timer();

// Joins Esc to the run and Timer1 to the countdown (once).
void JoinCommandBlockRun();
