#include "ImageViewer.h"

#include "Globals.h"
#include "Helpers.h"
#include "ImageForms.h"
#include "IniRdWr.h"
#include "Ui.h"
#include "Unit24.h"
#include "Unit43.h"
#include "Unit53.h"
#include "Unit54.h"
#include "Unit55.h"

#include <QListWidget>

qint32 DumpFileSize = 0;
QByteArray ImageVersion;
bool NewMemoryFormat = false;
std::array<bool, 3> ImagePageSumOk{};
memimg::ImageLevels ImageFields;

using memimg::MemoryView;

namespace {

QFile ListFile;  // the saved lists' own file

const char* const kTopRecord = " CMOS";

bool fromOem() { return UseInfo.FlagOem == 0; }

void ShowOutsideImage() { ui::error(QStringLiteral("Поле лежит за пределами образа!")); }

// The description is read afresh at each call. The flag lets a caller tell a file that would not
// open from an empty one.
QByteArray ReadDescription(bool* opened = nullptr) {
  QFile f(ImageDescriptionFileName());
  const bool ok = f.open(QIODevice::ReadOnly);
  if (opened) *opened = ok;
  return ok ? f.readAll() : QByteArray();
}

// Parameter words (type 19) in the parameters dialog, read-only; UseInfo's
// own words come back afterwards.
void ShowParamWords(quint32 v) {
  const MemoryView m = ImageBuffer();
  // The third word lies at a different distance in each format, so it is checked apart from the
  // first two.
  const quint32 slip = NewMemoryFormat ? v + 4 : v + 8;
  if (!m.has(v, 4) || !m.has(slip, 2)) return ShowOutsideImage();
  // The dialog is filled through UseInfo, so the image's words are put there for the time of the
  // dialog. No return may come between here and the restoring line, or the user's own settings
  // would be lost.
  const auto kept = std::make_tuple(UseInfo.DocParam, UseInfo.DocParam1, UseInfo.SlipTim);
  UseInfo.DocParam = m.word(v);
  UseInfo.DocParam1 = m.word(v + 2);
  UseInfo.SlipTim = m.word(slip);
  FillParamsDialog(false);
  ui::exec(*Form24);
  std::tie(UseInfo.DocParam, UseInfo.DocParam1, UseInfo.SlipTim) = kept;
}

// Payment types (type 22), one record a page of the payment dialog.
void ShowPayments(quint32 v) {
  const MemoryView m = ImageBuffer();
  const qint64 size = NewMemoryFormat ? 24 : 34;
  const int count = NewMemoryFormat ? 16 : ImageVersion.contains("6.0001L6") ? 15 : 6;
  int records = 0;  // those lying whole in the image
  while (records < count && m.has(v + size * records, size)) ++records;
  if (records == 0) return ShowOutsideImage();
  for (int i = 0;;) {
    const qint64 p = v + size * i;
    PaymentShown shown;
    shown.index = i;
    shown.name = OemFieldText(m.text(p, 20, '\0'));
    shown.currency = m.byte(p + 22);
    shown.twoLines = m.byte(p + 20) != 0;
    shown.change = m.byte(p + 21) != 0;
    shown.operations = m.byte(p + 23) & 7;
    shown.rate = NewMemoryFormat ? QStringLiteral("0")
                                 : memimg::FormatMoney(m, p + 24, false).value_or(QString());
    if (Form43->showPayment(shown, QStringLiteral(">>")) != mrOk) return;
    i = (i + 1) % records;
  }
}

}  // namespace

MemoryView ImageBuffer() {
  // The view does not own the bytes and shows whatever the buffer holds now. The clamp matters
  // because FLASH2Click can set DumpFileSize far above the size of this buffer.
  return {ExchangeBuffer.data(), qBound(0, DumpFileSize, kExchangeBufferSize)};
}

QString ImageDescriptionFileName() { return MakeProgramFileName(QStringLiteral("img")); }

QString OemFieldText(const QByteArray& bytes) { return memimg::RegisterText(bytes, fromOem()); }

void CMOS2Click() {
  if (!OpenFileDialog(WorkFile, 5, false)) return;
  const QString name = WorkFile.fileName();
  const qint64 size = WorkFile.size();
  if (size > kExchangeBufferSize) {
    ui::error(QStringLiteral("Файл (%1) больше буфера образа (%2 байт)!").arg(name).arg(kExchangeBufferSize));
    WorkFile.close();
    return;
  }
  // Clears what a longer earlier image would leave behind the new bytes.
  ExchangeBuffer.fill(0);
  if (WorkFile.read(ExchangeBuffer.data(), size) != size) {
    ui::error(QStringLiteral("Проблемы с чтением файла (") + name + QStringLiteral(")!"));
    WorkFile.close();
    return;
  }
  DumpFileSize = qint32(size);
  CmosImageDialog();
}

void CmosImageDialog() {
  int r = mrYes;
  while (r != mrCancel) {
    // The dump's button returns mrYes, which asks for the version again; the structured view's
    // button returns mrNo, which leads here. A version choice that fails or is cancelled falls
    // back to the dump, which needs no description.
    if (r == mrNo)
      r = ShowDumpView();
    else
      r = SelectImageVersion() ? ShowImageView() : ShowDumpView();
  }
  WorkFile.close();
}

