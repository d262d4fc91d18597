/*
 * Draws how a free-form document will look on paper, from the layout in memory, the values in the
 * dialog and the numbers read from the register. ShowDocPreview gathers these, build() turns them
 * into positioned text items, and render() paints the items on a character grid, adds copies and
 * rulers and cuts the page to its height. build() must run before render(), and again before
 * another render(), because texts that wrap move the later items and lastLine during painting.
 */
#include "Preview.h"

#include "DeptTable.h"
#include "FreeForm.h"
#include "IniRdWr.h"
#include "MainDef.h"
#include "Numbers.h"
#include "Ui.h"
#include "Unit12.h"
#include "Unit68.h"
#include "Unit86.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

constexpr int W = DocPreview::kCellWidth;
constexpr int H = DocPreview::kLineHeight;

// The sample kind of each fixed position 0..11 per variant: a dash (not
// shown) is kNone, an empty item kEmpty.
constexpr int kNone = -1;
// An empty item still takes part in the sorting and counts towards lastLine; a kNone position does
// neither.
constexpr int kEmpty = -2;
// Rows are positions and columns are variants. Position 1 shows kind 2, the receipt or slip
// number, in variants 0 and 1, but kind 1, the document number, in variant 2.
constexpr int PreviewKindTable[kCommonPositions][3] = {
    {0, 0, 0},         {2, 2, 1},          {kNone, 1, 2}, {3, 3, 3},
    {4, 4, 4},         {5, 5, 5},          {kNone, kNone, 6}, {kNone, kEmpty, 7},
    {kNone, kEmpty, 8}, {9, 9, 9},         {10, 10, 10},  {kNone, kNone, 11},
};
// This kind takes two lines, so build() lays it out itself and sample() has no case for it.
constexpr int kKpkKind = 7;

const char* const PreviewPayNames[] = {"НАЛИЧНЫЕ",     "КРЕДИТ",       "ПЛАТ. КАРТА",
                                       "ПЛАТ. КАРТА2", "ПЛАТ. КАРТА3", "ПЛАТ. КАРТА4"};

QString payName(int index) {
  // Payments past the named ones show their index: 6 gives "ВИД ОПЛАТЫ 6".
  if (index < int(std::size(PreviewPayNames))) return QString::fromUtf8(PreviewPayNames[index]);
  return QStringLiteral("ВИД ОПЛАТЫ %1").arg(index);
}

// The control lines; Cyrillic Х and Latin X mixed as the register prints them.
const QString kEklzSlip1 = QStringLiteral("ЭКЛЗ ХХХХХХХХXX");
const QString kEklzSlip2 = QStringLiteral("ХХХХХХХХ #ХХХХXX");
const QString kEklzTape = QStringLiteral("ХХХХХХХХ #ХХХХXX         ЭКЛЗ ХХХХХХХХXX");
const QString kKpkLine1 = QStringLiteral("ЭКЛЗ XХХХХХХХХХ");

// The font of an item: the fixed requisites' and the free requisites',
// both of fixed pitch.
QFont itemFont(quint8 attr) {
  QFont f(attr & LineAttr::FixedMark ? QStringLiteral("Fixedsys") : QStringLiteral("Courier New"));
  // The hint and the fixed pitch steer Qt to another monospaced font where the named one is not
  // installed.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPixelSize(12);
  f.setBold(attr & LineAttr::HighDensity);
  f.setUnderline(attr & LineAttr::Underline);
  return f;
}

// The text on the 8 by 14 grid, one character a cell.
QImage textImage(const StrFormat& item) {
  // At least one cell, since an empty text would otherwise give an image of zero width, which
  // cannot be painted on.
  const int n = std::max<int>(1, int(item.Text.size()));
  QImage img(n * W, H, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setFont(itemFont(item.Attr));
  p.setPen(Qt::black);
  for (int i = 0; i < item.Text.size(); ++i)
    p.drawText(QRect(i * W, 0, W, H), Qt::AlignCenter, QString(item.Text[i]));
  // Drawn in one stroke over all cells, so the underline has no gaps between the separately drawn
  // characters.
  if (item.Attr & LineAttr::Underline) p.drawLine(0, H - 2, n * W - 1, H - 2);
  return img;
}

}  // namespace

QString ZeroPad(qint64 number, int n) {
  QString s = QString::number(number);
  // 42 in 5 places gives 00042. A longer number keeps its first n digits, so the result is n
  // characters wide in either case.
  if (s.size() < n) s = QString(n - s.size(), u'0') + s;
  return s.left(n);
}

