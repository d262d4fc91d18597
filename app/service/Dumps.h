// Memory dumps to Intel-HEX files through monitor mode, the Intel-HEX and
// binary image conversions and the image compare: handlers of the main
// window bound to no menu item.
#pragma once

#include <QString>

// The register's firmware version: the first 8 characters at H:FFE0 (in
// monitor mode); it names a section of the settings file.
QString FirmwareVersion();

// The dumps: CMOS, FLASH, fiscal-memory ROM, control-tape ROM, program ROM.
void CMOS1Click();
void FLASH1Click();
void N55Click();
void N56Click();
void N931Click();

// Intel HEX to a binary image beside it (".BIN").
void HEXBIN1Click();
// A binary image to Intel HEX beside it (".HEX").
void BINHEX1Click();
// A binary image compared byte by byte with a reference image (".ETL").
void N93Click();
