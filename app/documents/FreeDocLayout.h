// The free-form document layout in memory, FreeDocLayout, and its reading
// from and writing to the settings file: the designer, the preview and the
// list dialog work on the record.
#pragma once

#include "LayoutSections.h"

extern TFreeDocLayout FreeDocLayout;

// FreeDocLayout (and, for the department kinds, DeptDocSums.Depart and
// Document) from the section of the kind; missing keys give the defaults.
void ReadFreeDocLayout(int kind);
// The same values back; keys of deleted free requisites stay in the file.
void WriteFreeDocLayout(int kind);
