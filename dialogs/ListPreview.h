#pragma once
// The miniature picture of a list definition that the list dialogs, the gallery tiles, the
// toolbar's gallery drop-downs, the Lists page and the full preview pop-up show: for each shown
// level its bullet, picture bullet or number, then grey bars standing for the paragraph's text,
// indented at a fifth of the level's indents on screen. The routine can also say how large an
// untruncated preview would be, which drives the hover "Full preview" button.
//
// Everything is drawn into one off-screen bitmap of the target's size and copied to the target
// canvas at the end, so a tile is never seen half drawn. The routine creates no document
// objects and leaves the list as it found it: it runs for every visible tile on each repaint.
#include <cstdint>

#include "core/StringList.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "platform/Geometry.h"

class TAutoList;
class TCanvas;
class TDoc;
class TDocPicture;
class TStyle;

// The list argument of a mixed selection (lists differ across it): the preview says "(None)".
inline const TAutoList* const kMixedListPreview = reinterpret_cast<const TAutoList*>(uintptr_t{0x80000000u});

// Flags of GenerateListPreview.
enum TListPreviewFlags : uint32_t {
  lpfDefaultMark = 1,  // the "D" of the gallery's default format, coloured by list kind
  lpfBulletBox = 2,    // only the selected level's bullet or number, centred
};

class TGenerateListPreviewOptions {
public:
  // The list whose paragraphs supply the levels' base character formats (nullptr: none).
  const TAutoList* List = nullptr;
  // The style whose list formatting is being edited (nullptr: none), and its index in its own
  // style list (skipped when the bound style names are collected).
  const TStyle* Style = nullptr;
  int32_t StyleIndex = -1;
  // Names of styles bound to a level; each item's object is the level (0..8, always 0 for a
  // single-level list) as an integer.
  TStringList StyleNames;
  // 0: the names of the styles bound to a level are written on its first bar.
  uint8_t HideStyleNames = 0;
  // The edited style's own entry is filed under the level the dialog opened with.
  uint8_t UseInitialLevel = 0;
  // The list format the edited style is associated with (nullptr: none).
  const TAutoList* AssociatedList = nullptr;

  // The level a StyleNames entry is bound to.
  static int32_t LevelOfEntry(const TStringList& names, int index);
  void AddStyleName(const AnsiString& name, int32_t level);
};

// What a preview measured. Owners keep one record per preview box or gallery item.
struct TListPreviewMetrics {
  uint8_t Truncated = 0;  // the drawn preview does not show everything
  TRect FullRect;         // (0, 0, width, height) an untruncated preview needs
  int32_t ScrollOffset = 0;  // pixels from the top of the full preview to the first line drawn
  int32_t ItemIndex = 0;     // the list item the record belongs to (set by the caller)
};
static_assert(sizeof(TListPreviewMetrics) == 28, "kept 28 bytes a record in growable buffers");

// Draws the preview of list (nullptr: "(No list)"; kMixedListPreview: "(None)") into rect of
// canvas. level: the selected level (0..8) or kUndefined; lineCount: the level lines to show,
// or kUndefined for as many as fit. metrics (optional) is filled; options may be nullptr.
void GenerateListPreview(const TAutoList* list, int32_t level, TDoc& doc, TListPreviewMetrics* metrics,
                         const TGenerateListPreviewOptions* options, uint32_t flags, int32_t lineCount,
                         const TRect& rect, TCanvas& canvas);

// The same drawing made straight on canvas, with rect as the bitmap's place: what
// GenerateListPreview composes off screen before it copies.
void DrawListPreview(const TAutoList* list, int32_t level, TDoc& doc, TListPreviewMetrics* metrics,
                     const TGenerateListPreviewOptions* options, uint32_t flags, int32_t lineCount,
                     const TRect& rect, TCanvas& canvas);

// The base character format of a level of list: the program's default, or the attributes of
// the document's paragraphs in the list (or in the selection), or a bound style's formats.
void GetLevelBaseCharFormat(TDoc& doc, const TAutoList& list, int32_t level, TCharFormat& format,
                            const TGenerateListPreviewOptions* options);
// The base formats of every level the list has (nine for an outline list, one otherwise); the
// empty levels of an outline list take the first non-empty level's format.
void GetLevelBaseCharFormats(TDoc& doc, const TAutoList& list, TCharFormat (&formats)[9],
                             const TGenerateListPreviewOptions* options);
// The level's own character format with every unset slot filled: the attribute slots of a
// bullet level become 0, the others come from the level's base format.
void GetLevelCharFormat(const TAutoList& list, int32_t level, TCharFormat& format, const TCharFormat (&baseFormats)[9]);

// The pixel size of a picture bullet drawn at a size of sizeHalfPoints: 85 % of the font's
// height, in the picture's proportions, fitted into box (60 x 60 pixels by default), at least
// 2 pixels each way.
void GetBulletPictureSize(const TDocPicture& picture, int32_t sizeHalfPoints, int32_t& width, int32_t& height,
                          int32_t boxWidth = 60, int32_t boxHeight = 60);
