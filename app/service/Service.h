// Subsystem 4: service mode and diagnostics; so far the command block and the
// bill acceptor.
#pragma once

// Joins the subsystem's forms and menu items (once; later calls do nothing).
void RegisterService();
