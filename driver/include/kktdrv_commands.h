/* The register's commands: one row per driver function.
 *
 *   KKT_COMMAND(function, code, (C parameters), (argument kinds))
 *
 * Argument kinds, in the order they go on the wire:
 *   KKT_INT(p)       32-bit integer, decimal
 *   KKT_BYTE(p)      byte 0..255 (the low 8 bits), decimal
 *   KKT_WORD(p)      16-bit word (the low 16 bits), decimal
 *   KKT_TEXT(p, n)   text of at most n bytes, no byte below 20h; null = empty
 *   KKT_SECRET(p, n) like KKT_TEXT, shown as '*' by GetCommand
 *   KKT_DATA(p, len) binary data of len bytes, escaped on the wire
 *   KKT_OPT_TEXT(p, n) like KKT_TEXT, but a null leaves the field off (last
 *                    arguments only); read as KKT_TEXT unless defined
 *
 * KKT_COMMAND_BY_HAND rows are functions the driver writes by hand (their
 * wire arguments are not the C parameters); read as KKT_COMMAND unless the
 * includer defines it.
 *
 * The includer defines KKT_COMMAND (and the kinds, when it uses them); the
 * end of this file undefines them all, so the table can be included again.
 * Codes 00h and 01h are the driver's own (GetLastAnswer, opening handshake).
 * The answers' data fields by name: kktdrv_answers.h.
 */
#ifndef KKT_COMMAND_BY_HAND
#define KKT_COMMAND_BY_HAND KKT_COMMAND
#endif
#ifndef KKT_OPT_TEXT
#define KKT_OPT_TEXT KKT_TEXT
#endif
KKT_COMMAND(StartSeans,        0x02, (void), ())
KKT_COMMAND(CashDriverEnable,  0x03, (int32_t enable), (KKT_INT(enable)))
KKT_COMMAND(ChangeBaudrate,    0x04, (const char* baud), (KKT_TEXT(baud, 6)))
KKT_COMMAND(SetInterfaceParam, 0x05, (const char* baud, int32_t fiveWire, int32_t dateTime),
            (KKT_TEXT(baud, 6), KKT_BYTE(fiveWire), KKT_BYTE(dateTime)))

/* Receipts. Money is text: digits with an optional "." or "," and up to two
 * fraction digits; answers give money as "12.50". Quantities in thousandths.
 * Answers: StartReceiptPlus 5 receipt number in the shift; ItemReceiptEx and
 * ItemDepReceiptEx 5 operation sum, 6 document sum; Total/SubTotal 5 document
 * sum; TenderReceiptEx 5 still due, 6 change; ComissionReceiptEx 5 percent,
 * 6 discount or markup sum, 7 document sum. */
