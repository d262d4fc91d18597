// The service tools: service mode and diagnostics: the command block, the bill
// acceptor, the fuel-station forms, the control-memory image viewer, the
// fiscal-memory dump analysis.
#pragma once

// Joins the subsystem's forms and menu items (once; later calls do nothing).
void RegisterService();
