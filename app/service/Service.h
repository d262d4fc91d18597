// Subsystem 4: service mode and diagnostics; so far the command block.
#pragma once

// Joins the subsystem's forms and menu items (once; later calls do nothing).
void RegisterService();
