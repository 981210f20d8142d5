/*
 * Paints a miniature of a list definition: labels or picture bullets, with bars beside and below
 * them. GenerateListPreview sizes a shared off-screen bitmap, has DrawListPreview paint it from
 * the origin, then copies the pixels to the target. DrawListPreview settles a base format for each
 * level, lays the level's own settings over it, and takes the tallest font or picture as the line
 * height. Spacing, the first level drawn, the metrics and the painting all derive from that
 * height, so they have to come after it. The font manager must exist before a preview is drawn.
 */
#include "dialogs/ListPreview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Colors.h"
#include "core/Drawing.h"
#include "core/FontManager.h"
#include "core/LangCase.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/ListNumbering.h"
#include "platform/Canvas.h"
#include "platform/ServiceBitmap.h"

namespace {

constexpr int32_t kMaxPreviewSize = 36;  // half-points: larger labels are drawn at 18 points
// Serves as the margin at the edges and as the gap between a label and its bar, so the measuring
// and the painting code have to use the same value.
constexpr int32_t kPad = 7;
constexpr TColor kBarGrey = RgbColor(192, 192, 192);
constexpr TColor kBarBlack = RgbColor(0, 0, 0);

// A slot set to 0 counts as set: a format that merely switches bold off is not empty.
bool IsEmptyFormat(const TCharFormat& format) {
  for (const int32_t slot : format.Slots)
    if (IsDefined(slot)) return false;
  return true;
}

TColor SchemeColor(int slot, TColor fallback) {
  return ColorManager ? static_cast<TColor>(ColorManager->ActivePalette()[slot]) & 0xFFFFFF : fallback;
}

TFontManager& Fonts() {
  if (!FontManager) throw std::logic_error("list previews need the font manager");
  return *FontManager;
}

// A font of a character format at a device height, as the label is drawn.
const TSharedFont& LevelFont(const TCharFormat& format, int32_t height) {
  TFontFormat request = TFontFormat::FromSlots(format.Slots, height);
  // A format may leave the font unset or hold an index the manager does not have; both fall back
  // to the default font.
  if (!IsDefined(request.Font) || request.Font < 0 || request.Font >= Fonts().FontCount())
    request.Font = Fonts().DefaultFont();
  request.Bold = format[csBold] == 1 ? 1 : 0;
  request.Italic = format[csItalic] == 1 ? 1 : 0;
  // Line decorations and character scaling are dropped, so a label's look and width depend on
  // face, weight, slant and height.
  request.Strike = request.DoubleStrike = request.Underline = 0;
  request.Scale = 100;
  return Fonts().SelectFont(request, height);
}

// Takes whatever the manager names as its default font. It writes the style names and the texts
// shown without a list, and sets the least line height.
const TSharedFont& ArialFont(int32_t height) {
  TFontFormat request;
  request.Font = Fonts().DefaultFont();
  request.Height = height;
  return Fonts().SelectFont(request, height);
}

// Text drawn as a glyph run at measured positions; symbol fonts are addressed by byte code
// (private-use codes F0xx as well).
class TLabelText {
public:
  // Measures once, so that callers can centre or place the text by Width before drawing. Glyphs
  // and advances stay parallel, one pair per UTF-16 unit. The font is kept by reference and must
  // outlive the object.
  TLabelText(const TPlatformFont& font, const WideString& text) : FFont(font) {
    const bool symbol = font.CodePage() == 42;
    int32_t widths[256];
    if (symbol) font.GetByteWidths(widths);
    for (const char16_t unit : text) {
      // Code page 42 marks a symbol font. U+00B7 and U+F0B7 both reduce to byte B7 and give the
      // same glyph; other units take the ordinary character lookup. The widths array is filled,
      // and read, for symbol fonts alone.
      if (symbol && (unit < 0x100 || (unit & 0xFF00) == 0xF000)) {
        const uint8_t code = static_cast<uint8_t>(unit & 0xFF);
        FGlyphs.push_back(font.GlyphOfByte(code));
        FAdvances.push_back(widths[code]);
      } else {
        FGlyphs.push_back(font.GlyphOfChar(unit));
        FAdvances.push_back(font.CharWidth(unit));
      }
      Width += FAdvances.back();
    }
  }

