// TForm106: the graphic header form, "Графический заголовок"; created at
// start-up and never shown: no code loads a picture into it or reads it.
#pragma once

#include "Dialogs.h"

#include <QSize>

class QCheckBox;
class QLabel;
class QPushButton;

class TForm106 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm106(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Label3 = nullptr;           // the width beside "Ширина"
  QLabel* Label4 = nullptr;           // the height beside "Высота"
  RadioGroup* RadioGroup1 = nullptr;  // "Плотность"
  QCheckBox* CheckBox1 = nullptr;     // "Термо"
  QPushButton* Button5 = nullptr;     // "&Применить"

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

private:
  // The picture widened or heightened by the steps (8 dots each).
  void resizeBy(int width, int height);
  void refresh();
  QSize size_{0, 0};
};

extern FormRef<TForm106> Form106;
