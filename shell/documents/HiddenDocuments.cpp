/*
 * Loads rich text held in memory into a document, turning both empty text and a standard exception
 * from the reader into false.
 */
#include "shell/documents/HiddenDocuments.h"

#include <exception>

#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"

bool LoadHiddenDocument(TDoc& doc, const std::string& text, const char* name) {
  if (text.empty()) return false;
  try {
    return LoadRichTextFromMemory(doc, text.data(), text.size(), name);
  } catch (const std::exception&) {
    return false;
  }
}
