// TForm25: the additional parameters dialog, "Дополнительные параметры
// регистратора": the sixteen bits of the second parameter word. A right
// click anywhere in it opens the variant menu of TForm24.
#pragma once

#include "Dialogs.h"

#include <QtGlobal>
#include <array>

#include "ParamCaptions.h"

class QCheckBox;
class QPushButton;

class TForm25 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm25(QWidget* parent = nullptr);

  QGroupBox* GroupBox1 = nullptr;  // "&Разное"
  std::array<QCheckBox*, kParamBoxesExtra> Boxes{};
  QPushButton* Button1 = nullptr;  // "&Выполнить" (6)
  QPushButton* Button2 = nullptr;  // "&Отмена" (7)

  // Bit k set when box k+1 is checked.
  quint16 word() const;
  // The box captions of the caption variant.
  void showCaptions(int variant);
  // The boxes checked by the bits of word; changeable, and "&Выполнить"
  // shown, only when editable.
  void showWord(quint16 word, bool editable);
  bool editable() const;

protected:
  void build() override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Its controls, disabled ones too, hand a right click to the dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern FormRef<TForm25> Form25;
