#include "CommandBlockEdit.h"

#include "BlockText.h"
#include "Globals.h"
#include "Helpers.h"
#include "Ui.h"
#include "Unit95.h"

#include <QDir>
#include <QFile>

namespace {

void edit(bool create, int helpContext) {
  if (!Form95 || !OpenFileDialog(WorkFile, 1, create)) return;
  Form95->setProperty("helpContext", helpContext);
  EditCommandBlockFile();
}

}  // namespace

void N120Click() { edit(true, 510); }

void N121Click() { edit(false, 511); }

void EditCommandBlockFile() {
  const QString name = WorkFile.fileName();
  WorkFile.close();
  QFile file(name);
  bool loaded = file.open(QIODevice::ReadOnly);
  QByteArray bytes;
  if (loaded) {
    bytes = file.readAll();
    loaded = file.error() == QFileDevice::NoError;
  }
  if (!loaded) {
    ui::error(QStringLiteral("Файл ") + QDir::toNativeSeparators(name) +
              QStringLiteral(" не прочитан (") + file.errorString() + QStringLiteral(")."));
    bytes.clear();
  }
  Form95->showFile(name, loaded, cmdblock::CommandFileLines(bytes));
  ui::exec(*Form95);
}
