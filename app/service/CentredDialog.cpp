/*
 * Gives derived dialogs a title bar without buttons and centres them on the primary screen.
 */
#include "CentredDialog.h"

#include <QGuiApplication>
#include <QScreen>

CentredDialog::CentredDialog(const QString& caption, QWidget* parent) : KktDialog(caption, parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void CentredDialog::showEvent(QShowEvent* event) {
  KktDialog::showEvent(event);
  // Runs after the base class has handled the show. On a free area of 1920 by 1040, a 400 by 200
  // dialog goes to (760, 420).
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}
