// The control-memory image viewer: a binary file of the register's control
// memory loaded into the exchange buffer and shown in TForm54, as a hex dump
// or as the fields of the image description file's records; the list saver
// and the progress display shared with the fiscal-memory dump analysis.
#pragma once

#include "ImageFile.h"
#include "MemoryFields.h"

#include <QByteArray>
#include <QString>
#include <array>

class QListWidget;

extern qint32 DumpFileSize;        // of the file last loaded or shown as a hex dump
extern QByteArray ImageVersion;    // chosen in the version list
extern bool NewMemoryFormat;       // memory data in the new layout
extern std::array<bool, 3> ImagePageSumOk;
extern memimg::ImageLevels ImageFields;  // the records open on each level

// The loaded control-memory image: the exchange buffer up to DumpFileSize.
memimg::MemoryView ImageBuffer();
// The image description file: the program file with the extension "img".
QString ImageDescriptionFileName();
// Text of the register's bytes in the lists and forms: from OEM with FlagOem 0.
QString OemFieldText(const QByteArray& bytes);

void CMOS2Click();  // bound to no menu item
void CmosImageDialog();
bool SelectImageVersion();
void CheckImageSums();
int ShowDumpView();
// TForm54's hex view of the bytes, "&Образ" closing it with button1Result.
int ShowHexView(const QString& caption, int button1Result, memimg::MemoryView bytes);
int ShowImageView();
bool ShowImageRecord(const QByteArray& name);
void OpenImageEntry();
// Esc in the structured view's list: one level up, or the viewer closes.
void LeaveImageLevel();
quint16 CurrentFieldOffset();

// Writes all or the marked lines of the list to a text file.
void SaveListToFile(QListWidget* list);

// TForm53 as a plain progress display while it lives: its button hidden,
// shown without modality.
class ProgressWindow {
public:
  ProgressWindow(const QString& caption, int minimum, int maximum);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
  void setPosition(int position);
};
