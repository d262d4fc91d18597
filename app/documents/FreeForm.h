// The free-form fiscal documents of "УФ&Д": on the receipt tape, on a slip,
// with the check code (КПК) at its position, and to a department on the tape
// or a slip. Each item shows its dialog, builds the document in the driver
// under the long time-out pair and prints it.
#pragma once

#include <QString>

// Joins the forms and menu items.
void RegisterFreeForm();

// True while the document being designed goes on the receipt tape.
extern bool OnReceiptTape;

// TForm12 for kind 0, 1 or 2 and, when confirmed, the document built in the
// driver; true when every building call succeeded and it waits to be
// printed. A failed call is shown and the document reset.
bool BuildFreeFiscalDoc(int kind);

// TForm68 for kind 3 or 4 and, when confirmed, the layout and [DEPART]
// written and the document built in the driver; as BuildFreeFiscalDoc.
bool BuildDeptFiscalDoc(int kind);

void N27Click();  // "УФД на чеке..."
void N28Click();  // "УФД на подкладном..."
void N52Click();  // "УФД с позицион. КПК..."
void N20Click();  // "УФД в отдел на чеке..."
void N105Click(); // "УФД в отдел на подладном..." (the item N86)
