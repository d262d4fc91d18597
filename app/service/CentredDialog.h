// A dialog that stands in the middle of the screen whenever it is shown.
#pragma once

#include "Dialogs.h"

class CentredDialog : public KktDialog {
  Q_OBJECT
public:
  // Without title-bar buttons.
  explicit CentredDialog(const QString& caption, QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* event) override;
};