  void Draw(TCanvas& canvas, int32_t x, int32_t baseline, TColor color) const {
    if (FGlyphs.empty()) return;
    std::vector<TPoint> positions;
    positions.reserve(FGlyphs.size());
    for (const int32_t advance : FAdvances) {
      positions.push_back({x, baseline});
      x += advance;
    }
    canvas.DrawGlyphRun({&FFont, FGlyphs.data(), positions.data(), static_cast<int32_t>(FGlyphs.size()), color});
  }

  int32_t Width = 0;

private:
  const TPlatformFont& FFont;
  std::vector<uint32_t> FGlyphs;
  std::vector<int32_t> FAdvances;
};

WideString Widen(const AnsiString& text) {
  WideString wide;
  // The cast through uint8_t prevents sign extension where char is signed: byte E9 becomes 00E9,
  // not FFE9. No code page conversion takes place.
  for (const char c : text) wide += static_cast<char16_t>(static_cast<uint8_t>(c));
  return wide;
}

// The label of a level as the preview shows it.
WideString LevelLabel(TDoc& doc, const TAutoList& list, int32_t level, const TCharFormat& format) {
  WideString text = FormatListLevelText(doc, list, level);
  // Small capitals are shown as full capitals, since the label is drawn as a single run at one
  // size.
  if (format[csSmallCaps] == 1 || format[csAllCaps] == 1) text = LangUpperCaseW(text);
  return text;
}

// The names of the styles bound to a level, joined by ", ".
AnsiString BoundStyleNames(const TGenerateListPreviewOptions* options, int32_t level) {
  // Names keep the order of the StyleNames list. An empty result tells the caller to draw a plain
  // bar without the short stub and caption.
  AnsiString names;
  if (!options || options->HideStyleNames) return names;
  for (int i = 0; i < options->StyleNames.Count(); ++i) {
    if (TGenerateListPreviewOptions::LevelOfEntry(options->StyleNames, i) != level) continue;
    if (!names.empty()) names += ", ";
    names += options->StyleNames[i];
  }
  return names;
}

// One level as it will be drawn.
struct TShownLevel {
  TCharFormat Format;
  int32_t FontHeight = 0;  // device height of the label's font
  // Borrowed from the list level. When it is set, Label stays empty and the picture size below is
  // used instead.
  TDocPicture* Picture = nullptr;
  int32_t PictureWidth = 0, PictureHeight = 0;
  WideString Label;
};

void DrawPictureBullet(TDocPicture& picture, TCanvas& canvas, const TRect& rect) {
  if (!picture.Image) return;
  TDocObjectImage& image = *picture.Image;
  // The unloaded state is noted before painting and put back afterwards, so that repainting tiles
  // does not leave picture data loaded that was not loaded before.
  const bool wasUnloaded = image.Unloaded != 0;
  TObjectPaint paint;
  paint.Canvas = &canvas;
  paint.Rect = rect;
  paint.Flags = opOtherDevice;  // the picture itself, never its placeholder
  image.Paint(paint);
  if (wasUnloaded) image.SetUnloaded(true);
}

void DrawEmpty(const TRect& rect, TDoc& doc, TCanvas& canvas, const char* text) {
  const TColor background = SchemeColor(cePageBackground, RgbColor(255, 255, 255));
  canvas.FillRect(rect, background);
  const TSharedFont& font = ArialFont(doc.FontHeight(16));
  std::u32string wide;
  for (const char* c = text; *c; ++c) wide += static_cast<char32_t>(static_cast<uint8_t>(*c));
  DrawCenteredText(canvas, rect, font.Font(), wide, SchemeColor(ceAutoText, 0));
}

// The off-screen bitmap previews are composed in, made on first use at the largest screen's size.
TServiceBitmap& PreviewBitmap() {
  // One bitmap serves all previews, so its pixels hold a preview just until the next one is
  // composed; they must be copied out before that.
  static std::unique_ptr<TServiceBitmap> bitmap;
  if (!bitmap)
    bitmap = std::make_unique<TServiceBitmap>(TServiceBitmap::LargestScreenWidth(), TServiceBitmap::LargestScreenHeight());
  return *bitmap;
}

}  // namespace

