/* The data fields of the register's answers: one row per command whose
 * answer carries data, with its fields' names in the order they come, the
 * first at field 5 (fields 1..4 are every answer's own: 1 mode, 2 status
 * word, 3 error code, 4 printer status).
 *
 *   KKT_ANSWER(function, (field names))
 *   KKT_ANSWER_LIST(function, (field names))  a list from field 5: the names
 *                     are its first item's, the items follow to the end
 *   KKT_ANSWER_AS(function, other)  the fields of other's row
 *
 * function is a row of kktdrv_commands.h, where its comment says what the
 * fields hold, or a command the driver runs by number only (GRunCommand,
 * the last block). kktdrv_answer_names.h makes ans::<function>::<field>,
 * the field's number for GetFldStr, GetFldWord and GetFldByte, from it.
 *
 * The includer defines KKT_ANSWER and KKT_ANSWER_AS; KKT_ANSWER_LIST is read
 * as KKT_ANSWER unless defined. The end of this file undefines them all, so
 * the table can be included again.
 */
/* clang-format off */
#ifndef KKT_ANSWER_LIST
#define KKT_ANSWER_LIST KKT_ANSWER
#endif
KKT_ANSWER(StartSeans,          (session))

/* Receipts. */
KKT_ANSWER(StartReceiptPlus,    (receiptInShift))
KKT_ANSWER(ItemReceiptEx,       (operationSum, documentSum))
KKT_ANSWER_AS(ItemDepReceiptEx, ItemReceiptEx)
KKT_ANSWER(TotalReceiptPlus,    (documentSum))
KKT_ANSWER_AS(SubTotalReceiptPlus, TotalReceiptPlus)
KKT_ANSWER(TenderReceiptEx,     (due, change))
KKT_ANSWER(ComissionReceiptEx,  (percent, amount, documentSum))

/* Cash, shift and reports; status and register information. */
KKT_ANSWER(ToCashEx,            (cashBefore, cashAfter))
KKT_ANSWER_AS(FromCashEx,       ToCashEx)
KKT_ANSWER(GetNumbers,          (document, receipt, slip))
KKT_ANSWER_LIST(GetMony,        (totals))
KKT_ANSWER_LIST(GetEReport,     (totals))
KKT_ANSWER_LIST(GetCounters,    (counters))
KKT_ANSWER(GetSerialNum,        (serial))
KKT_ANSWER(GetStatusPlus,       (printer1, printer2, printer3, printer4, printer5, command))
KKT_ANSWER(GetResource,         (registrationsLeft, shiftsLeft, lastShift, shiftDate, shiftTime))
KKT_ANSWER(GetFiscalNums,       (type, version, serial, regNo, inn, storageSerial, eklzSerial))

/* Fiscal memory reports. */
KKT_ANSWER(GetDateReport,       (sales, purchases))
KKT_ANSWER_AS(GetNumReport,     GetDateReport)

/* Register programming. */
KKT_ANSWER(GetParamDoc,         (docParam, docParam1, slipTime))
KKT_ANSWER(GetDrawerParam,      (onPulse, offPulse))
KKT_ANSWER(GetDate,             (date, time))
KKT_ANSWER(GetPayment,          (index, name, twoLines, change, currency, operations, rate))
KKT_ANSWER(GetTaxes,            (index, name, percent, minimum, kind))
KKT_ANSWER_LIST(GetDept,        (number, name))
KKT_ANSWER_LIST(GetArt,         (number, flag, name))

/* EKLZ. */
KKT_ANSWER(GetLastKPK,          (kpk))
KKT_ANSWER_LIST(GetLastDoc,     (lines))

/* Free-form fiscal documents. */
KKT_ANSWER(PrintFiscalReceipt,  (document))
KKT_ANSWER_AS(PrintFiscalSlip,  PrintFiscalReceipt)
KKT_ANSWER_AS(PrintFiscalSlip77, PrintFiscalReceipt)
KKT_ANSWER_AS(PrintFiscalReceiptPlus, PrintFiscalReceipt)
KKT_ANSWER_AS(PrintFiscalSlipPlus, PrintFiscalReceipt)

/* Electronic journal. */
KKT_ANSWER_LIST(EJReadPageEx,   (lines))
KKT_ANSWER(GetEJParam,          (pages, badBlocks, currentPage))

/* Run by number (GRunCommand): hardware status (131) gives the register's
 * status now and before, the errors of the storage, of the memory pages and
 * of the other memory, and the times of the CMOS, FLASH and interrupt
 * errors; the EKLZ's corrections (10) the sums of sales, purchases, returns
 * and returns of purchases over all payments. */
KKT_ANSWER(HardwareStatus,
           (status, lastStatus, storageErrors, pageErrors, memoryErrors, cmosErrorTime,
            flashErrorTime, interruptErrorTime))
KKT_ANSWER(EklzCorrections,     (sales, purchases, returns, purchaseReturns))

/* clang-format on */
#undef KKT_ANSWER
#undef KKT_ANSWER_LIST
#undef KKT_ANSWER_AS
