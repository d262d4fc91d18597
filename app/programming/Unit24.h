// TForm24: the register parameters dialog, "Настройка параметров
// регистратора", with the caption variants of its context menu, which is the
// context menu of TForm25; FillParamsDialog shows the parameter words of
// UseInfo in both dialogs.
#pragma once

#include "Dialogs.h"

#include <QtGlobal>
#include <array>
#include <optional>

#include "ParamCaptions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TForm24 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm24(QWidget* parent = nullptr);

  RadioGroup* RadioGroup1 = nullptr;  // "&Начало смены"
  QGroupBox* GroupBox1 = nullptr;     // "Р&азное": bits 0-7
  QGroupBox* GroupBox2 = nullptr;     // "&Разное": bits 10-15
  std::array<QCheckBox*, kParamBoxes1> Boxes1{};
  std::array<QCheckBox*, kParamBoxes2> Boxes2{};
  QLabel* Label1 = nullptr;        // the wait value's label
  QLineEdit* Edit1 = nullptr;      // the wait value
  QPushButton* Button1 = nullptr;  // "&Выполнить"
  QPushButton* Button2 = nullptr;  // "&Отмена"
  QPushButton* Button3 = nullptr;  // "&Дополнительно..."
  QMenu* PopupMenu1 = nullptr;     // the caption variants

  // The first parameter word the controls show: the radio group's index
  // shl 8 with the masks of the checked boxes.
  quint16 docParam() const;
  // The wait value as typed: a signed 32-bit integer kept as its low 16 bits.
  std::optional<quint16> slipTime() const;

  // The captions of both dialogs' boxes and of the wait value's label from
  // the variant (1 to 13); ParamList := variant.
  void SetCheckBox(int variant);
  // The menu of the caption variants at the screen point at.
  void popupVariants(const QPoint& at);
  // Click handler of the variant menu's entries: the variant is the number
  // after the first "_" of the entry's name (1 when there is none).
  void N0711Click(const QString& entryName);

protected:
  void build() override;

private:
  void Button3Click();
};

extern FormRef<TForm24> Form24;

// Shows the three words of UseInfo in TForm24 and TForm25, editable or
// read-only (the "&Выполнить" buttons hidden); shows no window.
void FillParamsDialog(bool editable);
