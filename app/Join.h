// Joins the subsystems to the shell: their forms, menu items and settings
// sections, in the orders of start-up and shut-down.
#pragma once

class QApplication;

// Once; later calls do nothing.
void RegisterSubsystems();
// What the entry does before RunProgram: the application's name, Qt's
// Russian texts, the locale, the subsystems joined.
void PrepareProgram(QApplication& app);