int32_t TGenerateListPreviewOptions::LevelOfEntry(const TStringList& names, int index) {
  // The object pointer is a plain integer in disguise and must not be dereferenced. Level 0 is
  // stored as a null pointer, so an entry without an object reads as level 0.
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(names.Object(index)));
}

void TGenerateListPreviewOptions::AddStyleName(const AnsiString& name, int32_t level) {
  StyleNames.Add(name, reinterpret_cast<void*>(static_cast<intptr_t>(level)));
}

void GetLevelBaseCharFormat(TDoc& doc, const TAutoList& list, int32_t level, TCharFormat& format,
                            const TGenerateListPreviewOptions* options) {
  // Later sources override earlier ones: the program default, then the attributes of a paragraph
  // found in the document, then a style bound to this level. When a style is being edited the
  // paragraph search is skipped altogether.
  format = DefaultCharAttrs;
  const bool outline = !list.IsSingleLevel();
  if (!options || !options->Style) {
    const TAutoList* source = options ? options->List : nullptr;
    int32_t found = -1;
    if (source) {
      for (int32_t i = 0; i < doc.ParCount() && found < 0; ++i) {
        const TPar* par = doc.ParAt(i);
        // Handle 0 stands for "no list" in a paragraph, so a source list with handle 0 must match
        // nothing; otherwise ordinary paragraphs would supply the format.
        if (par->Format[psList] != static_cast<int32_t>(source->Handle) || source->Handle == 0) continue;
        if (outline && par->Format[psListLevel] != level) continue;
        found = i;
      }
    } else {
      // The selection's ranges (or the caret's paragraph): the first paragraph in a list at this
      // level, else the first paragraph of the selection.
      std::vector<std::pair<int32_t, int32_t>> spans;
      const TCompoundFragment& selection = doc.Edit.Selection;
      for (int32_t r = 0; r < selection.Count(); ++r)
        if (const TDocRange* range = selection.GetRange(r)) spans.push_back({range->Start.Par, range->End.Par});
      if (spans.empty()) spans.push_back({doc.Edit.Caret.Par, doc.Edit.Caret.Par});
      for (const auto& [first, last] : spans) {
        // Ranges may reach outside the document, so both ends are bounded here. For a single-level
        // list the paragraph's level is ignored.
        for (int32_t i = std::max(first, 0); i <= last && i < doc.ParCount() && found < 0; ++i) {
          const TPar* par = doc.ParAt(i);
          if (par->Format[psList] != 0 && (!outline || par->Format[psListLevel] == level)) found = i;
        }
      }
      if (found < 0 && spans.front().first >= 0 && spans.front().first < doc.ParCount()) found = spans.front().first;
    }
    if (found >= 0) {
      const TPar* par = doc.ParAt(found);
      // The attributes come from the paragraph's last character: index 11 of 12 characters, or
      // index 0 when the paragraph has none.
      par->CharAttrsAt(par->CharCount() > 0 ? par->CharCount() - 1 : 0, format);
    }
  }
  if (!options) return;
  for (int i = 0; i < options->StyleNames.Count(); ++i) {
    if (TGenerateListPreviewOptions::LevelOfEntry(options->StyleNames, i) != level) continue;
    const TStyle* style = nullptr;
    const TStyleList& styles = doc.Styles();
    const int32_t index = styles.IndexOfDisplayName(options->StyleNames[i]);
    if (index >= 0) style = styles[index];
    // The edited style object takes the place of the document's style of the same name, so the
    // preview follows the edits. It also stands in when the name is not found in the document's
    // styles.
    if (options->Style && (!style || style->Name == options->Style->Name)) style = options->Style;
    if (!style) continue;
    TCharFormat styled;
    style->GetFormats(&styled, nullptr);
    // The style's formats replace what was gathered above as a whole, and the first usable entry
    // for the level ends the search.
    format = styled;
    break;
  }
}

