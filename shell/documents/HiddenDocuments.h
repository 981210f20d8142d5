#pragma once
// The windowless documents the shell keeps its own lists in (the format palette, the list
// gallery): read from rich text held in memory, never asking the user anything.
#include <cstddef>
#include <filesystem>
#include <string>

class TDoc;

// Reads the rich text into the document; false when it is no readable document (a reader's
// error included). name: the file name messages would give the text.
bool LoadHiddenDocument(TDoc& doc, const std::string& text, const char* name);
// Without the catch (a reader's error reaches the caller, as the templates need):
// LoadRichTextFromMemory of files/DocLoadTarget.h.
