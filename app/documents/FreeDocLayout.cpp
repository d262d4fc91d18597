#include "FreeDocLayout.h"

#include "SectionVisit.h"

#include <algorithm>

TFreeDocLayout FreeDocLayout;

namespace {

using section_visit::indexed;

const char* const kSections[FreeDocKinds] = {"RECEIPT", "SLIP_71", "SLIP_77", "RECEIPT_DEP",
                                             "SLIP_DEP"};

// Positions first..last-1 on line p+1, column 1, attribute 1 by default.
template <class V>
void positions(V& v, int first, int last) {
  TFreeDocLayout& l = FreeDocLayout;
  for (int p = first; p < last; ++p) {
    v.number(indexed("NoLine", p), l.NoLine[p], p + 1);
    v.number(indexed("NoCol", p), l.NoCol[p], 1);
    v.number(indexed("Font", p), l.Font[p], 1);
  }
}

// The free requisites in use: a count above the table is the table, a
// negative one is read as one requisite; a writer writes none for it.
int fieldsInUse(qint32 recNum, bool reading) {
  if (recNum < 0) return reading ? 1 : 0;
  return std::min<qint32>(recNum, TFreeDocLayout::kFields);
}

template <class V>
void walkLayout(V& v, int kind) {
  TFreeDocLayout& l = FreeDocLayout;
  v.number(QStringLiteral("DocType"), l.DocType, 0);
  v.number(QStringLiteral("PayType"), l.PayType, 0);
  v.number(QStringLiteral("PageNum"), l.PageNum, 1);
  v.number(QStringLiteral("FlipFOffs"), l.FlipFOffs, 0);
  v.number(QStringLiteral("HCopyNum"), l.HCopyNum, 2);
  v.number(QStringLiteral("VCopyNum"), l.VCopyNum, 1);
  v.number(QStringLiteral("LOffs"), l.LOffs, 44);
  v.number(QStringLiteral("VGap"), l.VGap, 3);
  v.number(QStringLiteral("LGap"), l.LGap, 24);
  v.text(QStringLiteral("Sum"), l.Sum, QStringLiteral("1.11"));
  positions(v, 0, kCommonPositions);
  if (IsDeptKind(kind)) {
    v.number(QStringLiteral("Depart"), UseInfo.DeptDocSums.Depart, 0);
    v.number(QStringLiteral("Document"), UseInfo.DeptDocSums.Document, 0);
    positions(v, kCommonPositions, kDeptPositionsEnd);
  }
  v.number(QStringLiteral("FRecs_RecNum"), l.FRecs_RecNum, 1);
  const int inUse = fieldsInUse(l.FRecs_RecNum, v.reading);
  if (v.reading) l.FRecs_RecNum = inUse;
  for (int i = 0; i < inUse; ++i) {
    FreeDocField& f = l.FRecs[i];
    v.number(indexed("FRecs_Line", i), f.Line, 10);
    v.number(indexed("FRecs_Col", i), f.Col, 1);
    v.number(indexed("FRecs_Font", i), f.Font, 1);
    v.number(indexed("FRecs_JourNo", i), f.JourNo, 0);
    v.number(indexed("FRecs_PrintMode", i), f.PrintMode, 3);
    v.text(indexed("FRecs_Info", i), f.Info, QStringLiteral("Строка") + QString::number(i));
  }
}

}  // namespace

QString FreeDocSection(int kind) {
  return kind >= 0 && kind < FreeDocKinds ? QString::fromLatin1(kSections[kind]) : QString();
}

void ReadFreeDocLayout(int kind) {
  if (FreeDocSection(kind).isEmpty()) return;
  section_visit::read(FreeDocSection(kind), [&](auto& v) { walkLayout(v, kind); });
}

void WriteFreeDocLayout(int kind) {
  if (FreeDocSection(kind).isEmpty()) return;
  section_visit::write(FreeDocSection(kind), [&](auto& v) { walkLayout(v, kind); });
}
