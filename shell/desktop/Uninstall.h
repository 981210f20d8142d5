#pragma once
// The action of the Uninstall switch: the program's per-user traces go (its desktop registrations,
// settings and application data); the user's documents stay. No install log is followed and no
// script is left to run after the program: the package manager removes the program itself.
class TFileAssociations;

// False when it stopped (another instance runs, or the user said No).
bool UninstallProgram(TFileAssociations& associations, bool anotherInstanceRuns);
