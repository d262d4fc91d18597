// Joins the subsystems to the shell: their forms, menu items and settings
// sections, in the orders of start-up and shut-down.
#pragma once

// Once; later calls do nothing.
void RegisterSubsystems();
