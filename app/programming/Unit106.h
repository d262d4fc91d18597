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

  QLabel* Image1;
  QLabel* Label3;            // the width beside "Ширина"
  QLabel* Label4;            // the height beside "Высота"
  RadioGroup* RadioGroup1;   // "Плотность"
  QCheckBox* CheckBox1;      // "Термо"
  QPushButton* Button5;      // "&Применить"

protected:
  void showEvent(QShowEvent* event) override;

private:
  // The picture widened or heightened by the steps (8 dots each).
  void resizeBy(int width, int height);
  void refresh();
  QSize size_{0, 0};
};

extern TForm106* Form106;