DocPreview::DocPreview(const TFreeDocLayout& layout, const TDeptDocSums& sums,
                       const TDeptTable& table, const QString& operName,
                       const PreviewInput& input, const PreviewNumbers& numbers)
    : layout_(layout), sums_(sums), table_(table), operName_(operName), in_(input),
      numbers_(numbers) {
  // Only a slip takes its copies and width from here; for the tape the members keep their initial
  // values.
  if (!in_.onReceiptTape) {
    copiesDown = layout.VCopyNum;
    copiesAcross = layout.HCopyNum;
    width = kSlipWidth;
  }
}

QString DocPreview::sample(int kind) const {
  switch (kind) {
    case 0: return numbers_.serial;
    case 1: return ZeroPad(numbers_.document, 5);
    case 2: return ZeroPad(in_.onReceiptTape ? numbers_.receipt : numbers_.slip, 5);
    case 3: return numbers_.date.toString(QStringLiteral("dd-MM-yyyy"));
    case 4: return numbers_.time.toString(QStringLiteral("hh:mm"));
    case 5: return QString(12, u'Х');
    case 6:
    case 8: {
      // The department is matched by its number, not its index, and the first match decides: if
      // its goods lack the wanted number the text is empty, and no later department is searched.
      for (int i = 0; i < table_.NumDep && i < TDeptTable::kDepartments; ++i) {
        if (table_.Departments[std::size_t(i)].Index != in_.department) continue;
        if (kind == 6) return table_.Departments[std::size_t(i)].Name;
        for (const GoodsRecord& g : table_.Goods[std::size_t(i)]) {
          if (g.Index == GoodsRecord::kEnd) break;
          if (g.Index == in_.goods) return g.Name;
        }
        return {};
      }
      return {};
    }
    case 9: return operName_;
    // Converted to kopecks and back, so the typed sum appears in the same form as the payment
    // sums.
    case 10: return KopecksToStr(StrToKopecks(in_.sum));
    case 11: return in_.docType.toUpper();
  }
  return {};
}

void DocPreview::add(qint32 line, qint32 col, quint8 attr, quint8 printMode, const QString& text) {
  // Items past the limit are dropped without a message.
  if (int(items.size()) >= kMaxItems) return;
  items.push_back({line, col, attr, printMode, text});
}

void DocPreview::build() {
  items.clear();
  lastLine = 0;
  // Keeps the column index within the three columns of PreviewKindTable.
  const int v = std::clamp(in_.variant, 0, 2);
  for (int p = 0; p < kCommonPositions; ++p) {
    const int kind = PreviewKindTable[p][v];
    if (kind == kNone) continue;
    const auto i = static_cast<std::size_t>(p);
    const qint32 line = layout_.NoLine[i];
    // Column 0 would fall under the line ruler at the left edge, so it is shown as column 1.
    const qint32 col = layout_.NoCol[i] == 0 ? 1 : layout_.NoCol[i];
    // bit 1 set, never added: an attribute with it already keeps its other bits
    const quint8 attr = layout_.Font[i] | LineAttr::FixedMark;
    if (kind == kKpkKind) {
      add(line, col, attr, 3, kKpkLine1);
      add(line + 1, col, attr, 3, kEklzSlip2);
      lastLine = std::max(lastLine, line + 1);
      continue;
    }
    add(line, col, attr, 3, kind == kEmpty ? QString() : sample(kind));
    lastLine = std::max(lastLine, line);
  }
  if (v == 1) {
    for (int i = 0; i < kDeptPayments; ++i) {
      if (!in_.payChecked[std::size_t(i)]) continue;
      const auto p = static_cast<std::size_t>(PosPayment0) + static_cast<std::size_t>(i);
      add(layout_.NoLine[p], layout_.NoCol[p], layout_.Font[p] | LineAttr::FixedMark, 3,
          payName(i) + QStringLiteral(" ") + KopecksToStr(sums_.PaySum[std::size_t(i)]));
      lastLine = std::max<int>(lastLine, layout_.NoLine[p]);
    }
  }
  for (int i = 0; i < layout_.FRecs_RecNum && i < TFreeDocLayout::kFields; ++i) {
    const FreeDocField& f = layout_.FRecs[std::size_t(i)];
    add(f.Line, f.Col == 0 ? 1 : f.Col, f.Font, f.PrintMode, f.Info);
    lastLine = std::max<int>(lastLine, f.Line);
  }
  // The sorting must come first: the shift expects the items of a line side by side, and it also
  // has to move the control lines that sortItems() appends.
  sortItems();
  shiftDoubleHeight();
}

