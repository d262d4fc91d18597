// The free-form document layout and the department section as data: the
// layout record, its five settings sections (one per document kind) and the
// section [DEPART], read from and written to a settings file. Qt Core only.
#pragma once

#include "IniFile.h"
#include "Types.h"

#include <QString>
#include <QtGlobal>
#include <array>

// The document kinds, each with its section.
enum FreeDocKind {
  KindReceipt,     // [RECEIPT]: on the receipt tape
  KindSlip71,      // [SLIP_71]: on a slip sheet
  KindSlip77,      // [SLIP_77]: with the check code at its position
  KindReceiptDep,  // [RECEIPT_DEP]: to departments, on the receipt tape
  KindSlipDep,     // [SLIP_DEP]: to departments, on a slip sheet
  FreeDocKinds
};

// The section of a kind; empty for a kind outside 0..4.
QString FreeDocSection(int kind);
// Kinds 3 and 4 carry departments and payment lines.
inline bool IsDeptKind(int kind) { return kind == KindReceiptDep || kind == KindSlipDep; }

// The attribute byte of a fixed position or a free requisite. The editors set
// only these bits; a value read from the file stays whole. Bit 1 is the
// preview's own mark of a fixed position.
namespace LineAttr {
inline constexpr quint8 Font7x9 = 0x01;  // clear: 9x9
inline constexpr quint8 FixedMark = 0x02;
inline constexpr quint8 HighDensity = 0x08;
inline constexpr quint8 DoubleHeight = 0x10;
inline constexpr quint8 DoubleWidth = 0x20;
inline constexpr quint8 Underline = 0x80;
}  // namespace LineAttr

// The fixed positions: indexes into NoLine, NoCol and Font.
enum FreeDocPosition {
  PosSerialNo,
  PosDocNo,
  PosOperationNo,
  PosDate,
  PosTime,
  PosInn,
  PosDepartment,
  PosCheckCode,  // kind 2 only; in the department kinds a name kept, never sent
  PosGoods,
  PosOperator,
  PosSum,
  PosOperationName,  // kind 2 only
  PosPayment0,       // 12..27: the payment line of index p - 12 (department kinds)
  PosSpare = 28,     // read and written with the department kinds only
  kPositions = 32,   // 29..31 are never used
};
inline constexpr int kCommonPositions = 12;  // 0..11, every kind
inline constexpr int kDeptPositionsEnd = 29;  // 12..28, department kinds

// One free requisite.
struct FreeDocField {
  quint16 Line = 0;
  quint16 Col = 0;
  quint8 Font = 0;       // LineAttr
  quint8 PrintMode = 0;  // 1 main document, 2 copy, 3 both
  quint8 JourNo = 0;     // record number in the journal
  ShortText<88> Info;
};

struct TFreeDocLayout {
  static constexpr int kFields = 32;
  quint8 DocType = 0;    // 0..5
  quint8 PayType = 0;    // 0..15, kinds 0 to 2
  quint8 PageNum = 0;    // copies
  quint8 FlipFOffs = 0;  // offset and flip of the sheet
  quint8 HCopyNum = 0;   // copies across
  quint8 VCopyNum = 0;   // copies down
  quint16 LOffs = 0;     // offset of the copies across, columns
  quint16 VGap = 0;      // offset between copies down, lines
  quint16 LGap = 0;      // line spacing; the driver takes its low byte
  ShortText<14> Sum;     // money text
  std::array<quint16, kPositions> NoLine{};
  std::array<quint16, kPositions> NoCol{};
  std::array<quint8, kPositions> Font{};
  qint32 FRecs_RecNum = 0;  // 0..32 free requisites in use
  std::array<FreeDocField, kFields> FRecs{};
};

inline constexpr int kDeptPayments = 16;
inline constexpr int kDeptTails = 6;  // components of the department document

// The layout (and, for the department kinds, sums.Depart and sums.Document)
// from the section of the kind; missing keys give the defaults, a count of
// free requisites beyond the table is the table. A kind outside 0..4 reads
// nothing.
void ReadLayoutKeys(const IniFile& ini, int kind, TFreeDocLayout& layout, TDeptDocSums& sums);
// The same values back, in one batch, in the reading's key order; keys of
// deleted free requisites stay, after them.
void WriteLayoutKeys(IniFile& ini, int kind, TFreeDocLayout& layout, TDeptDocSums& sums);

// [DEPART]: the sums and components (but Depart and Document), the payment
// check marks and the department table; a TailCount above 6 or a NumDep
// above 11 is taken as the table's size.
void ReadDepartKeys(const IniFile& ini, TDeptDocSums& sums,
                    std::array<bool, kDeptPayments>& payCheck, TDeptTable& table);
// Written in the reading's key order, whatever the file held.
void WriteDepartKeys(IniFile& ini, TDeptDocSums& sums, std::array<bool, kDeptPayments>& payCheck,
                     TDeptTable& table);

// "№" + the department number, blanks up to 12 characters, "Отдел: " + name.
QString DeptListLine(const DeptRecord& department);
// The goods of a row before its end mark, each as two hex digits, "/", the
// flag, "/", the name, joined by ",".
QString FormatGoodsRow(const std::array<GoodsRecord, TDeptTable::kGoods>& row);
// The record index of the department numbered number; -1 when none.
int FindDepartment(const TDeptTable& table, int number);
// Removes department record index and its goods row; the later ones move up.
void RemoveDepartment(TDeptTable& table, int index);
// The reverse of FormatGoodsRow into the department numbered number (one
// appended when there is none and the table has room). Empty on success;
// otherwise the message to show. What was stored before a failure stays.
QString ParseGoodsListText(TDeptTable& table, const QString& text, int number);