void GetLevelBaseCharFormats(TDoc& doc, const TAutoList& list, TCharFormat (&formats)[9],
                             const TGenerateListPreviewOptions* options) {
  const int32_t count = list.CountedLevels();
  for (int32_t level = 0; level < kListLevels; ++level) {
    if (level < count) {
      GetLevelBaseCharFormat(doc, list, level, formats[level], options);
    } else {
      // Level 0 has been filled by now, so the unused entries of a single-level list get a copy
      // and callers may index all nine.
      formats[level] = formats[0];
    }
  }
  if (count < kListLevels) return;
  int32_t firstFull = -1;
  for (int32_t level = 0; level < kListLevels && firstFull < 0; ++level)
    if (!IsEmptyFormat(formats[level])) firstFull = level;
  if (firstFull < 0) return;
  // With levels 0 and 1 empty and level 2 set, for example, levels 0 and 1 and any later empty
  // level take level 2's format. If all nine are empty they stay so.
  for (TCharFormat& format : formats)
    if (IsEmptyFormat(format)) format = formats[firstFull];
}

void GetLevelCharFormat(const TAutoList& list, int32_t level, TCharFormat& format, const TCharFormat (&baseFormats)[9]) {
  static constexpr int kAttributeSlots[] = {csBold,      csItalic,  csStrike,  csDoubleStrike, csSmallCaps,
                                            csAllCaps,   csVertPos, csSpacing, csKerning};
  const int32_t index = std::clamp(level, 0, kListLevels - 1);
  const TListLevel& shown = list.Level(index);
  const TCharFormat& base = baseFormats[list.IsSingleLevel() ? 0 : index];
  format = shown.CharFormat;
  const bool bullet = list.IsBulletLevel(index);
  for (int slot = 0; slot < kCharSlotCount; ++slot) {
    // The level's own setting wins, even when it is 0; just the undefined slots are filled in.
    if (IsDefined(format[slot])) continue;
    const bool attribute = std::find(std::begin(kAttributeSlots), std::end(kAttributeSlots), slot) != std::end(kAttributeSlots);
    // In a bold paragraph a number without its own bold setting turns bold, while a bullet does
    // not. Slots outside the table, such as size and colour, still reach a bullet from the base.
    format[slot] = bullet && attribute ? 0 : base[slot];
  }
}

void GetBulletPictureSize(const TDocPicture& picture, int32_t sizeHalfPoints, int32_t& width, int32_t& height,
                          int32_t boxWidth, int32_t boxHeight) {
  // Without an owning document the height is worked out from half-points, 144 to the inch, with 72
  // added for rounding. At 96 dpi, 20 half-points give (1920 + 72) / 144 = 13 pixels, and 85 % of
  // that rounds to 11.
  const int32_t fontHeight = picture.Owner ? std::abs(picture.Owner->FontHeight(sizeHalfPoints))
                                           : (sizeHalfPoints * kScreenDpi + 72) / 144;
  height = static_cast<int32_t>(std::lround(fontHeight * 0.85));
  width = picture.Height > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(picture.Width) * height / picture.Height))
                             : height;
  // The floor of 1.0 means a picture is shrunk to fit but not enlarged. A 1200 x 110 picture at
  // height 11 is 120 wide; in a 60 x 60 box the divisor is 2, giving 60 x 5. Both sides share the
  // divisor, which keeps the proportions apart from truncation and the 2-pixel minimum.
  const double divisor = std::max({static_cast<double>(width) / std::max(boxWidth, 1),
                                   static_cast<double>(height) / std::max(boxHeight, 1), 1.0});
  width = std::max(2, static_cast<int32_t>(width / divisor));
  height = std::max(2, static_cast<int32_t>(height / divisor));
}

