/*
 * Keeps the font choice and the four attribute boxes in step with the attribute byte of a line.
 * make creates the controls, into hands them to a form's own members, and attributes and
 * setAttributes convert between controls and byte.
 */
#include "AttrBoxes.h"

#include "Dialogs.h"
#include "FreeDocLayout.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// kBits, kCaptions and boxes share one index, and into relies on the same order; change them
// together.
constexpr quint8 kBits[] = {LineAttr::HighDensity, LineAttr::DoubleHeight, LineAttr::DoubleWidth,
                            LineAttr::Underline};
const char* const kCaptions[] = {"Высокая плотность", "Удвоенная высота", "Удвоенная щирина",
                                 "Подчеркивание"};

}  // namespace

AttrBoxes AttrBoxes::make(QWidget* parent) {
  AttrBoxes a{new RadioGroup(QStringLiteral("&Шрифт"), {"(9x9)", "(7x9)"}, 1, parent),
              new QGroupBox(QStringLiteral("&Параметры документа"), parent),
              {}};
  a.font->setItemIndex(0);
  auto* layout = new QVBoxLayout(a.group);
  for (std::size_t i = 0; i < a.boxes.size(); ++i) {
    a.boxes[i] = new QCheckBox(QString::fromUtf8(kCaptions[i]), a.group);
    layout->addWidget(a.boxes[i]);
  }
  return a;
}

void AttrBoxes::into(RadioGroup*& fontGroup, QGroupBox*& box, QCheckBox*& density,
                     QCheckBox*& height, QCheckBox*& width, QCheckBox*& underline) const {
  fontGroup = font;
  box = group;
  density = boxes[0];
  height = boxes[1];
  width = boxes[2];
  underline = boxes[3];
}

// Bits are collected with OR: the second font with boxes 0 and 3 checked gives Font7x9 plus 08h
// and 80h.
quint8 AttrBoxes::attributes() const {
  quint8 attr = font->itemIndex() == 1 ? LineAttr::Font7x9 : 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i]->isChecked()) attr |= kBits[i];
  return attr;
}

void AttrBoxes::setAttributes(quint8 attr) const {
  font->setItemIndex(attr & LineAttr::Font7x9);
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(attr & kBits[i]);
}
