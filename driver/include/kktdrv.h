/* libkktdrv: the register's driver library.
 *
 * One connection per process, used from one thread. Every command function
 * returns 0 on success or an error code (kktdrv_errors.h); the answer of the
 * last command is then read field by field. Texts are zero-terminated single
 * byte strings: CP866 with code page flag 0, CP1251 with flag 1 (the driver
 * converts to CP866 on the wire and back). Functions that fill a buffer take
 * its size and always leave it zero-terminated when the size is above 0.
 */
#ifndef KKTDRV_H
#define KKTDRV_H

#include <stdint.h>

#if defined(_WIN32)
#  define KKTDRV_API __declspec(dllexport)
#else
#  define KKTDRV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result of a command that the register has not finished within the answer
 * time-out; see GetLastAnswer and the poll bytes 10h 30h. */
#define KKT_STILL_RUNNING 64609

/* Longest text argument (the program's argument buffers hold 304 bytes). */
#define KKT_MAX_TEXT_ARG 303

/* Connection. port: "COM1".."COMn" (/dev/ttyS0..), any other name through
 * the environment variable KKTDRV_<name>; baud: one of the ten speeds 300 to
 * 115200 as text; flagOem: 0 "DOS", 1 "Win". Both send the opening handshake
 * and fail on a wrong link password or no answer. A refusal by the register
 * closes the link; when no frame answered (a register in monitor mode), the
 * link stays open for the raw port calls. */
KKTDRV_API int OpenDLLPlus(const char* oper, const char* psw, const char* port,
                           const char* baud, int32_t flagOem);
KKTDRV_API int OpenTCPDLL(const char* oper, const char* psw, const char* server,
                          int32_t port, int32_t flagOem);
KKTDRV_API int CloseDLL(void);

/* Time-outs: answer (after the register took the command) and send (until
 * the register takes the command). Defaults 5 s and 2 s. */
KKTDRV_API int SetCommTimeout(int32_t answerSec, int32_t sendSec);
KKTDRV_API int SetCommTimeoutMs(int32_t answerMs, int32_t sendMs);

/* Answer of the last command: fields 0..count-1; 1 status byte, 2 status
 * word, 3 the register's error code, data from 5. A read past the last field
 * (or a field that is not a number for Word/Byte) sets GetLastDllError. */
KKTDRV_API int32_t GetFldsCount(void);
KKTDRV_API const char* GetFldStr(int32_t index, char* buffer, int32_t size);
KKTDRV_API uint16_t GetFldWord(int32_t index);
KKTDRV_API uint8_t GetFldByte(int32_t index);

/* Frame texts of the last exchange, control bytes included. GetCommand
 * returns non-zero when a frame is available (0 also for a null buffer or a
 * size <= 0); secrets (passwords) are replaced by '*'. GetAnswer returns
 * buffer, empty when there is no answer. Neither changes GetLastDllError. */
KKTDRV_API int32_t GetCommand(char* buffer, int32_t size);
KKTDRV_API const char* GetAnswer(char* buffer, int32_t size);
/* Asks the register for its answer to the last command again. */
KKTDRV_API int GetLastAnswer(void);

/* Errors: the code of the last call or field read (0 = none) and texts.
 * GetErrorMessage names the port and its device after a serial port that
 * did not open ("... (COM9: /dev/ttyS8)"); GetErrorMessageNo gives the
 * code's own text. The two message functions return 0, or KKT_E_BUFFER for a null buffer, a
 * size <= 0 or a text cut to fit. */
KKTDRV_API int32_t GetLastDllError(void);
KKTDRV_API int32_t GetErrorMessage(char* buffer, int32_t size);
KKTDRV_API int32_t GetErrorMessageNo(char* buffer, int32_t size, int32_t code);

/* Raw port. WriteComm returns the number of bytes written (negative on
 * error); ReadComm copies at most count bytes already received and returns
 * how many; GetCommStatus gives the bytes waiting to be read and to be sent. */
KKTDRV_API int32_t WriteComm(const void* bytes, int32_t count);
KKTDRV_API int32_t ReadComm(void* buffer, int32_t count);
KKTDRV_API int GetCommStatus(int32_t* inQueue, int32_t* outQueue);
/* Sends a frame (or a lone NAK) prepared by the caller and reads the answer
 * as for a command. */
KKTDRV_API int DllComWrite(const void* frame, int32_t length);

/* The status byte 1..6 of the last successful GetStatusPlus (0 before one,
 * or for another index). */
KKTDRV_API int GetStatusNum(int32_t index);

/* Generic command: code 0..255 with binary data (null or length 0: none). */
KKTDRV_API int GRunCommand(int32_t code, const void* data, int32_t length);

/* The bill acceptor on the computer's port COM3 or COM4, a device of its own
 * beside the register. SetBillAcceptor opens its line (portIndex 0 COM3,
 * 1 COM4) and sets the change mode (0 cancelled, which closes the line again,
 * 1 without change, 2 with change); SetBillType allows the bills of the mask
 * (bit n = bill code n) up to the value limit (0, 0: none). RunBillAcceptor
 * sends one acceptor command: 0 reset, 1 status, 3 poll (answer field 5: the
 * state in the low byte, the bill code in the high byte), 5 stack, 6 return,
 * 7 identify, 8 hold, 10 acknowledge, 11 the value taken (field 5). The
 * answers are read as the register's; KKT_E_NO_ACCEPTOR until the line is
 * set up. */
KKTDRV_API int SetBillAcceptor(uint8_t changeMode, int32_t portIndex);
KKTDRV_API int SetBillType(uint8_t mask, int32_t limit);
KKTDRV_API int RunBillAcceptor(uint8_t command);

/* The register's commands: one row each in kktdrv_commands.h. */
#define KKT_COMMAND(name, code, params, args) KKTDRV_API int name params;
#include "kktdrv_commands.h"

#ifdef __cplusplus
}
#endif

#endif