void DrawListPreview(const TAutoList* list, int32_t level, TDoc& doc, TListPreviewMetrics* metrics,
                     const TGenerateListPreviewOptions* options, uint32_t flags, int32_t lineCount,
                     const TRect& rect, TCanvas& canvas) {
  // The record is reset but keeps the caller's ItemIndex. FullRect starts as the target's own
  // size, so the early returns and the bullet box mode report a preview that is not truncated.
  if (metrics) {
    const int32_t item = metrics->ItemIndex;
    *metrics = TListPreviewMetrics{};
    metrics->ItemIndex = item;
    metrics->FullRect = {0, 0, rect.Width(), rect.Height()};
  }
  // kMixedListPreview is a marker address, not an object, so this test has to come before the
  // first use of the list.
  if (!list || list == kMixedListPreview) {
    DrawEmpty(rect, doc, canvas, list ? "(None)" : "(No list)");
    return;
  }
  const int32_t width = rect.Width();
  const int32_t height = rect.Height();
  const TColor background = SchemeColor(cePageBackground, RgbColor(255, 255, 255));
  const TColor textColor = SchemeColor(ceAutoText, 0);
  canvas.FillRect(rect, background);

  // Fonts and label heights of the levels.
  const bool outline = !list->IsSingleLevel();
  const int32_t levels = list->CountedLevels();
  const bool boxMode = flags & lpfBulletBox;
  const int32_t selected = IsDefined(level) ? std::clamp(level, 0, kListLevels - 1) : kUndefined;
  TCharFormat bases[kListLevels];
  GetLevelBaseCharFormats(doc, *list, bases, options);
  TShownLevel shown[kListLevels];
  int32_t lineHeight = ArialFont(doc.FontHeight(20)).Metrics().Height;
  for (int32_t i = 0; i < levels; ++i) {
    TShownLevel& item = shown[i];
    GetLevelCharFormat(*list, i, item.Format, bases);
    const int32_t size = IsDefined(item.Format[csSize]) && item.Format[csSize] > 0 ? item.Format[csSize] : 20;
    // Text is capped at kMaxPreviewSize, but picture bullets are sized from the uncapped size and
    // limited by their box instead.
    item.FontHeight = doc.FontHeight(std::min(kMaxPreviewSize, size));
    lineHeight = std::max(lineHeight, LevelFont(item.Format, item.FontHeight).Metrics().Height);
    item.Picture = list->Levels[i].BulletPicture;
    if (item.Picture) {
      if (boxMode) {
        GetBulletPictureSize(*item.Picture, size, item.PictureWidth, item.PictureHeight,
                             static_cast<int32_t>(std::lround(width * 0.9)), static_cast<int32_t>(std::lround(height * 0.9)));
      } else {
        GetBulletPictureSize(*item.Picture, size, item.PictureWidth, item.PictureHeight);
      }
      lineHeight = std::max(lineHeight, item.PictureHeight);
    } else {
      item.Label = LevelLabel(doc, *list, i, item.Format);
    }
  }

  // Lines shown, spacing and the first level shown.
  int32_t lines = lineCount;
  bool cut = false;
  if (!IsDefined(lineCount)) {
    // Each level takes two lines, one for the label and first bar and one for the second bar. With
    // height 150 and line height 16, (150 - 14) / 32 gives 4 levels. A result of 0 or 1 is raised
    // to 2 and noted as cut, because the second level then runs past the bottom.
    lines = (height - 2 * kPad) / (2 * lineHeight);
    cut = lines <= 1;
    lines = std::clamp(lines, 2, kListLevels);
  }
  lines = std::max(lines, 1);
  // Leftover height is shared out over the lines. In the same example (150 - 128 - 14) / 8 = 1
  // pixel, all of it above the text, so row is 17 and 4 x 2 x 17 + 14 fills the 150 exactly.
  const int32_t extra = std::max(0, (height - 2 * lineHeight * lines - 2 * kPad) / (2 * lines));
  const int32_t bottomPad = extra < 2 ? 0 : extra / 2;
  const int32_t topPad = extra - bottomPad;
  const int32_t row = topPad + lineHeight + bottomPad;
  int32_t first = 0;
  if (outline && IsDefined(selected) && selected > 0)
    first = cut ? selected : std::min(kListLevels - lines, std::max(0, selected - lines / 2));
  // A caller's lineCount above nine would make the start negative.
  first = std::max(first, 0);

  // Indents of a level in preview pixels.
  const auto indents = [&](int32_t i, int32_t& text, int32_t& bullet) {
    const TParFormat& par = list->Levels[i].ParFormat;
    const int32_t left = IsDefined(par[psLeftIndent]) ? par[psLeftIndent] : 0;
    const int32_t firstLine = IsDefined(par[psFirstIndent]) ? par[psFirstIndent] : 0;
    // Both divisions truncate separately. Device indents of 48 and -24 give text 9 and bullet 9 -
    // 4 = 5, so a hanging indent puts the label left of the text.
    text = doc.TwipsToDev(left) / 5;
    bullet = text + doc.TwipsToDev(firstLine) / 5;
  };
  const auto glyphWidth = [&](int32_t i) {
    if (shown[i].Picture) return shown[i].PictureWidth;
    return TLabelText(LevelFont(shown[i].Format, shown[i].FontHeight).Font(), shown[i].Label).Width;
  };
  const auto labelColor = [&](int32_t i) {
    const int32_t color = shown[i].Format[csColor];
    // An unset or automatic colour follows the scheme's text colour; an explicit one is adapted to
    // the background.
    return !IsDefined(color) || static_cast<uint32_t>(color) == kAutoColor ? textColor : AdaptColorToBackground(static_cast<TColor>(color) & 0xFFFFFF, background);
  };

  if (metrics && !boxMode) {
    int32_t fullWidth = width;
    // Levels that are not drawn are measured too, because FullRect describes a preview showing the
    // whole list.
    for (int32_t i = 0; i < levels; ++i) {
      int32_t text = 0, bullet = 0;
      indents(i, text, bullet);
      int32_t extent = bullet + 2 * kPad + glyphWidth(i);
      const AnsiString names = BoundStyleNames(options, i);
      // The 8 pixels are the 5-pixel stub before the names and the 3-pixel gap after them, as
      // painted below; change them together.
      if (!names.empty()) extent += 8 + TLabelText(ArialFont(doc.FontHeight(16)).Font(), Widen(names)).Width;
      fullWidth = std::max(fullWidth, extent);
    }
    const int32_t rows = outline ? kListLevels : std::max(2, lines);
    metrics->FullRect = {0, 0, fullWidth, std::max(height, rows * 2 * row + 2 * kPad)};
    metrics->ScrollOffset = 2 * row * first;
    // An outline list counts as truncated whenever fewer than nine levels are drawn, even if the
    // width suffices. With row 17 and first level 4, the scroll offset is 2 x 17 x 4 = 136.
    metrics->Truncated = fullWidth > width || cut || (outline && lines < kListLevels) ? 1 : 0;
    if (metrics->Truncated) metrics->FullRect.Right += 20;
  }

  if (boxMode) {
    const int32_t i = outline && IsDefined(selected) ? selected : 0;
    if (shown[i].Picture) {
      const int32_t x = rect.Left + (width - shown[i].PictureWidth) / 2;
      const int32_t y = rect.Top + (height - shown[i].PictureHeight) / 2;
      DrawPictureBullet(*shown[i].Picture, canvas, {x, y, x + shown[i].PictureWidth, y + shown[i].PictureHeight});
    } else {
      const TSharedFont& font = LevelFont(shown[i].Format, shown[i].FontHeight);
      const TLabelText label(font.Font(), shown[i].Label);
      const int32_t top = rect.Top + (height - font.Metrics().Height) / 2;
      label.Draw(canvas, rect.Left + (width - label.Width) / 2, top + font.Metrics().Ascent, labelColor(i));
    }
    // Returning here means the default mark is not drawn in bullet box mode.
    return;
  }

  const TSharedFont* namesFont = nullptr;
  for (int32_t line = 0; line < lines; ++line) {
    // A single-level list repeats its one level on each line, whereas an outline steps through the
    // levels from first.
    const int32_t i = outline ? first + line : 0;
    if (i >= levels) break;
    const int32_t rowTop = rect.Top + 2 * row * line + kPad;
    int32_t text = 0, bullet = 0;
    indents(i, text, bullet);
    const int32_t labelX = rect.Left + bullet + kPad;
    int32_t glyph = 0;
    if (shown[i].Picture) {
      glyph = shown[i].PictureWidth;
      const int32_t y = rowTop + (row - shown[i].PictureHeight) / 2;
      DrawPictureBullet(*shown[i].Picture, canvas, {labelX, y, labelX + shown[i].PictureWidth, y + shown[i].PictureHeight});
    } else {
      const TSharedFont& font = LevelFont(shown[i].Format, shown[i].FontHeight);
      const TLabelText label(font.Font(), shown[i].Label);
      glyph = label.Width;
      // The font's full height is centred in the row, then the ascent is added, since drawing
      // starts from the baseline.
      label.Draw(canvas, labelX, rowTop + (row - font.Metrics().Height) / 2 + font.Metrics().Ascent, labelColor(i));
    }
    const TColor bar = AdaptColorToBackground(outline && i == selected ? kBarBlack : kBarGrey, background);
    const int32_t barTop = rowTop + (row - 3) / 2;
    int32_t barLeft = labelX + glyph + (list->Levels[i].Follow == lfNothing ? 0 : kPad);
    const int32_t barRight = rect.Left + width - kPad;
    const AnsiString names = BoundStyleNames(options, i);
    if (!names.empty()) {
      if (!namesFont) namesFont = &ArialFont(doc.FontHeight(16));
      const TLabelText label(namesFont->Font(), Widen(names));
      canvas.FillRect({barLeft, barTop, std::min(barLeft + 5, barRight), barTop + 3}, bar);
      label.Draw(canvas, barLeft + 5, barTop + 1 - namesFont->Metrics().Height / 2 + namesFont->Metrics().Ascent,
                 AdaptColorToBackground(kBarGrey, background));
      barLeft += 5 + label.Width + 3;
    }
    // A deep indent or a long caption can leave no room before the right margin; the bar is then
    // skipped rather than filled backwards.
    if (barLeft < barRight) canvas.FillRect({barLeft, barTop, barRight, barTop + 3}, bar);
    // The second bar stands for a wrapped line, so it starts at the text indent, not after the
    // label.
    const int32_t secondLeft = rect.Left + text + kPad;
    if (secondLeft < barRight) canvas.FillRect({secondLeft, barTop + row, barRight, barTop + row + 3}, bar);
  }

  // Drawn last so that the mark lies over the bars. The clamp keeps the list kind inside the
  // three-colour table.
  if (flags & lpfDefaultMark) {
    TFontFormat request;
    request.Font = Fonts().SerifFont();
    request.Bold = 1;
    const int32_t markHeight = doc.FontHeight(height < 120 ? 14 : 16);
    request.Height = markHeight;
    const TSharedFont& font = Fonts().SelectFont(request, markHeight);
    const TLabelText mark(font.Font(), u"D");
    static constexpr TColor kKindColors[] = {RgbColor(255, 0, 0), RgbColor(0, 128, 0), RgbColor(0, 0, 255)};
    const int32_t kind = std::clamp(list->ListKind(), 0, 2);
    mark.Draw(canvas, rect.Left + width - mark.Width - 3, rect.Top + 1 + font.Metrics().Ascent, kKindColors[kind]);
  }
}

