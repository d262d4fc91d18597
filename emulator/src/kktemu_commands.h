/* All the register's rows: its own, then the driver's (kktdrv_commands.h,
 * included at the end). Its own are
 *
 *   KKT_EMU_COMMAND(name, code, (argument kinds))
 *
 * with the driver's argument kinds, and KKT_OPTIONAL(kind) for a trailing
 * argument that may be left off. The includer defines KKT_EMU_COMMAND,
 * KKT_COMMAND and the kinds it uses; all are undefined at the end. No code
 * here may be a driver row's: the build stops when one is (CommandNames.h).
 * 00h is answered by the line session; 01h is the opening handshake.
 */
KKT_EMU_COMMAND(GetLastAnswer, 0x00, ())
KKT_EMU_COMMAND(Connect,       0x01, (KKT_TEXT(oper, KKT_MAX_TEXT_ARG)))
/* after a slip: the paper is cut */
KKT_EMU_COMMAND(CutPaper,      0x1D, (KKT_OPTIONAL(KKT_DATA(data, length))))
/* hardware status (GRunCommand 131): 5..12 the error words and times */
KKT_EMU_COMMAND(HardwareStatus,       0x83, (KKT_OPTIONAL(KKT_DATA(data, length))))
/* EKLZ corrections (GRunCommand 10 and 11): the sums, and the reset of one
 * payment's (one byte) */
KKT_EMU_COMMAND(EklzCorrections,      0x0A, ())
KKT_EMU_COMMAND(EklzResetCorrections, 0x0B, (KKT_DATA(payment, length)))
/* monitor mode (GRunCommand 147): the line becomes a text dialogue */
KKT_EMU_COMMAND(SwitchToMonitor,      0x93, (KKT_OPTIONAL(KKT_DATA(data, length))))

#undef KKT_EMU_COMMAND
#undef KKT_OPTIONAL
#include "kktdrv_commands.h"
