/*
 * Sends two sorts of text to the register: a file streamed in blocks as one document, and the free
 * lines kept in FreeDocNF. The receipt items are separate steps, each making a single driver call
 * whose result goes to CommandOk, while the file command opens, fills and closes its document by
 * itself. ListEditMode, WorkFile and ExchangeBuffer are shared globals.
 */
#include "NonFiscal.h"

#include "Command.h"
#include "Connection.h"
#include "DocSections.h"
#include "Globals.h"
#include "Helpers.h"
#include "IniRdWr.h"
#include "KktServ.h"
#include "ListModes.h"
#include "Startup.h"
#include "Ui.h"
#include "Unit10.h"
#include "Unit102.h"
#include "Unit103.h"
#include "Unit13.h"
#include "Unit84.h"
#include "kktdrv_errors.h"

#include <QDir>
#include <array>

namespace {

// clang-format off
const MenuItem kReceiptItems[] = {
    {.caption = "Открыть документ", .name = "N37", .visible = false, .helpContext = 801,
     .slot = &N37Click},
    {.caption = "Передать строку", .name = "N48", .visible = false, .helpContext = 802,
     .slot = &N48Click},
    {.caption = "Передать строки", .name = "N49", .visible = false, .helpContext = 803,
     .slot = &N49Click},
    {.caption = "Закрыть документ", .name = "N45", .visible = false, .helpContext = 804,
     .slot = &N45Click},
};
const MenuItem kTechnicianItems[] = {
    {.caption = "П&роизвольный документ", .name = "N72", .helpContext = 513, .slot = &N72Click},
};
// clang-format on

// A free-line argument of the driver holds 80 characters.
constexpr int kFreeLineLength = 80;
// The text file goes to the register in blocks of this many bytes.
constexpr qint64 kBlock = 1000;

}  // namespace

void RegisterNonFiscal() {
  static bool done = false;
  // A second call ends here, so nothing is registered twice.
  if (done) return;
  done = true;
  RegisterForm<TForm84>();
  RegisterForm<TForm102>();
  RegisterForm<TForm103>();
  RegisterForm<TForm10>();
  RegisterMenuItems(MenuReceipt, kReceiptItems);
  RegisterMenuItems(MenuTechnician, kTechnicianItems);
}

QString FreeLineArg(const QString& line) { return line.left(kFreeLineLength); }

bool EditNfLines() {
  TForm13& f = *Form13;
  // Set before the dialog opens, because StoreFieldEditor picks its editor by this mode.
  ListEditMode = ListFreeLines;
  f.setLines(ListLines(ListFreeLines));
  f.setWindowTitle(QStringLiteral("Передать строки"));
  f.setProperty("helpContext", 803);
  f.setViewOnly(false);
  for (;;) {
    const int result = ui::exec(f);
    if (result == mrCancel) return false;
    // A result other than mrYes and mrCancel brings the dialog up again.
    if (result != mrYes) continue;
    if (f.lines().isEmpty()) {
      ui::warning(QStringLiteral("Не определены строки для передачи. Команда не выполнялась."));
      continue;
    }
    break;
  }
  // Lines beyond the capacity of FreeDocNF are cut before the copy. Slots past the new Count keep
  // their old text, but the list no longer shows them.
  const QStringList lines = f.lines().mid(0, TFreeDocNF::kLines);
  for (int i = 0; i < lines.size(); ++i) FreeDocNF.Lines[i] = lines[i];
  FreeDocNF.Count = static_cast<quint8>(lines.size());
  return true;
}

void N37Click() { CommandOk(drv::call(::StartReceiptNF)); }

void N48Click() {
  TForm10& f = *Form10;
  f.showLine(FreeDocNF.Lines[0]);
  if (ui::exec(f) != mrOk) return;
  // Slot 0 keeps the full text and is also the first line of mode 6; only the driver argument is
  // cut. Count is left alone.
  FreeDocNF.Lines[0] = f.line();
  CommandOk(drv::call(::LineReceiptNF, FreeLineArg(FreeDocNF.Lines[0])));
}

void N49Click() {
  ListEditMode = ListFreeLines;
  if (!EditNfLines()) return;
  // The driver call takes ten strings in any case. With Count 3, t[3] to t[9] go out empty.
  std::array<QString, 10> t;
  for (int i = 0; i < int(t.size()); ++i)
    if (i < FreeDocNF.Count) t[i] = FreeLineArg(FreeDocNF.Lines[i]);
  CommandOk(drv::call(::LinesReceiptNF, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]));
}

void N45Click() { CommandOk(drv::call(::CloseReceiptNF)); }

void N72Click() {
  if (!OpenFileDialog(WorkFile, 3, false)) return;
  if (drv::call(::OpenFDoc) == 0) {
    // Starting at a full block lets the loop begin, and a shorter one ends it. A file of 2500
    // bytes goes as 1000, 1000 and 500; one of 2000 stops at atEnd() after its second block.
    qint64 read = kBlock;
    int rc = 0;
    while (read == kBlock && !WorkFile.atEnd()) {
      read = WorkFile.read(ExchangeBuffer.data(), kBlock);
      if (read < 0) {
        ui::error(QStringLiteral("Не удалось прочитать файл ") +
                  QDir::toNativeSeparators(WorkFile.fileName()) + QStringLiteral(" (") +
                  WorkFile.errorString() + QStringLiteral(")."));
        break;
      }
      if (read == 0) break;
      // The length goes along because a short last block leaves bytes of the previous one behind
      // it in the buffer.
      rc = drv::call(::PrintFDoc, static_cast<const void*>(ExchangeBuffer.data()), qint32(read));
      if (rc != 0) break;
    }
    // a refused block is reported before the closing, whose success would hide it
    if (rc != 0) CheckDllResult();
    // the whole document prints when it is closed
    const ScopedTimeouts longPair(RXmax, TXmax);
    drv::call(::CloseFDoc);
  }
  CheckDllResult();
  // No path returns between the opening and this line, so the shared file is closed whatever
  // failed before.
  WorkFile.close();
}
