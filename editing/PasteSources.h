#pragma once
// Every paste first turns its source into a small windowless document: the clipboard's text or
// RTF, an RTF document in memory, a file or one character. The state of one paste carries that
// document and what its loading found to the paste modes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "document/CompoundFragment.h"
#include "document/Positions.h"

class TDoc;
struct TPasteData;

// What loading the source found.
struct TPasteLoadResult {
  bool Failed = false;          // nothing to paste
  int32_t ParagraphCount = 0;   // as the reader reports it
  int32_t Format = 0;           // the clipboard format read
  bool IsPicture = false;
  bool HasTables = false;       // only computed for more than one paragraph
  bool IsSingleTable = false;   // the whole content is one table
  // The kind of table selection an RTF clip was copied from; 255 when none.
  int32_t TableSelectionType = 255;
};

// The working state of one paste.
struct TPasteState {
  TPasteState(TDoc& target, TPasteData& data);
  ~TPasteState();
  TDoc& Target;
  TPasteData& Data;
  // The target's selection before anything changed.
  TCompoundFragment Selection;
  // The text area of the caret's page, which pictures are scaled to fit.
  int32_t AreaWidth = 0;
  int32_t AreaHeight = 0;
  // The content goes in as plain text in the formatting at the insertion point.
  bool PlainText = false;
  // The clip as a document, and what loading it found.
  std::unique_ptr<TDoc> Temp;
  TPasteLoadResult Result;
  // The address of a dragged internet shortcut, which goes in as a hyperlink.
  std::string ShortcutUrl;
  // The clipboard's web content and the address it came from.
  std::string HtmlSource;
  std::string HtmlSourceUrl;
};

// The value of the first " src=\"" of an HTML text, trimmed; empty when there is none.
std::string FirstPictureSource(const std::string& html);
// Where a picture that pasted HTML links to may be read from: a web address (http or https),
// or a local file, which only a clip without a source address or from a local one may name
// ("file://" with an empty host or localhost, a drive letter). False when it may not be read.
bool LinkedPicturePath(const std::string& src, const std::string& sourceUrl, std::string& webUrl,
                       std::filesystem::path& file);

// The address an internet shortcut file names: the value of its "URL=" line (within its
// "[InternetShortcut]" section when it has sections), trimmed; empty when there is none.
std::string InternetShortcutUrl(const std::string& shortcut);

// The temporary document without table structure: cells become paragraphs, row ends go.
void DropTableStructure(TDoc& temp);
// When every paragraph of the clip holds a tab, the clip is read again with each tab-separated
// value on a paragraph of its own (as plain text).
void SplitClipAtTabs(TPasteState& state);

// Loads the source into a fresh temporary document for insertion at pos; without keepTables
// the content comes without table structure.
void LoadPasteSource(TPasteState& state, const TDocPos& pos, bool keepTables);
