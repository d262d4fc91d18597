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
 *
 * The includer defines KKT_COMMAND (and the kinds, when it uses them); the
 * end of this file undefines them all, so the table can be included again.
 * Codes 00h and 01h are the driver's own (GetLastAnswer, opening handshake).
 */
KKT_COMMAND(StartSeans,        0x02, (void), ())
KKT_COMMAND(CashDriverEnable,  0x03, (int32_t enable), (KKT_INT(enable)))
KKT_COMMAND(ChangeBaudrate,    0x04, (const char* baud), (KKT_TEXT(baud, 6)))
KKT_COMMAND(SetInterfaceParam, 0x05, (const char* baud, int32_t fiveWire, int32_t dateTime),
            (KKT_TEXT(baud, 6), KKT_BYTE(fiveWire), KKT_BYTE(dateTime)))

#undef KKT_COMMAND
#undef KKT_INT
#undef KKT_BYTE
#undef KKT_WORD
#undef KKT_TEXT
#undef KKT_SECRET
#undef KKT_DATA
