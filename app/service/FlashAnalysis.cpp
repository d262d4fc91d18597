#include "FlashAnalysis.h"

#include "FlashDump.h"
#include "Globals.h"
#include "Helpers.h"
#include "ImageViewer.h"
#include "IniRdWr.h"
#include "Ui.h"
#include "Unit120.h"
#include "Unit67.h"
#include "Unit82.h"

QByteArray FlashDumpBytes;

namespace {

// A dump is a few hundred kilobytes; a file far larger is no dump, and is
// refused rather than read whole.
constexpr qint64 kMaxDumpSize = 64LL * 1024 * 1024;

memimg::FlashLayout Layout() { return {NewMemoryFormat}; }
memimg::MemoryView Dump() { return memimg::MemoryView(FlashDumpBytes); }

}  // namespace

void FLASH2Click() {
  if (!OpenFileDialog(WorkFile, 5, false)) return;
  const QString name = WorkFile.fileName();
  if (WorkFile.size() > kMaxDumpSize) {
    ui::error(QStringLiteral("Файл (%1) больше %2 МБ: это не дамп фискальной памяти!")
                  .arg(name)
                  .arg(kMaxDumpSize >> 20));
    WorkFile.close();
    return;
  }
  FlashDumpBytes = WorkFile.readAll();
  // A short read would cut records off, so the partial bytes are dropped and no window opens.
  if (FlashDumpBytes.size() != WorkFile.size()) {
    ui::error(QStringLiteral("Проблемы с чтением файла (") + name + QStringLiteral(")!"));
    FlashDumpBytes.clear();
    WorkFile.close();
    return;
  }
  DumpFileSize = qint32(FlashDumpBytes.size());
  {
    ProgressWindow progress(QStringLiteral("Обработка записей фискализации"), 0, 5);
    // The layout has to be settled first: Layout() reads NewMemoryFormat, and the lines below are
    // decoded by it. The enclosing block ends the progress window before the dialog opens.
    NewMemoryFormat = memimg::FlashLayoutOf(Dump(), UseInfo.FlagOem == 0).newLayout;
    Form67->setLines(memimg::FiscalizationLines(Dump(), Layout(),
                                                [&](int i) { progress.setPosition(i); }));
  }
  FlashDumpDialog();
}

void FlashDumpDialog() {
  int r = mrOk;
  while (r != mrCancel) {
    if (r == mrNo) {
      r = ShowHexView(QStringLiteral("Дамп фискальной памяти (FLASH)"), mrOk, Dump());
    } else {
      r = Form67->execList();
    }
  }
  WorkFile.close();
}

void ShowZReports() {
  const auto period = memimg::PeriodOf(Form67->lines(), Form67->currentLine(),
                                       memimg::ZLimit(DumpFileSize, Layout()));
  if (!period) return;
  {
    ProgressWindow progress(QStringLiteral("Обработка записей Z-отчетов"), int(period->first),
                            int(period->end));
    Form82->setLines(memimg::ZReportLines(Dump(), Layout(), *period,
                                          [&](qint64 n) { progress.setPosition(int(n)); }));
  }
  Form82->execList();
}

void ShowEklzActivations() {
  const auto lines = memimg::EklzActivationLines(Dump(), Layout());
  if (!lines) {
    ui::error(QStringLiteral("Файл не содержит записей активизации ЭКЛЗ!"));
    return;
  }
  Form120->setLines(*lines);
  Form120->execList();
}
