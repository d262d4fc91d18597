// Register programming, the menu "&Установки" and the device
// items of "&Техник".
#pragma once

// Joins the subsystem's forms, menu items and answer windows (once; later
// calls do nothing).
void RegisterProgramming();
