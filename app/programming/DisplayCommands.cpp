#include "DisplayCommands.h"

#include "Command.h"
#include "Ui.h"
#include "Unit35.h"
#include "Unit47.h"

#include <QFile>
#include <QStringList>

void N85Click() { CommandOk(drv::call(::InitDisplay)); }

void ShowDisplayText(const QString& text) {
  // the length the driver's text has: its characters, one byte each
  const QByteArray bytes = drv::toDriver(text);
  CommandOk(drv::call(::ShowDisplay, text, int(bytes.size())));
}

void N137Click() {
  TForm47& f = *Form47;
  if (ui::exec(f) != mrOk) return;
  ShowDisplayText(f.displayText());
}

void N86Click() { N137Click(); }

void N112Click() {
  TForm35& f = *Form35;
  if (ui::exec(f) != mrYes) return;
  CommandOk(drv::call(::SetPrezenter, f.mode(), f.presentation(), f.action()));
}

QString PictureFileFilter() {
  return QStringList{QStringLiteral("All (*.bmp *.ico *.emf *.wmf)"), QStringLiteral("Bitmaps (*.bmp)"),
                     QStringLiteral("Icons (*.ico)"), QStringLiteral("Enhanced Metafiles (*.emf)"),
                     QStringLiteral("Metafiles (*.wmf)")}
      .join(QStringLiteral(";;"));
}

void N115Click() {
  const QString file = ui::chooseFile(PictureFileFilter(), 1);
  if (file.isEmpty()) return;
  // the file's name as the system takes it, and one more zero after it;
  // the driver reads and checks the picture
  QByteArray path = QFile::encodeName(file);
  path.append('\0');
  CommandOk(drv::call(::DownloadGraphHeader, path.constData()));
}
