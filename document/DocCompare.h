#pragma once
// Compares two documents as files carry them: the paragraphs of every story with the character
// and attribute state of each character, paragraph formats, range objects, sections, styles,
// table rows, lists and pictures. Objects are compared by what they hold, never by handle, and
// fonts by face name and charset, so a document compares equal to a copy written out and read
// back.
#include <string>

class TDoc;

struct TDocCompareOptions {
  bool Properties = false;  // title, subject, author, keywords, comments
  bool Sections = true;
  bool Styles = true;       // names, links, hot keys and each style's own formats
};

// Empty when the documents are equal, else a description of the first difference.
std::string CompareDocs(const TDoc& a, const TDoc& b, const TDocCompareOptions& options = {});
