// TForm86: the image of a free-form document, "Образ оттиска на документе",
// in a scroll box.
#pragma once

#include "Dialogs.h"

#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;

class TForm86 : public KktDialog {
  Q_OBJECT
public:
  explicit TForm86(QWidget* parent = nullptr);

  QScrollArea* ScrollBox1 = nullptr;
  QLabel* Image1 = nullptr;        // the image
  QPushButton* Button1 = nullptr;  // "&Выйти" (mrOk)

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }

protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

private:
  QImage image_;
};

extern FormRef<TForm86> Form86;
