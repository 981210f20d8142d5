#pragma once
// The documents of a new run: the built-in templates, the Safe Copies a crashed run left, the
// documents open at the last exit, those of the command line (printed in print mode), and an
// empty document when nothing else was opened.
#include <string>
#include <vector>

class TDocDispatcher;

// Looks for Safe Copies no running instance holds (empty ones are deleted); whether any was
// found.
bool FindSafeCopies(TDocDispatcher& dispatcher);
// The documents open at the last exit, as the options keep them (empty when they are not
// reopened): stored paths each after ";", and the one that was active.
struct TLastRunDocuments {
  std::string Paths;
  std::string Active;
};

// files: the command line's documents that no running instance took.
void RestoreAtStartUp(TDocDispatcher& dispatcher, const std::vector<std::string>& files,
                      const TLastRunDocuments& lastRun);
// A command-line argument as a full path: a relative one counts from the folder the program was
// started in.
std::string ResolveCommandLinePath(const std::string& argument);

inline constexpr const char* kBrokenAssociationQuestion =
    "Quillora was not able to open documents from the command-line.\r\rIf you double-clicked a document in "
    "Windows Explorer or on the Desktop, it is probably that \"%s\" documents were not properly associated with "
    "Quillora.\r\rQuillora can fix this problem.\r\rPress \"Yes\" to reassociate Quillora with \"%s\" documents. "
    "Press \"No\" to make no changes.";
inline constexpr const char* kSafeCopiesQuestion = "Quillora has found Safe Copies (%d). Restore documents?";
