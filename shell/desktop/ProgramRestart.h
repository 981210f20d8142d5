#pragma once
// A run of the program queued during the session (after settings that need a restart), started
// when this run ends. Only the program itself is ever started, from an argument list.
#include <string>
#include <vector>

void QueueProgramRestart(std::vector<std::string> args);
bool ProgramRestartQueued();
// The arguments of the queued run; empty when none is queued.
std::vector<std::string> QueuedRestartArgs();
// The queued run is not wanted any more (the close that was to start it was refused).
void DropProgramRestart();
// Starts the queued run and forgets it; false when none was queued or it could not start.
bool RunProgramAtExit();
