// The sample-document sections of the settings file: the values the document
// dialogs open with, kept in UseInfo, and the non-fiscal free lines FreeDocNF.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The non-fiscal free lines, section [DocNF].
struct TFreeDocNF {
  static constexpr int kLines = 41;
  quint8 Count = 0;                   // lines in use, at most kLines
  std::array<QString, kLines> Lines;  // indices 0 to 40
};

extern TFreeDocNF FreeDocNF;

// Default of AdditHeaderNew: a framed box of six lines of 40 characters.
QString DefaultHeaderNew();
// Default of the free line i: "ПРОИЗВОЛЬНАЯ СТРОКА " and i.
QString DefaultFreeLine(int index);

void ReadStartDocSection();
void WriteStartDocSection();
void ReadItemDocSection();
void WriteItemDocSection();
void ReadTotalDocSection();
void WriteTotalDocSection();
void ReadTenderDocSection();
void WriteTenderDocSection();
void ReadComissionDocSection();
void WriteComissionDocSection();
void ReadFromToCashSection();
void WriteFromToCashSection();
void ReadParametrDocSection();
void WriteParametrDocSection();

// The seven readers and writers above, [StartDoc] to [ParametrDoc].
void ReadSampleDocSections();
void WriteSampleDocSections();

// A RecNum above the 41 lines is taken as 41.
void ReadDocNFSection();
void WriteDocNFSection();
