#pragma once
// Hyperlinks: HYPERLINK fields put over the selection or over typed text, taken out again with
// their text keeping the formatting around it, their texts replaced by their targets, and
// followed (a bookmark here, or a target outside through the desktop).
#include <filesystem>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "editing/TextToStream.h"

class TDoc;
class TField;
class THyperlinkServices;

// The character attributes of hyperlink text: the underline style "HLinkULine" and the colour
// "HLinkColor" of the options, every other slot unset.
TCharFormat HyperlinkAttrs();

// A hyperlink with the instruction over each range of the selection, last first; with a text
// (UTF-16 edit text), or without a selection, the text is typed and becomes the link.
void InsertHyperlink(TDoc& doc, const AnsiString& instruction, const TEditText* text);
// Takes the hyperlink out; its text takes the underline and colour of its surroundings.
void DeactivateHyperlink(TDoc& doc, TField& link);
// The hyperlinks the document window lists, last first.
void DeactivateListedHyperlinks(TDoc& doc);
// Each listed hyperlink's text becomes its target ("#" and the bookmark after it).
void ShowHyperlinkTargets(TDoc& doc);
// Whether a listed hyperlink shows a text other than its target (what ShowHyperlinkTargets
// would change).
bool HyperlinkShowsOtherThanTarget(TDoc& doc);

// A target a person typed (UTF-16) as an instruction holds it: in the user's code page when that
// page holds every character of it; otherwise, so that nothing is lost, its characters beyond
// ASCII percent-encoded as UTF-8: a web or mail address as it stands, a file path as a "file://"
// URL (a relative one taken from the document's folder first).
AnsiString HyperlinkTargetBytes(const TDoc& doc, const WideString& target);
// Text of an instruction (target, bookmark or tooltip) as a person reads it, from the user's code
// page.
WideString HyperlinkTargetText(const AnsiString& bytes);

// A target as the desktop gets it: a relative file name resolved against the document's folder,
// never against the current folder; a "file:" URL decoded; characters beyond ASCII in UTF-8.
AnsiString ResolveHyperlinkTarget(const TDoc& doc, const AnsiString& target);
// Follows the hyperlink: a bookmark alone is gone to in this document (the link kept in the
// jump history); a target goes to the desktop through the services, which open only web, mail
// and plain file targets and ask first.
void FollowHyperlink(TDoc& doc, TField& link, THyperlinkServices& services);

// The hyperlinks outside headers and footers that name only a bookmark, one the document no
// longer has.
std::vector<TField*> BrokenBookmarkLinks(TDoc& doc);
// Asks whether to select the broken hyperlinks (an optional question) and, on Yes, makes them
// the selection (header/footer editing left), the caret at the first. Answers whether it did.
bool SelectBrokenBookmarkLinks(TDoc& doc);

// Registers edit actions 32 to 35.
void RegisterHyperlinkCommands();