void GenerateListPreview(const TAutoList* list, int32_t level, TDoc& doc, TListPreviewMetrics* metrics,
                         const TGenerateListPreviewOptions* options, uint32_t flags, int32_t lineCount,
                         const TRect& rect, TCanvas& canvas) {
  // An empty target returns before the metrics are touched, so the caller's earlier record stands.
  if (rect.IsEmpty()) return;
  TServiceBitmap& bitmap = PreviewBitmap();
  bitmap.SetSize(rect.Width(), rect.Height());
  TCanvas* offscreen = bitmap.Canvas();
  if (!offscreen) throw std::logic_error("list previews need the raster back end of the off-screen bitmap");
  // A target larger than the bitmap is cut to the bitmap's size, and the metrics are then measured
  // against the cut size.
  const TRect local{0, 0, std::min(rect.Width(), bitmap.Width()), std::min(rect.Height(), bitmap.Height())};
  // The canvas is reused, so a clip region left from earlier drawing would otherwise hide parts of
  // this preview.
  offscreen->ClearClipRegion();
  DrawListPreview(list, level, doc, metrics, options, flags, lineCount, local, *offscreen);
  // The view is counted in scaled bitmap pixels while the destination stays in canvas units. The
  // stride is passed separately because rows of the bitmap may be longer than the preview.
  const TImageView view{bitmap.Pixels(), local.Width() * bitmap.Scale(), local.Height() * bitmap.Scale(), bitmap.Stride()};
  canvas.DrawImage({rect.Left, rect.Top, rect.Left + local.Width(), rect.Top + local.Height()}, view);
}
