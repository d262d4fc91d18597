// The font and the four attribute boxes of the line editors (TForm32 and
// TForm33): "&Шрифт" with "(9x9)" and "(7x9)", and the group
// "&Параметры документа".
#pragma once

#include <QtGlobal>
#include <array>

class QCheckBox;
class QGroupBox;
class QWidget;
class RadioGroup;

struct AttrBoxes {
  RadioGroup* font;
  QGroupBox* group;
  // "Высокая плотность" (08h), "Удвоенная высота" (10h), "Удвоенная щирина"
  // (20h), "Подчеркивание" (80h)
  std::array<QCheckBox*, 4> boxes;

  // New controls on parent, "(9x9)" chosen.
  static AttrBoxes make(QWidget* parent);
  // The controls into a form's members.
  void into(RadioGroup*& fontGroup, QGroupBox*& box, QCheckBox*& density, QCheckBox*& height,
            QCheckBox*& width, QCheckBox*& underline) const;
  // The font bit and the checked boxes' bits; no other bit.
  quint8 attributes() const;
  void setAttributes(quint8 attr) const;
};
