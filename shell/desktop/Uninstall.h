#pragma once
// The action of the Uninstall switch: the program's per-user traces go (its desktop registrations,
// settings and application data); the user's documents stay. No script is left to run after the
// program: the package manager removes a packaged program; a copy installed from a portable one
// removes the files its "Install.log" lists inside its folder and its launchers.
class TFileAssociations;

// False when it stopped (another instance runs, or the user said No).
bool UninstallProgram(TFileAssociations& associations, bool anotherInstanceRuns);
