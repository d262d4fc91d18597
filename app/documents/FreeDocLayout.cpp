/*
 * Loads and saves the shared layout record; without SettingsIni both calls do nothing and report
 * nothing.
 */
#include "FreeDocLayout.h"

#include "Globals.h"
#include "IniRdWr.h"

TFreeDocLayout FreeDocLayout;

void ReadFreeDocLayout(int kind) {
  if (SettingsIni) ReadLayoutKeys(*SettingsIni, kind, FreeDocLayout, UseInfo.DeptDocSums);
}

void WriteFreeDocLayout(int kind) {
  if (SettingsIni) WriteLayoutKeys(*SettingsIni, kind, FreeDocLayout, UseInfo.DeptDocSums);
}
