// TForm33: the editor of one free requisite of the layout,
// "Дополнительный реквизит УФД".
#pragma once

#include "AttrBoxes.h"
#include "Dialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioGroup;
struct FreeDocField;

class TForm33 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm33(QWidget* parent = nullptr);

  QLineEdit* Edit1 = nullptr;          // "С&трока", 2 characters
  QLineEdit* Edit2 = nullptr;          // "&Колонка", 2
  QLineEdit* Edit3 = nullptr;          // "&Номер записи в журнале", 3
  QLineEdit* Edit4 = nullptr;          // "&Реквизит", 88
  RadioGroup* RadioGroup1 = nullptr;   // "&Шрифт": "(9x9)", "(7x9)"
  QGroupBox* GroupBox1 = nullptr;      // "&Параметры документа"
  QCheckBox* CheckBox1 = nullptr;      // "Высокая плотность" (08h)
  QCheckBox* CheckBox2 = nullptr;      // "Удвоенная высота" (10h)
  QCheckBox* CheckBox3 = nullptr;      // "Удвоенная щирина" (20h)
  QCheckBox* CheckBox4 = nullptr;      // "Подчеркивание" (80h)
  RadioGroup* RadioGroup2 = nullptr;   // "П&араметры печати": main document, copy, both
  QPushButton* Button1 = nullptr;      // "&Сохранить" (mrOk)
  QPushButton* Button2 = nullptr;      // "&Отмена"

  // The attribute byte of the font and the check boxes, and back.
  quint8 attributes() const;
  void setAttributes(quint8 font);

  // A new requisite: line, column and journal number "0", no text, the font
  // (9x9), printed on the copy; the check boxes keep their state.
  void showNewField();
  void showField(const FreeDocField& field);
  // What is shown into field: Line, Col and JourNo as they convert (the
  // first that does not ends them, after the conversion warning), then Info,
  // Font and PrintMode in any case; false when a number did not convert.
  bool storeField(FreeDocField& field) const;

protected:
  void build() override;

private:
  AttrBoxes boxes() const;
};

extern FormRef<TForm33> Form33;
