// The fields of the settings record UseInfo that belong to the documents:
// the sample-document sections, [ParametrDoc] and [DEPART].
// Plain data; IniRdWr.h joins it into TUseInfo.
#pragma once

#include "Types.h"

#include <QString>
#include <QtGlobal>

struct TDocumentFields {
  // [StartDoc]
  quint8 DocType = 0;
  ShortText<15> TableNo;
  ShortText<15> PlaceNo;
  ShortText<30> AccountNo;
  quint8 Copies = 0, CopiesH = 0, CopiesV = 0;
  quint16 OffsL = 0, OffsT = 0, OffsBH = 0, OffsBV = 0;
  quint8 OffsBS = 0;
  // [ItemDoc]
  ShortText<40> WareName;
  ShortText<20> WareCode;
  ShortText<14> Price;
  ShortText<14> Count;
  ShortText<3> Measure;
  quint8 WareType = 0, WareDepart = 0, Ware = 0;
  ShortText<20> SecID;
  TDeptDocSums DeptDocSums;  // [DEPART]; Depart, Document: layout sections
  quint8 PayType = 0;        // [TenderDoc]
  TDeptTable DeptTable;      // [DEPART]
  ShortText<14> TenderSum;   // [TenderDoc]
  ShortText<40> CardName;
  quint8 OType = 0;          // [ComissionDoc]
  ShortText<14> CashSum;     // [FromToCash]
  ShortText<14> Percent;     // [ComissionDoc]
  ShortText<14> Sum;
  // [ParametrDoc]
  quint8 DrawOn = 0, DrawOff = 0;
  quint16 DocParam = 0, DocParam1 = 0, SlipTim = 0;
  // Long texts: several lines joined with "|".
  QString AdditHeader, AdditHeaderNew, AdditTail;  // [ParametrDoc]
  QString AdditStart, AdditItem, AdditTotal, AdditTender, AdditComment, AdditComission,
      AdditCash;     // the sample-document sections
  QString AdditTax;  // kept for the run only
  QString AdditShift;        // [StartDoc]
};
