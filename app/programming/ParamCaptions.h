// The caption variants of the register parameters dialogs: a parameter bit
// means different things on different register firmware. Variant 0 is the
// captions the dialogs start with; variants 1 to 13 are built in.
#pragma once

#include <QString>

inline constexpr int kParamVariants = 13;
inline constexpr int kParamBoxes1 = 8;    // group "Р&азное" of TForm24
inline constexpr int kParamBoxes2 = 6;    // group "&Разное" of TForm24
inline constexpr int kParamBoxesExtra = 16;  // TForm25

// variant 0..13 (outside: the captions at start).
QString ParamCaption1(int variant, int box);
QString ParamCaption2(int variant, int box);
QString ParamCaptionExtra(int variant, int box);
QString WaitLabelCaption(int variant);