bool SelectImageVersion() {
  bool opened = false;
  const QByteArray text = ReadDescription(&opened);
  const QString name = ImageDescriptionFileName();
  if (!opened) {
    ui::error(QStringLiteral("Проблемы с открытием файла образа(") + name + QStringLiteral(")!"));
    return false;
  }
  const QList<QByteArray> versions = memimg::ImageDescription(text).versions();
  QStringList names;
  for (const QByteArray& v : versions) names << OemFieldText(v);
  Form55->setVersions(names);
  if (versions.isEmpty()) {
    ui::error(QStringLiteral("Файл образов(") + name + QStringLiteral(") не содержит наименований версий!"));
    return false;
  }
  int chosen = 0;
  const bool accepted = Form55->choose(chosen);
  ImageVersion = versions.value(chosen);
  NewMemoryFormat = ImageVersion.contains("LPC");
  CheckImageSums();
  return accepted;
}

void CheckImageSums() {
  ImagePageSumOk = memimg::CheckImageSums(ImageBuffer(), QString::fromLatin1(ImageVersion));
}

int ShowHexView(const QString& caption, int button1Result, MemoryView bytes) {
  TForm54& f = *Form54;
  f.setWindowTitle(caption);
  f.setButton1(QStringLiteral("&Образ"), button1Result);
  f.setHexSource(bytes);
  return f.execView();
}

int ShowDumpView() {
  return ShowHexView(QStringLiteral("Дамп контрольной памяти (CMOS)"), mrYes, ImageBuffer());
}

int ShowImageView() {
  Form54->setButton1(QStringLiteral("&Дамп"), mrNo);
  return Form54->execView();
}

bool ShowImageRecord(const QByteArray& name) {
  const memimg::ImageRecord rec =
      memimg::ImageDescription(ReadDescription()).readRecord(ImageVersion, name);
  const int level = ImageFields.level;
  ImageFields.fields[level] = rec.fields;
  const MemoryView m = ImageBuffer();
  QStringList lines;
  for (int i = 0; i < rec.fields.size(); ++i) {
    ImageFields.index[level] = i;
    const bool* crc = level == 0 && i < 3 ? &ImagePageSumOk[i] : nullptr;
    lines << memimg::FieldListLine(rec.fields[i], m, CurrentFieldOffset(), crc, NewMemoryFormat,
                                   fromOem());
  }
  ImageFields.index[level] = 0;
  Form54->showRecord(QStringLiteral("Содержимое памяти (") + OemFieldText(name) + u')', lines);
  if (!rec.error.isEmpty()) ui::error(rec.error);
  else if (!rec.found) ui::error(QStringLiteral("Отсутствует или испорчен файл образа!"));
  return rec.found;
}

quint16 CurrentFieldOffset() { return ImageFields.currentFieldOffset(); }

void OpenImageEntry() {
  const int level = ImageFields.level;
  const int row = Form54->currentEntry();
  if (row < 0 || row >= ImageFields.fields[level].size()) return;
  ImageFields.index[level] = row;
  const memimg::ImageField field = ImageFields.fields[level][row];
  const quint32 v = CurrentFieldOffset();
  switch (field.FieldType) {
    case memimg::kSubRecord:
      if (level + 1 >= memimg::kImageLevels) {
        ui::error(QStringLiteral("Записи образа вложены глубже %1 уровней!").arg(memimg::kImageLevels));
        return;
      }
      ++ImageFields.level;
      ShowImageRecord(field.Comment);
      return;
    case memimg::kParamWords: return ShowParamWords(v);
    case memimg::kPayments: return ShowPayments(v);
    default: OpenImageForm(field.FieldType, v); return;
  }
}

void LeaveImageLevel() {
  // Leaving level 0 sets the level back to 0 and closes the window with mrCancel, which also ends
  // CmosImageDialog. Going from level 2 to level 1 takes the record name from the field chosen at
  // level 0. The redrawn list starts at its first line again.
  const int level = --ImageFields.level;
  if (level < 0) {
    ImageFields.level = 0;
    Form54->done(mrCancel);
  } else if (level == 0) {
    ShowImageRecord(kTopRecord);
  } else if (const memimg::ImageField* parent = ImageFields.chosen(level - 1)) {
    ShowImageRecord(parent->Comment);
  }
}

void SaveListToFile(QListWidget* list) {
  // Saving a part takes two calls. Declining the question switches the list to multiple selection
  // and returns; the next call finds that mode, skips the question and writes the marked lines.
  if (list->selectionMode() != QAbstractItemView::MultiSelection &&
      !ui::confirm(QStringLiteral("Сохранить весь протокол?"))) {
    ui::warning(QStringLiteral("Отметьте часть протокола для записи и нажмите ENTER!"
                               "Для отмены операции нажмите ESC!"));
    list->setFocus();
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->clearSelection();  // the marks start empty
    return;
  }
  // If nothing was marked, the whole list is written.
  const bool marked = list->selectionMode() == QAbstractItemView::MultiSelection &&
                      !list->selectedItems().isEmpty();
  if (!OpenFileDialog(ListFile, 3, true)) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return;
  }
  QByteArray bytes;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    if (marked && !item->isSelected()) continue;
    // Lines are cut to 98 characters, converted for the register's encoding and ended with CR LF.
    bytes += memimg::RegisterBytes(item->text().left(98), fromOem()) + "\r\n";
  }
  // The flush brings out write errors that would otherwise stay hidden in the file's buffer until
  // it is closed.
  const bool written = ListFile.write(bytes) == bytes.size() && ListFile.flush();
  const QString name = ListFile.fileName();
  ListFile.close();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!written) ui::error(QStringLiteral("Файл ") + name + QStringLiteral(" не записан!"));
}

ProgressWindow::ProgressWindow(const QString& caption, int minimum, int maximum) {
  if (!Form53) return;
  Form53->showProgress(caption, minimum, maximum);
  ui::flushWindowSystem();
}

ProgressWindow::~ProgressWindow() {
  if (!Form53) return;
  Form53->hideProgress();
}

void ProgressWindow::setPosition(int position) {
  if (!Form53) return;
  Form53->setProgress(position);
}
