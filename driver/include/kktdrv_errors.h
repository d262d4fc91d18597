/* Error codes of libkktdrv. Codes 1..255 are the register's own refusals
 * (answer field 3); codes from 64600 are the driver's. */
#ifndef KKTDRV_ERRORS_H
#define KKTDRV_ERRORS_H

/* The register's refusals (answer field 3). */
enum KktRegisterError {
  KKT_R_FORMAT = 1,        /* the body is not a command */
  KKT_R_PASSWORD = 2,      /* wrong link password */
  KKT_R_UNKNOWN = 3,       /* unknown command code */
  KKT_R_PARAM = 4,         /* an argument is missing or out of range */
  KKT_R_BUSY = 5,          /* a long operation is running */
  KKT_R_INTERRUPTED = 6,   /* the long operation was interrupted */
  KKT_R_MODE = 7,          /* not allowed in the register's current mode */
  KKT_R_NO_CASH = 8,       /* less cash in the drawer than asked for */
  KKT_R_DOC_OPEN = 9,      /* a document is open */
  KKT_R_NO_DOC = 10,       /* no document is open */
  KKT_R_SEQUENCE = 11,     /* out of the document's order (tender before total...) */
  KKT_R_NOT_PAID = 12,     /* the document is not paid in full */
  KKT_R_SHIFT_OPEN = 13,   /* the shift is open */
  KKT_R_SHIFT_CLOSED = 14, /* the shift is not open */
  KKT_R_INSP_PASSWORD = 15,/* wrong inspector password */
  KKT_R_FM_FULL = 16,      /* no free registration record in the fiscal memory */
  KKT_R_NOT_FISCAL = 17,   /* the register is not registered */
  KKT_R_OVERFLOW = 18,     /* a sum or counter would overflow */
  KKT_R_SHIFT_OVER = 19,   /* the shift has been open for more than 24 hours */
  /* EKLZ and electronic journal */
  KKT_R_EKLZ_INACTIVE = 30,/* the EKLZ is not activated */
  KKT_R_EKLZ_ACTIVE = 31,  /* the EKLZ is activated already */
  KKT_R_EKLZ_CLOSED = 32,  /* the EKLZ archive is closed */
  KKT_R_NOT_FOUND = 33,    /* no such document or shift */
  KKT_R_EJ_EMPTY = 34,     /* the electronic journal holds no document */
  /* certification */
  KKT_R_CERTIFIED = 35,    /* the register has its serial number already */
  KKT_R_NOT_CERTIFIED = 36,/* the register has no serial number yet */
  /* the fiscal numbers cannot be given: read them in monitor mode */
  KKT_R_NO_FISCAL_NUMS = 62
};

enum KktDriverError {
  KKT_OK = 0,
  KKT_E_NOT_OPEN = 64600,      /* no connection is open */
  KKT_E_NO_PORT = 64601,       /* no such port / device */
  KKT_E_PORT_BUSY = 64602,     /* the port is in use or cannot be set up */
  KKT_E_REFUSED = 64603,       /* TCP connection refused or host not found (named in the text) */
  KKT_E_NO_ANSWER = 64604,     /* the register did not take the command */
  KKT_E_BAD_CHECK = 64605,     /* answers kept arriving with bad check characters */
  KKT_E_CLOSED = 64606,        /* the peer closed the connection */
  KKT_E_TEXT_TOO_LONG = 64607, /* a text argument is longer than allowed */
  KKT_E_BAD_TEXT = 64608,      /* a text argument holds a byte below 20h */
  KKT_E_STILL_RUNNING = 64609, /* the register is still executing (KKT_STILL_RUNNING) */
  KKT_E_NO_FIELD = 64610,      /* read past the last answer field */
  KKT_E_BUFFER = 64611,        /* null or too small buffer */
  KKT_E_BAD_FIELD = 64612,     /* the field is not a number of the asked size */
  KKT_E_BAD_ANSWER = 64613,    /* the answer frame could not be read */
  KKT_E_WRITE = 64614,         /* writing to the port failed */
  KKT_E_BAD_BAUD = 64615,      /* not one of the ten speeds */
  KKT_E_BAD_ARG = 64616,       /* argument out of range (code, length, time-out) */
  KKT_E_PORT_DENIED = 64617,   /* the user may not open the port's device */
  /* the graphic header's picture file */
  KKT_E_FILE = 64630,           /* the file cannot be opened or read */
  KKT_E_FILE_TOO_LARGE = 64631, /* the file is larger than the driver reads */
  KKT_E_PICTURE_FORMAT = 64632, /* not a picture the driver reads (BMP, ICO) */
  KKT_E_PICTURE_SIZE = 64633,   /* wider or higher than the register prints */
  /* the bill acceptor */
  KKT_E_NO_ACCEPTOR = 64640 /* its line is not set up (SetBillAcceptor) */
};

#endif
