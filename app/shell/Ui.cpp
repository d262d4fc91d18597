#include "Ui.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

namespace ui {

namespace {
Interaction* g_interaction = nullptr;

QWidget* parentWindow() { return QApplication::activeWindow(); }
}  // namespace

void setInteraction(Interaction* i) { g_interaction = i; }
Interaction* interaction() { return g_interaction; }

QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons) {
  if (g_interaction) return g_interaction->message({icon, text, buttons});
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, parentWindow());
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString chooseFile(const QString& filter, int filterIndex) {
  if (g_interaction) return g_interaction->chooseFile(filter, filterIndex);
  QFileDialog dlg(parentWindow());
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.setOption(QFileDialog::DontUseNativeDialog);  // its masks ignore letter case
  const QStringList filters = filter.split(";;");
  dlg.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dlg.selectNameFilter(filters[filterIndex - 1]);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first();
}

int exec(QDialog& dialog) {
  if (g_interaction) return g_interaction->exec(dialog);
  return dialog.exec();
}

}  // namespace ui
