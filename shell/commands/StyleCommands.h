#pragma once
// The style and outline-level commands of the toolbar boxes (and of the style panel): a style
// applied by its name, added to the document's style sheet from the selection when the sheet
// lacks it, and the outline level of the selected paragraphs.
#include <cstdint>

#include "core/Types.h"

class TDoc;

inline constexpr const char* kBlankStyleNameMessage = "Style name cannot be blank.";
inline constexpr const char* kAbsentStyleQuestion =
    "Style with name \"%s\" is absent from the document style list.\r"
    "Add as new style to the document style list using the formatting of the selected text?";

// Looks the name up by display name, then by stored name, and applies the style to the
// selection as one style-list step. A blank name is refused (silently while the selection's
// paragraphs have different styles); a name the document lacks is offered as a new style made
// from the selection's formats. True when a style was applied.
bool ApplyStyleByName(TDoc& doc, const AnsiString& name);

// Gives the selected paragraphs the outline level (0 to 8, 9 body text) in one undo step: runs
// of paragraphs of one style and one level that differ from it change. False when nothing did.
bool SetOutlineLevelOfSelection(TDoc& doc, int32_t level);
