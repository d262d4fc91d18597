// Intel-HEX and binary image conversions and the image compare: handlers of
// the main window bound to no menu item.
#pragma once

// Intel HEX to a binary image beside it (".BIN").
void HEXBIN1Click();
// A binary image to Intel HEX beside it (".HEX").
void BINHEX1Click();
// A binary image compared byte by byte with a reference image (".ETL").
void N93Click();
