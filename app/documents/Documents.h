// The documents: receipts, cash, shift, reports and documents.
#pragma once

// Joins the subsystem's forms and menu items.
void RegisterDocuments();