KKT_COMMAND(StartReceiptPlus,   0x10,
            (int32_t docType, int32_t copies, const char* tableNo, const char* placeNo,
             const char* accountNo, const char* lines),
            (KKT_BYTE(docType), KKT_BYTE(copies), KKT_TEXT(tableNo, 15), KKT_TEXT(placeNo, 15),
             KKT_TEXT(accountNo, 30), KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(ItemReceiptEx,      0x11,
            (const char* name, const char* code, const char* measure, const char* section,
             const char* lines, const char* price, int32_t quantity, int32_t department),
            (KKT_TEXT(name, 40), KKT_TEXT(code, 20), KKT_TEXT(measure, 3), KKT_TEXT(section, 20),
             KKT_TEXT(lines, KKT_MAX_TEXT_ARG), KKT_TEXT(price, 14), KKT_INT(quantity),
             KKT_BYTE(department)))
KKT_COMMAND(ItemDepReceiptEx,   0x12,
            (int32_t department, int32_t ware, const char* price, int32_t quantity,
             const char* measure, const char* code, const char* lines),
            (KKT_BYTE(department), KKT_BYTE(ware), KKT_TEXT(price, 14), KKT_INT(quantity),
             KKT_TEXT(measure, 3), KKT_TEXT(code, 20), KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(TotalReceiptPlus,   0x13, (const char* lines), (KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(SubTotalReceiptPlus, 0x14, (const char* lines), (KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(TenderReceiptEx,    0x15,
            (int32_t payment, const char* sum, const char* cardName, const char* lines),
            (KKT_BYTE(payment), KKT_TEXT(sum, 14), KKT_TEXT(cardName, 40),
             KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
/* kind 0 markup, 1 discount; percent in hundredths of a percent (0: use sum). */
KKT_COMMAND(ComissionReceiptEx, 0x16,
            (int32_t kind, int32_t percent, const char* sum, const char* lines),
            (KKT_BYTE(kind), KKT_INT(percent), KKT_TEXT(sum, 14), KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(TaxReceiptPlus,     0x17, (int32_t tax, const char* lines),
            (KKT_BYTE(tax), KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(BarcodeReceipt,     0x18,
            (int32_t type, int32_t textPosition, int32_t font, int32_t height, int32_t width,
             const char* code),
            (KKT_BYTE(type), KKT_BYTE(textPosition), KKT_BYTE(font), KKT_BYTE(height),
             KKT_BYTE(width), KKT_TEXT(code, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(CommentReceipt,     0x19, (const char* lines), (KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(CloseReceipt,       0x1A, (void), ())
KKT_COMMAND(CancelReceipt,      0x1B, (void), ())
/* Free document: the bytes as they are printed (CR LF between lines). */
KKT_COMMAND(FreeDoc,            0x1C, (const void* data, int32_t length), (KKT_DATA(data, length)))

/* Cash, shift and reports. Answers: To/FromCashEx 5 cash before, 6 after;
 * GetNumbers 5 last document, 6 last receipt, 7 last slip document (words);
 * GetMony 5..23, GetEReport(55, 0) 5..22, GetEReport(54, payment) 5..10,
 * GetCounters 5..18 (words): see docs/emulator.md. */
KKT_COMMAND(ToCashEx,           0x20, (const char* sum, const char* lines),
            (KKT_TEXT(sum, 14), KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(FromCashEx,         0x21, (const char* sum, const char* lines),
            (KKT_TEXT(sum, 14), KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(XReport,            0x22, (void), ())
KKT_COMMAND(ShiftClose,         0x23, (void), ())
KKT_COMMAND(ShiftCloseEx,       0x24, (void), ())
KKT_COMMAND(ShiftOpen,          0x25, (const char* lines), (KKT_TEXT(lines, KKT_MAX_TEXT_ARG)))
KKT_COMMAND(GetNumbers,         0x26, (void), ())
KKT_COMMAND(GetMony,            0x27, (void), ())
KKT_COMMAND(GetEReport,         0x28, (int32_t report, int32_t param),
            (KKT_BYTE(report), KKT_INT(param)))
KKT_COMMAND(GetCounters,        0x29, (void), ())
/* The register's serial number. Answer: 5 the number (11 digits). */
KKT_COMMAND(GetSerialNum,       0x2A, (void), ())
/* Status and register information. GetStatusPlus answers 5..10 the six
 * status bytes (GetStatusNum gives them by index 1..6 until the next
 * status request); GetResource 5 registrations left, 6 shifts left, 7 the
 * last shift, 8 "ddmmyy" and 9 "hhnn" the open shift's start ("000000" and
 * "0000": closed); GetFiscalNums 5 type, 6 firmware version, 7 serial
 * number, 8 registration number, 9 INN, 10 storage serial, 11 EKLZ serial,
 * refused with 62 while not registered (the numbers are then read in
 * monitor mode). */
KKT_COMMAND_BY_HAND(GetStatusPlus, 0x2B, (void), ())
KKT_COMMAND(GetResource,        0x2C, (void), ())
KKT_COMMAND(GetFiscalNums,      0x2D, (void), ())

/* Non-fiscal documents: a receipt of free lines (CP866 texts of at most 80
 * characters, the empty ones printed as blank lines up to the last one
 * given), and a free document whose blocks of any bytes (1 to 1000 each)
 * print between its opening and its closing. No answer fields. */
KKT_COMMAND(StartReceiptNF,     0x50, (void), ())
KKT_COMMAND(LineReceiptNF,      0x51, (const char* line), (KKT_TEXT(line, 80)))
KKT_COMMAND(LinesReceiptNF,     0x52,
            (const char* line0, const char* line1, const char* line2, const char* line3,
             const char* line4, const char* line5, const char* line6, const char* line7,
             const char* line8, const char* line9),
            (KKT_TEXT(line0, 80), KKT_TEXT(line1, 80), KKT_TEXT(line2, 80), KKT_TEXT(line3, 80),
             KKT_TEXT(line4, 80), KKT_TEXT(line5, 80), KKT_TEXT(line6, 80), KKT_TEXT(line7, 80),
             KKT_TEXT(line8, 80), KKT_TEXT(line9, 80)))
KKT_COMMAND(CloseReceiptNF,     0x53, (void), ())
KKT_COMMAND(OpenFDoc,           0x54, (void), ())
KKT_COMMAND(PrintFDoc,          0x55, (const void* data, int32_t length), (KKT_DATA(data, length)))
KKT_COMMAND(CloseFDoc,          0x56, (void), ())

/* Fiscal memory. group 0..4, accumulation 0/1; kind 0 short, 1 full; dates
 * "ddmmyy". Report answers: 5 sales total, 6 purchases total. */
KKT_COMMAND(FiscalizationNew,   0x60,
            (const char* oldPassword, const char* newPassword, const char* regNo,
             const char* inn, const char* kpp, int32_t group, int32_t accumulation),
            (KKT_SECRET(oldPassword, 16), KKT_SECRET(newPassword, 16), KKT_TEXT(regNo, 10),
             KKT_TEXT(inn, 12), KKT_TEXT(kpp, 10), KKT_BYTE(group), KKT_BYTE(accumulation)))
KKT_COMMAND(GetDateReport,      0x61,
            (int32_t kind, const char* password, const char* first, const char* last),
            (KKT_BYTE(kind), KKT_SECRET(password, 16), KKT_TEXT(first, 6), KKT_TEXT(last, 6)))
/* Certification: the register's serial number (once). */
KKT_COMMAND(Sertification,      0x63, (const char* serNo), (KKT_TEXT(serNo, 12)))
KKT_COMMAND(GetNumReport,       0x62,
            (int32_t kind, const char* password, int32_t first, int32_t last),
            (KKT_BYTE(kind), KKT_SECRET(password, 16), KKT_WORD(first), KKT_WORD(last)))

/* Register programming, codes 30h..4Fh. Answers: GetParamDoc 5, 6, 7 the
 * three parameter words; GetDrawerParam 5 on-pulse, 6 off-pulse; GetDate 5
 * "DDMMYY", 6 "HHMM"; GetPayment 5 index, 6 name, 7 two lines, 8 change,
 * 9 currency, 10 operations (bits 1 sale, 2 return, 4 purchase), 11 rate;
 * GetTaxes 5 index, 6 name, 7 percent, 8 minimum, 9 kind (0 included);
 * GetDept pairs (number, name) from 5; GetArt triples (number, flag, name)
 * from 5. SetPassword changes the connection's password once the register
 * took it; SetDate sends the computer's date and time; DownloadGraphHeader
 * reads and decodes the picture file (BMP, ICO; its name as the system
 * takes it, not converted; at most 1 MiB and 512 x 256 dots) and sends its
 * width, height and rows of dots (a set bit prints, 8 dots a byte, the left
 * one in bit 7). */
KKT_COMMAND(SetParamDoc,        0x30, (int32_t docParam, int32_t docParam1, int32_t slipTime),
            (KKT_WORD(docParam), KKT_WORD(docParam1), KKT_WORD(slipTime)))
KKT_COMMAND(GetParamDoc,        0x31, (void), ())
KKT_COMMAND(SetDrawerParam,     0x32, (int32_t onPulse, int32_t offPulse, int32_t docParam),
            (KKT_BYTE(onPulse), KKT_BYTE(offPulse), KKT_WORD(docParam)))
KKT_COMMAND(GetDrawerParam,     0x33, (void), ())
KKT_COMMAND(CashDriverOpen,     0x34, (void), ())
KKT_COMMAND(SetPassword,        0x35, (const char* password), (KKT_SECRET(password, 4)))
KKT_COMMAND_BY_HAND(SetDate,    0x36, (void), (KKT_TEXT(date, 6), KKT_TEXT(time, 6)))
KKT_COMMAND(GetDate,            0x37, (void), ())
KKT_COMMAND(SetHeader,          0x38,
            (const char* line1, const char* line2, const char* line3, const char* line4),
            (KKT_TEXT(line1, 40), KKT_TEXT(line2, 40), KKT_TEXT(line3, 40), KKT_TEXT(line4, 40)))
KKT_COMMAND(SetTail,            0x39,
            (const char* line1, const char* line2, const char* line3, const char* line4),
            (KKT_TEXT(line1, 40), KKT_TEXT(line2, 40), KKT_TEXT(line3, 40), KKT_TEXT(line4, 40)))
KKT_COMMAND(SetHeaderNew,       0x3A,
            (const char* line1, const char* line2, const char* line3, const char* line4,
             const char* line5, const char* line6),
            (KKT_TEXT(line1, 40), KKT_TEXT(line2, 40), KKT_TEXT(line3, 40), KKT_TEXT(line4, 40),
             KKT_TEXT(line5, 40), KKT_TEXT(line6, 40)))
/* mode 0: texts 1..3 name sale, return and purchase; 1: six names in the
 * order of the document types. */
KKT_COMMAND(SetOperNames,       0x3B,
            (const char* name1, const char* name2, const char* name3, const char* name4,
             const char* name5, const char* name6, int32_t mode),
            (KKT_TEXT(name1, 40), KKT_TEXT(name2, 40), KKT_TEXT(name3, 40), KKT_TEXT(name4, 40),
             KKT_TEXT(name5, 40), KKT_TEXT(name6, 40), KKT_INT(mode)))
KKT_COMMAND(SetPayment,         0x3C,
            (int32_t index, const char* name, int32_t twoLines, int32_t change, int32_t currency,
             int32_t operations, const char* rate),
            (KKT_BYTE(index), KKT_TEXT(name, 19), KKT_BYTE(twoLines), KKT_BYTE(change),
             KKT_BYTE(currency), KKT_BYTE(operations), KKT_TEXT(rate, 19)))
KKT_COMMAND(GetPayment,         0x3D, (int32_t index), (KKT_BYTE(index)))
KKT_COMMAND(SetTaxes,           0x3E,
            (int32_t index, int32_t kind, const char* name, const char* percent,
             const char* minimum),
            (KKT_BYTE(index), KKT_BYTE(kind), KKT_TEXT(name, 19), KKT_TEXT(percent, 19),
             KKT_TEXT(minimum, 19)))
KKT_COMMAND(GetTaxes,           0x3F, (int32_t index), (KKT_BYTE(index)))
/* group 0..4; a null operator sends no operator field at all. */
KKT_COMMAND(ChangeService,      0x40, (int32_t group, const char* oper),
            (KKT_BYTE(group), KKT_OPT_TEXT(oper, 40)))
/* Departments: CloseDept starts a new list, AddDept adds to it, SetDept
 * makes it the register's; goods alike, SetArt for one department. */
KKT_COMMAND(CloseDept,          0x41, (void), ())
KKT_COMMAND(AddDept,            0x42, (int32_t index, const char* name),
            (KKT_BYTE(index), KKT_TEXT(name, 22)))
KKT_COMMAND(SetDept,            0x43, (void), ())
KKT_COMMAND(GetDept,            0x44, (void), ())
KKT_COMMAND(CloseArt,           0x45, (void), ())
KKT_COMMAND(AddArt,             0x46, (int32_t index, int32_t flag, const char* name),
            (KKT_BYTE(index), KKT_BYTE(flag), KKT_TEXT(name, 20)))
KKT_COMMAND(SetArt,             0x47, (int32_t department), (KKT_BYTE(department)))
KKT_COMMAND(GetArt,             0x48, (int32_t department), (KKT_BYTE(department)))
/* The customer display and the presenter. */
KKT_COMMAND(InitDisplay,        0x49, (void), ())
KKT_COMMAND(ShowDisplay,        0x4A, (const char* text, int32_t length),
            (KKT_TEXT(text, 40), KKT_INT(length)))
KKT_COMMAND(SetPrezenter,       0x4B, (int32_t mode, int32_t presentation, int32_t action),
            (KKT_BYTE(mode), KKT_BYTE(presentation), KKT_BYTE(action)))
KKT_COMMAND_BY_HAND(DownloadGraphHeader, 0x4C, (const char* path),
            (KKT_WORD(width), KKT_WORD(height), KKT_DATA(dots, length)))

/* EKLZ. kind 0 short, 1 full; dates "ddmmyy"; a check code (КПК) number as
 * decimal digits. Answers: GetLastKPK 5 the last check code number;
 * GetLastDoc 5.. the lines of the document with that check code. */
KKT_COMMAND(EKLActivization,       0x70, (void), ())
KKT_COMMAND(EKLClose,              0x71, (void), ())
KKT_COMMAND(EKLActivizationReport, 0x72, (void), ())
KKT_COMMAND(EKLEJournalTotal,      0x73, (int32_t shift), (KKT_WORD(shift)))
KKT_COMMAND(EKLEJournalReport,     0x74, (int32_t shift), (KKT_INT(shift)))
KKT_COMMAND(EKLShiftsDateReport,   0x75, (int32_t kind, const char* first, const char* last),
            (KKT_INT(kind), KKT_TEXT(first, 6), KKT_TEXT(last, 6)))
KKT_COMMAND(EKLShiftsNumReport,    0x76, (int32_t kind, int32_t first, int32_t last),
            (KKT_INT(kind), KKT_WORD(first), KKT_WORD(last)))
KKT_COMMAND(EKLKPKReport,          0x77, (const char* kpk), (KKT_TEXT(kpk, 10)))
KKT_COMMAND(GetLastKPK,            0x78, (void), ())
KKT_COMMAND(GetLastDoc,            0x79, (const char* kpk), (KKT_TEXT(kpk, 10)))

/* Free-form fiscal documents (УФД): built field by field, then printed.
 * A fixed requisite goes at a line, a column (from 1) and an attribute
 * (bit 0 the 7x9 font; 08h high density, 10h double height, 20h double
 * width, 80h underline); a free requisite also has its print mode (1 the
 * document, 2 the copy, 3 both) and journal record. Plain family: sum in
 * hundredths; 77: the same with the check code (КПК) line and the operation
 * name at positions of their own; Plus: to a department and goods item,
 * sum as money text, payment lines and components. Print answers: 5 the
 * document number. */
#define KKT_POS_PARAMS(n) int32_t n##Line, int32_t n##Col, int32_t n##Attr
#define KKT_POS_ARGS(n) KKT_WORD(n##Line), KKT_WORD(n##Col), KKT_BYTE(n##Attr)
#define KKT_OPEN_PARAMS \
  int32_t docType, int32_t payType, int32_t flip, int32_t pages, int32_t copiesAcross, \
      int32_t copiesDown, int32_t copyOffset, int32_t copyGap, int32_t lineGap, int32_t sum
#define KKT_OPEN_ARGS \
  KKT_BYTE(docType), KKT_BYTE(payType), KKT_BYTE(flip), KKT_BYTE(pages), KKT_BYTE(copiesAcross), \
      KKT_BYTE(copiesDown), KKT_WORD(copyOffset), KKT_WORD(copyGap), KKT_BYTE(lineGap), KKT_INT(sum)
#define KKT_FREE_PARAMS \
  int32_t line, int32_t col, int32_t attr, int32_t printMode, int32_t journal, const char* text
#define KKT_FREE_ARGS \
  KKT_WORD(line), KKT_WORD(col), KKT_BYTE(attr), KKT_BYTE(printMode), KKT_BYTE(journal), \
      KKT_TEXT(text, 88)
KKT_COMMAND(CloseFreeDoc,       0x80, (void), ())
KKT_COMMAND(OpenFiscalDoc,      0x81, (KKT_OPEN_PARAMS), (KKT_OPEN_ARGS))
KKT_COMMAND(AddPosField,        0x82,
            (KKT_POS_PARAMS(serial), KKT_POS_PARAMS(docNo), KKT_POS_PARAMS(date),
             KKT_POS_PARAMS(time), KKT_POS_PARAMS(inn), KKT_POS_PARAMS(oper), KKT_POS_PARAMS(sum)),
            (KKT_POS_ARGS(serial), KKT_POS_ARGS(docNo), KKT_POS_ARGS(date), KKT_POS_ARGS(time),
             KKT_POS_ARGS(inn), KKT_POS_ARGS(oper), KKT_POS_ARGS(sum)))
/* 83h and 93h are taken by GRunCommand 131 and 147 (hardware status, monitor
 * mode): AddFreeField is 86h and AddPayFieldPlus 98h. */
KKT_COMMAND(AddFreeField,       0x86, (KKT_FREE_PARAMS), (KKT_FREE_ARGS))
KKT_COMMAND(PrintFiscalReceipt, 0x84, (void), ())
KKT_COMMAND(PrintFiscalSlip,    0x85, (void), ())
KKT_COMMAND(CloseFreeDoc77,     0x88, (void), ())
KKT_COMMAND(OpenFiscalDoc77,    0x89, (KKT_OPEN_PARAMS), (KKT_OPEN_ARGS))
KKT_COMMAND(AddPosField77,      0x8A,
            (KKT_POS_PARAMS(serial), KKT_POS_PARAMS(docNo), KKT_POS_PARAMS(date),
             KKT_POS_PARAMS(time), KKT_POS_PARAMS(inn), KKT_POS_PARAMS(operation),
             KKT_POS_PARAMS(kpk), KKT_POS_PARAMS(oper), KKT_POS_PARAMS(sum)),
            (KKT_POS_ARGS(serial), KKT_POS_ARGS(docNo), KKT_POS_ARGS(date), KKT_POS_ARGS(time),
             KKT_POS_ARGS(inn), KKT_POS_ARGS(operation), KKT_POS_ARGS(kpk), KKT_POS_ARGS(oper),
             KKT_POS_ARGS(sum)))
KKT_COMMAND(AddFreeField77,     0x8B, (KKT_FREE_PARAMS), (KKT_FREE_ARGS))
KKT_COMMAND(PrintFiscalSlip77,  0x8C, (void), ())
KKT_COMMAND(CloseFreeDocPlus,   0x90, (void), ())
KKT_COMMAND(OpenFiscalDocPlusEx, 0x91,
            (int32_t docType, int32_t flip, int32_t pages, int32_t copiesAcross,
             int32_t copiesDown, int32_t copyOffset, int32_t copyGap, int32_t lineGap,
             int32_t department, int32_t goods, const char* sum),
            (KKT_BYTE(docType), KKT_BYTE(flip), KKT_BYTE(pages), KKT_BYTE(copiesAcross),
             KKT_BYTE(copiesDown), KKT_WORD(copyOffset), KKT_WORD(copyGap), KKT_BYTE(lineGap),
             KKT_BYTE(department), KKT_BYTE(goods), KKT_TEXT(sum, 14)))
KKT_COMMAND(AddPosFieldPlus,    0x92,
            (KKT_POS_PARAMS(serial), KKT_POS_PARAMS(docNo), KKT_POS_PARAMS(operNo),
             KKT_POS_PARAMS(date), KKT_POS_PARAMS(time), KKT_POS_PARAMS(inn),
             KKT_POS_PARAMS(oper), KKT_POS_PARAMS(dept), KKT_POS_PARAMS(goods),
             KKT_POS_PARAMS(sum)),
            (KKT_POS_ARGS(serial), KKT_POS_ARGS(docNo), KKT_POS_ARGS(operNo), KKT_POS_ARGS(date),
             KKT_POS_ARGS(time), KKT_POS_ARGS(inn), KKT_POS_ARGS(oper), KKT_POS_ARGS(dept),
             KKT_POS_ARGS(goods), KKT_POS_ARGS(sum)))
KKT_COMMAND(AddPayFieldPlus,    0x98,
            (KKT_POS_PARAMS(pay), int32_t payment, int32_t sum),
            (KKT_POS_ARGS(pay), KKT_BYTE(payment), KKT_INT(sum)))
KKT_COMMAND(AddSubDepFieldPlus, 0x94, (int32_t component, int32_t sum),
            (KKT_BYTE(component), KKT_INT(sum)))
KKT_COMMAND(AddFreeFieldPlus,   0x95, (KKT_FREE_PARAMS), (KKT_FREE_ARGS))
KKT_COMMAND(PrintFiscalReceiptPlus, 0x96, (void), ())
KKT_COMMAND(PrintFiscalSlipPlus, 0x97, (void), ())
#undef KKT_POS_PARAMS
#undef KKT_POS_ARGS
#undef KKT_OPEN_PARAMS
#undef KKT_OPEN_ARGS
#undef KKT_FREE_PARAMS
#undef KKT_FREE_ARGS
/* Electronic journal. Times "hhnn", a date "ddmmyy", a page number as
 * decimal digits. Answer: GetEJParam 5 pages in all, 6 bad blocks (word),
 * 7 the current page. */
KKT_COMMAND(PrintEjournal,    0xA0, (void), ())
KKT_COMMAND(EJPrint,          0xA1, (void), ())
KKT_COMMAND(EJPrintEx,        0xA2, (int32_t shift), (KKT_INT(shift)))
KKT_COMMAND(EJTimeReport,     0xA3, (const char* first, const char* last),
            (KKT_TEXT(first, 4), KKT_TEXT(last, 4)))
KKT_COMMAND(EJDateTimeReport, 0xA4, (const char* first, const char* last, const char* date),
            (KKT_TEXT(first, 4), KKT_TEXT(last, 4), KKT_TEXT(date, 6)))
KKT_COMMAND(EJNoReport,       0xA5, (int32_t first, int32_t last), (KKT_WORD(first), KKT_WORD(last)))
KKT_COMMAND(EJNoDoc,          0xA6, (int32_t number), (KKT_WORD(number)))
KKT_COMMAND(EJZreport,        0xA7, (int32_t shift), (KKT_WORD(shift)))
KKT_COMMAND(EJErase,          0xA8, (void), ())
KKT_COMMAND(EJReadPageEx,     0xA9, (const char* page), (KKT_TEXT(page, 10)))
KKT_COMMAND(GetEJParam,       0xAA, (void), ())

#undef KKT_COMMAND
#undef KKT_COMMAND_BY_HAND
#undef KKT_OPT_TEXT
#undef KKT_INT
#undef KKT_BYTE
#undef KKT_WORD
#undef KKT_TEXT
#undef KKT_SECRET
#undef KKT_DATA
