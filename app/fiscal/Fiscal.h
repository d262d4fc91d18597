// The fiscal procedures: registration, the fiscal memory reports and the section
// [Inspector].
#pragma once

// Joins the subsystem's forms and menu items (once; later calls do nothing).
void RegisterFiscal();