void DocPreview::sortItems() {
  // equal items keep their order
  std::stable_sort(items.begin(), items.end(), [](const StrFormat& a, const StrFormat& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Col < b.Col;
  });
  if (in_.variant == 2) return;  // the check code position carries the control lines
  // After the sorting the last item has the greatest line. If that is 10, the control lines go to
  // 11 and 12, and a lastLine of 10 becomes 12 on a slip or 13 on the tape, which leaves a blank
  // line at the end.
  const qint32 after = items.empty() ? 0 : items.back().Line;
  if (in_.onReceiptTape) {
    add(after + 1, 1, 3, 3, in_.docType.toUpper());
    add(after + 2, 1, 3, 3, kEklzTape);
    lastLine += 3;
  } else {
    // The control lines of a slip start at the leftmost column in use, and at column 80 at most.
    qint32 col = 80;
    for (const StrFormat& s : items) col = std::min(col, s.Col);
    add(after + 1, col, 3, 3, kEklzSlip1);
    add(after + 2, col, 3, 3, kEklzSlip2);
    lastLine += 2;
  }
}

void DocPreview::shiftDoubleHeight() {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!(items[i].Attr & LineAttr::DoubleHeight)) continue;
    const qint32 line = items[i].Line;
    // The search for first cannot run past the end, since item i itself is on this line.
    std::size_t first = 0;
    while (items[first].Line != line) ++first;
    std::size_t end = first;
    while (end < items.size() && items[end].Line == line) ++end;
    for (std::size_t j = first; j < end; ++j)
      if (!(items[j].Attr & LineAttr::DoubleHeight)) ++items[j].Line;
    for (std::size_t j = end; j < items.size(); ++j) ++items[j].Line;
    ++lastLine;
  }
}

int DocPreview::imageLines() const {
  // With lastLine 20, VGap 5 and 3 copies this is 20 + 2 * 25 = 70 lines before the limit. A copy
  // count of 0 counts as one, and the product is worked in 64 bits so that it cannot overflow
  // before the clamp.
  const qint64 lines = qint64(lastLine) + qint64(std::max(copiesDown, 1) - 1) * (layout_.VGap + lastLine);
  return int(std::clamp<qint64>(lines, 0, kMaxLines));
}

void DocPreview::drawText(QPainter& p, std::size_t i, QRect rect, const QImage& text, bool shown) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const QImage scaled = text.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (shown) p.drawImage(rect.topLeft(), scaled);
  // what passes the right edge continues at x 16, as many lines down as it is
  // high; the later items move down also for a text not shown here
  if (rect.left() + rect.width() <= width) return;
  const int lines = rect.height() / H;
  // On a page 640 wide, a text 100 wide at x 600 has cut 40: the first 40 pixels stay and the
  // other 60 continue below. A text that starts beyond the edge has cut 0 and continues whole.
  const int cut = std::max(0, width - rect.left());
  if (shown)
    p.drawImage(QPoint(2 * W, rect.top() + lines * H),
                scaled.copy(cut, 0, scaled.width() - cut, rect.height()));
  // The later items of the same line move too, and lastLine grows with them, so the final height
  // is known only after the last item.
  for (std::size_t j = i + 1; j < items.size(); ++j) items[j].Line += lines;
  lastLine += lines;
}

void DocPreview::drawItem(QPainter& p, std::size_t i) {
  const StrFormat item = items[i];
  const int top = (item.Line + 1) * H;
  if (top != running_.top) {
    // a text after a double-height one of the line above continues after it
    const bool continues = i > 0 && !(item.Attr & LineAttr::DoubleHeight) &&
                           (items[i - 1].Attr & LineAttr::DoubleHeight) &&
                           items[i - 1].Line == item.Line - 1;
    running_.top = top;
    if (!continues) running_.right = 0;
  }
  const QImage text = textImage(item);
  // A text starts no further left than the end of the one before it on the line, so a long text
  // pushes its neighbour along instead of being overwritten.
  const int left = std::max((item.Col + 1) * W, running_.right);
  int right = left + text.width();
  int bottom = top + text.height();
  // Ten characters are 80 pixels wide in the 7x9 font and 80 * 9 / 7 = 102 otherwise; double width
  // adds another 80, giving 182.
  if (!(item.Attr & LineAttr::Font7x9)) right = left + (text.width() * 9) / 7;
  if (item.Attr & LineAttr::DoubleHeight) bottom += text.height();
  if (item.Attr & LineAttr::DoubleWidth) right += text.width();
  const QRect rect(left, top, right - left, bottom - top);
  // Recorded also for a text the main copy does not show, which therefore still takes up its room.
  running_ = {left, top, right, bottom};
  // Bit 1 of PrintMode shows the text on the main copy, bit 2 on the copy beside it; 3 means both.
  const bool main = item.PrintMode & 1;
  if (main) drawn[i] = rect;
  drawText(p, i, rect, text, main);
  if (copiesAcross > 1 && (item.PrintMode & 2)) {
    const int x0 = (layout_.LOffs - 1) * W;
    const int end = rect.left() + rect.width();
    // With LOffs 41, x0 is 320. A text from 16 to 96 is repeated at 336, while one that ends at
    // 400 has passed x0 and is repeated right behind itself at 400.
    const int copyLeft = end < x0 ? rect.left() + x0 : end;
    drawText(p, i, QRect(copyLeft, rect.top(), rect.width(), rect.height()), text, true);
  }
}

