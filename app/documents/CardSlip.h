// The card-payment slip: a confirmation of the card payments of a receipt,
// built as a text file while the receipt is issued and printed as a free
// document after its closing. The file is private to this run: a folder of
// the user's temporary directory that only the user can read.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>
#include <array>

inline constexpr int kSlipWidth = 40;

// One blank, (width - length) div 2 blanks when positive, the text.
QString CenterSlipLine(const QString& text, int width = kSlipWidth);
// One blank, the label, width - both lengths blanks when positive, the value.
QString JustifySlipLine(const QString& label, const QString& value, int width = kSlipWidth);
// Decimal, "0" in front while shorter than five characters.
QString ZeroPad5(int number);
// The text in the register's code page (CP866), whatever FlagOem says.
QByteArray StrToOem(const QString& text);

// Card fields 1 to 7 of the tender's card memo: characters below 20h and
// "|" skipped, ";" opens the next field, the scan ends at an eighth field.
std::array<QString, 7> CardFields(const QString& additTender);
// A sum without "." gets ".00", cut to 14 characters.
QString SlipSum(const QString& tenderSum);

QStringList SlipHeadingLines(int receiptNo, const QDate& date, const QTime& time);
QStringList SlipBlockLines(const std::array<QString, 7>& fields, const QString& cardName,
                           const QString& tenderSum);
QStringList SlipEndingLines();
// Each line in CP866 followed by CR LF.
QByteArray SlipBytes(const QStringList& lines);
// The bytes after the ending: 0A 0A 0A 0A 1B 69 1B 1B.
QByteArray SlipTail();

// Set by a card tender, cleared once the slip is printed or dropped.
extern bool SlipPending;
// The number of the receipt the slip belongs to (answer field 5 of the opening).
extern quint16 SlipReceiptNo;
// True from a successful opening until the slip is printed or dropped.
bool SlipStarted();
// The slip file of this run; empty until the first opening made it.
QString CardSlipFileName();

// After an opening that gave a document number: the heading, a new file.
void BeginCardSlip();
// After a card tender the register accepted: one block; stores UseInfo's
// TenderSum with ".00" when it has no ".".
void AddCardSlipPayment();
// After a successful closing with SlipPending: the ending, FreeDoc, code 29.
void PrintCardSlip();
// The receipt ended without a slip to print (closed without card tender,
// or cancelled): its blocks are dropped.
void DropCardSlip();
// State of a new run; the file and its folder are removed.
void ResetCardSlip();
