// The image of a free-form document as it would be printed: every requisite
// of the layout with a sample text, on the character grid of the paper
// (column c at x = (c+1)*8, line l at y = (l+1)*14) with the attributes of
// its line, the copies of a slip, the EKLZ control lines and the rulers.
// Built from the layout in memory and what the open dialog holds.
#pragma once

#include "FreeDocLayout.h"

#include <QDate>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTime>
#include <array>
#include <vector>

// One item of the image.
struct StrFormat {
  qint32 Line = 0;
  qint32 Col = 0;
  quint8 Attr = 0;       // LineAttr; bit 1: a fixed requisite (the other font)
  quint8 PrintMode = 3;  // 1 the document, 2 the copy, 3 both
  QString Text;
};

// What the open dialog holds.
struct PreviewInput {
  int variant = 0;  // 0 TForm12, 1 TForm68, 2 TForm12 with the check code
  bool onReceiptTape = true;
  QString docType;  // the selected document type as shown
  QString sum;      // the sum input
  int department = -1;  // TForm68's inputs; -1: none
  int goods = -1;
  std::array<bool, 16> payChecked{};
};

// The sample numbers: from GetNumbers and GetSerialNum, or these when they
// fail.
struct PreviewNumbers {
  QString serial = QStringLiteral("XXXXXXXXXXX");
  quint16 document = 123;
  quint16 receipt = 3;
  quint16 slip = 3;
  QDate date = QDate::currentDate();
  QTime time = QTime::currentTime();
};

// "0" in front of the decimal number up to n characters, then its first n.
QString ZeroPad(qint64 number, int n);

class QPainter;

class DocPreview {
public:
  static constexpr int kCellWidth = 8;
  static constexpr int kLineHeight = 14;
  static constexpr int kTapeWidth = 336;  // 42 columns
  static constexpr int kSlipWidth = 720;  // 90 columns
  static constexpr int kMaxItems = 101;
  // The image shows at most this many lines, whatever the layout says.
  static constexpr int kMaxLines = 500;

  DocPreview(const TFreeDocLayout& layout, const TDeptDocSums& sums, const TDeptTable& table,
             const QString& operName, const PreviewInput& input, const PreviewNumbers& numbers);

  // BuildPreviewItems, SortPreviewItems (with the control lines) and
  // ShiftDoubleHeight.
  void build();
  // The items drawn, the copies and the rulers; wrapping moves later items
  // down.
  QImage render();

  std::vector<StrFormat> items;
  int lastLine = 0;  // PreviewLastLine
  int copiesDown = 1;
  int copiesAcross = 1;
  int width = kTapeWidth;
  // Where each item was drawn on the document (empty: only on the copy).
  std::vector<QRect> drawn;
  // The lines the image shows (PreviewLastLine and the copies down).
  int imageLines() const;

private:
  QString sample(int kind) const;
  void add(qint32 line, qint32 col, quint8 attr, quint8 printMode, const QString& text);
  void sortItems();
  void shiftDoubleHeight();
  void drawItem(QPainter& p, std::size_t i);
  // shown false: only what the text's wrapping does to the later items
  void drawText(QPainter& p, std::size_t i, QRect rect, const QImage& text, bool shown);
  void drawRulers(QPainter& p, int lines);

  const TFreeDocLayout& layout_;
  const TDeptDocSums& sums_;
  const TDeptTable& table_;
  QString operName_;
  PreviewInput in_;
  PreviewNumbers numbers_;
  struct TextRect {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  TextRect running_;  // PreviewTextRect
};

// The sample numbers the register gives (GetNumbers, GetSerialNum); the
// fixed ones when a call fails. Neither call is reported.
PreviewNumbers RegisterPreviewNumbers();

// The image of the open dialog's document in TForm86 (variant as
// PreviewInput::variant).
void ShowDocPreview(int variant);
