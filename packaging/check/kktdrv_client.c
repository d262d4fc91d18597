/* A program of another's, built from the installed headers and pkg-config
 * file: connects to a register over TCP and reads its status. */
#include <kktdrv.h>
#include <kktdrv_errors.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s PORT PASSWORD\n", argv[0]);
    return 2;
  }
  int rc = OpenTCPDLL("", argv[2], "127.0.0.1", atoi(argv[1]), 1);
  if (rc != 0) {
    char text[256];
    GetErrorMessageNo(text, sizeof text, rc);
    fprintf(stderr, "connect: %d %s\n", rc, text);
    return 1;
  }
  rc = GetStatusPlus();
  if (rc != 0) {
    fprintf(stderr, "GetStatusPlus: %d\n", rc);
    CloseDLL();
    return 1;
  }
  char field[64];
  printf("fields %d, status word %u, status byte 1 %d\n", (int)GetFldsCount(), GetFldWord(2),
         GetStatusNum(1));
  GetFldStr(5, field, sizeof field);
  printf("field 5 %s\n", field);
  CloseDLL();
  return 0;
}