void DocPreview::drawRulers(QPainter& p, int lines) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  // Painted after the items, so the margins cover whatever reached into them.
  p.fillRect(QRect(0, 0, width, 2 * H - 4), face);
  p.fillRect(QRect(0, 0, 2 * W, (lines + 2) * H), face);
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(10);
  p.setFont(f);
  p.setPen(Qt::black);
  auto digit = [&p](int x, int y, int d) {
    p.drawText(QRect(x, y, W, 10), Qt::AlignCenter, QString::number(d));
  };
  for (int i = 1; i <= width / W - 2; ++i) {
    digit((i + 1) * W, 10, i % 10);
    // The tens digit stands only above each tenth column: column 20 has a 2 over its 0. The
    // positions use the same (i + 1) * W as drawItem, so the ruler matches the layout's columns.
    if (i % 10 == 0) digit((i + 1) * W, 0, i / 10 % 10);
  }
  for (int i = 1; i <= lines + 1; ++i) {
    digit(7, (i + 1) * H, i % 10);
    if (i % 10 == 0) digit(0, (i + 1) * H, i / 10 % 10);
  }
}

QImage DocPreview::render() {
  // the last line may grow as texts wrap; the image is as high as the
  // lines it shows, never more than kMaxLines
  QImage page(width, (kMaxLines + 2) * H, QImage::Format_RGB32);
  page.fill(Qt::white);
  // Sized before the painting because drawItem writes by index. An item missing from the main copy
  // keeps an empty rectangle.
  drawn.assign(items.size(), QRect());
  running_ = {};
  {
    QPainter p(&page);
    // The order matters: a text that wraps moves only the items after it, so those must not have
    // been painted yet.
    for (std::size_t i = 0; i < items.size(); ++i) drawItem(p, i);
    if (!in_.onReceiptTape) {
      // lines 1 to lastLine again below each copy, VGap lines apart
      const QImage band = page.copy(0, 2 * H, width, lastLine * H);
      for (int k = 1; k < copiesDown; ++k) p.drawImage(0, 2 * H + (layout_.VGap + lastLine) * k * H, band);
    }
    // imageLines() is called only now, when wrapped texts can no longer change lastLine.
    drawRulers(p, imageLines());
  }
  return page.copy(0, 0, width, (imageLines() + 2) * H);
}

PreviewNumbers RegisterPreviewNumbers() {
  PreviewNumbers n;
  // The fields are taken before the next call goes out. A call that fails leaves its numbers at
  // their defaults, and the preview is still shown.
  if (drv::call(::GetNumbers) == 0) {
    n.document = drv::GetFldWord(ans::GetNumbers::document);
    n.receipt = drv::GetFldWord(ans::GetNumbers::receipt);
    n.slip = drv::GetFldWord(ans::GetNumbers::slip);
  }
  if (drv::call(::GetSerialNum) == 0) n.serial = drv::GetFldStr(ans::GetSerialNum::serial);
  return n;
}

void ShowDocPreview(int variant) {
  const bool dept = variant == 1;
  // The type and the sum come from the dialog as they stand there now, while positions, fonts and
  // free requisites come from FreeDocLayout.
  const FreeDocDialog& d = dept ? static_cast<const FreeDocDialog&>(*Form68) : *Form12;
  PreviewInput in;
  in.variant = variant;
  in.onReceiptTape = OnReceiptTape;
  in.docType = d.documentType();
  in.sum = d.sum();
  // Read from Form68 in every variant, also when the document itself belongs to Form12, so that
  // form must exist.
  in.department = Form68->department();
  in.goods = Form68->goods();
  for (int i = 0; i < kDeptPayments; ++i) in.payChecked[std::size_t(i)] = Form68->payChecked(i);
  DocPreview preview(FreeDocLayout, UseInfo.DeptDocSums, UseInfo.DeptTable, UseInfo.OperName, in,
                     RegisterPreviewNumbers());
  preview.build();
  Form86->setImage(preview.render());
  ui::exec(*Form86);
}
