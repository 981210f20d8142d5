/*
 * Draws a miniature page with filled rectangles alone, after reducing the paper to the preview by
 * one whole-number divisor. DrawPagePreview settles the page count, the divisor and the colours
 * once, then draws each page from back to front: paper, contents, frame. Envelope contents go to
 * DrawEnvelope; text is cut into TBlock strips that DrawTextLines fills with one-pixel lines.
 * Nothing is kept between calls.
 */
#include "document/paint/Thumbnails.h"

#include <algorithm>
#include <vector>

#include "core/Colors.h"
#include "core/Options.h"
#include "document/Section.h"
#include "platform/Canvas.h"
#include "platform/SystemColors.h"

namespace {

// Without a colour manager the fallback is used; otherwise the slot indexes the active palette
// directly, so it must lie within it. The mask keeps the low 24 bits.
TColor PaletteColor(int slot, TColor fallback) {
  return ColorManager ? static_cast<TColor>(ColorManager->ActivePalette()[slot]) & 0xFFFFFF : fallback;
}

// A horizontal strip of the text area, measured in preview pixels after scaling.
struct TBlock {
  int32_t Top;     // from the text's top
  int32_t Height;
  bool Active;
};

// Lines of text on every second row of a block, a paragraph end (6 pixels shorter) every sixth.
void DrawTextLines(TCanvas& canvas, int32_t left, int32_t width, int32_t top, const TBlock& block, TColor color,
                   bool paragraphEnds) {
  for (int32_t offset = 0; offset < block.Height; offset += 2) {
    // Offsets 4, 10, 16 and so on are shortened: at width 40 the lines run 40, 40, 34. A width
    // that falls to zero or below draws nothing.
    const int32_t w = paragraphEnds && offset % 6 == 4 ? width - 6 : width;
    if (w > 0) canvas.FillRect({left, top + block.Top + offset, left + w, top + block.Top + offset + 1}, color);
  }
}

void DrawEnvelope(TCanvas& canvas, const TRect& page, TColor text) {
  const TEnvelopeOptions& options = Options().Internal.Envelopes;
  const int32_t w = page.Width(), h = page.Height();
  // Positions are in ten-thousandths of the page, so 4000 on a 200 pixel width gives 80. The
  // product is taken in 64 bits to avoid overflow. Here rows is the block's height in pixels, not
  // a count of lines.
  const auto lines = [&](int32_t leftPct, int32_t topPct, int32_t rows, int32_t step, int32_t length) {
    const int32_t left = page.Left + static_cast<int32_t>(static_cast<int64_t>(w) * leftPct / 10000);
    const int32_t top = page.Top + static_cast<int32_t>(static_cast<int64_t>(h) * topPct / 10000);
    for (int32_t y = 0; y < rows; y += step) {
      const int32_t right = std::min(left + length, page.Right);
      if (right > left) canvas.FillRect({left, top + y, right, top + y + 1}, text);
    }
  };
  if (!options.OmitRetAddr) lines(options.RA_Left, options.RA_Top, h / 7, 2, w / 4);
  lines(options.DA_Left, options.DA_Top, h / 3, 3, w / 2);
  const int32_t side = (w + h) / 16;
  const int32_t right = page.Right - w / 20;
  const int32_t top = page.Top + h / 20;
  canvas.FillRect({right - side, top, right, top + side}, text);
}

}  // namespace

// A null section means a single text column, and a null placement means no page number. An
// envelope uses neither of them, nor applyTo.
void DrawPagePreview(TCanvas& canvas, const TRect& rect, const TPageParams& params, const TSectFormat* section,
                     const TPageNumberPlacement* placement, int32_t applyTo, int32_t flags) {
  const bool envelope = (flags & ppEnvelope) != 0;
  const int32_t pages = !section && params.MirrorMargins && !envelope ? 2 : 1;
  // At least 1, because the page size is derived from these by division.
  const int32_t paperW = std::max(params.Width, 1), paperH = std::max(params.Height, 1);
  const int32_t availW = std::max(1, rect.Width() - 10 * (pages - 1) - 25);
  const int32_t availH = std::max(1, rect.Height() - 25);
  // Paper units per pixel; the tighter direction decides. Paper of 11906 by 16838 in a 200 by 200
  // rectangle has 175 pixels each way: 68 against 96, so 96 wins and the page becomes 124 by 175.
  // The floor of 1 prevents a division by zero and any enlargement.
  const int32_t scale = std::max({1, paperW * pages / availW, paperH / availH});
  canvas.FillRect(rect, GetSysColor(SysColor::BtnFace));
  const int32_t pageW = paperW / scale, pageH = paperH / scale;
  const int32_t firstLeft = (rect.Width() - paperW * pages / scale - 15 * (pages - 1)) / 2;
  const int32_t top = rect.Top + (rect.Height() - pageH) / 2;
  const TColor background = PaletteColor(cePageBackground, 0xFFFFFF);
  const TColor text = PaletteColor(ceAutoText, 0x000000);
  const TColor inactive = PaletteColor(7, 0xC0C0C0);
  const TColor frame = PaletteColor(cePageBorderAndShadow, 0x000000);
  for (int32_t p = 0; p < pages; ++p) {
    const int32_t left = rect.Left + firstLeft + p * (pageW + 10);
    const TRect page{left, top, left + pageW, top + pageH};
    canvas.FillRect(page, background);
    if (envelope) {
      DrawEnvelope(canvas, page, text);
    } else {
      // The first of two facing pages is the left-hand one: its margins are exchanged.
      int32_t marginL = params.Left, marginR = params.Right;
      const bool leftHand = pages == 1 || p == 0;
      if (pages == 2 && p == 0) std::swap(marginL, marginR);
      const int32_t textLeft = left + marginL / scale;
      const int32_t textWidth = pageW - marginL / scale - marginR / scale;
      const int32_t textTop = top + params.Top / scale;
      const int32_t t = (paperH - params.Top - params.Bottom) / scale;
      std::vector<TBlock> blocks;
      if (applyTo == 1) {
        // With t = 100 the strips cover 0 to 22 and 24 to 100, so the line due at 22 is left out
        // and shows as a gap.
        blocks = {{0, t / 5 + 2, false}, {t / 5 + 4, t * 4 / 5 - 4, true}};
      } else if (applyTo >= 2 && applyTo <= 4) {
        blocks = {{0, t / 5 + 2, false}, {t / 5 + 4, t * 3 / 5 - 8, true}, {t * 4 / 5 - 2, t / 5 + 2, false}};
      } else {
        blocks = {{0, t, true}};
      }
      const int32_t columns = section ? std::clamp(section->ColumnCount, 1, kMaxColumns) : 1;
      for (const TBlock& block : blocks) {
        if (block.Height <= 0) continue;
        const TColor color = block.Active ? text : inactive;
        // More than one column implies a section, so the dereference below never meets null.
        // Inactive blocks keep the full text width.
        if (block.Active && columns > 1) {
          for (int32_t c = 0; c < columns; ++c) {
            TColumnRecord column;
            GetColumnGeometry(*section, params, c, column);
            DrawTextLines(canvas, textLeft + column.Left / scale, column.Width / scale, textTop, block, color, false);
            if (section->LineBetween && c + 1 < columns) {
              // Summed in paper units before dividing, so rounding happens once.
              const int32_t gapMiddle = textLeft + (column.Left + column.Width + column.SpaceAfter / 2) / scale;
              int32_t height = block.Height;
              // Text lines sit on even offsets, so in a block 76 high the last is at 74; a
              // separator of 75 ends level with it.
              if (height % 2 == 0) --height;  // an odd number of pixels
              if (height > 0)
                canvas.FillRect({gapMiddle, textTop + block.Top, gapMiddle + 1, textTop + block.Top + height}, text);
            }
          }
        } else {
          DrawTextLines(canvas, textLeft, textWidth, textTop, block, color, !(block.Active && section));
        }
      }
      if (placement) {
        // A single page counts as left-hand, so inside becomes right and outside becomes left.
        int32_t horizontal = placement->Horizontal;
        // Inside and outside by the side of the page.
        if (horizontal == 3) horizontal = leftHand ? 2 : 0;
        else if (horizontal == 4) horizontal = leftHand ? 0 : 2;
        int32_t x = textLeft;
        if (horizontal == 1) x = textLeft + (textWidth - 2) / 2;
        else if (horizontal == 2) x = textLeft + textWidth - 2;
        const int32_t marginTop = params.Top / scale, marginBottom = params.Bottom / scale;
        // The mark is 2 by 3 pixels and centred in its margin: a 15 pixel top margin puts it 6
        // below the page's edge.
        const int32_t y = placement->Vertical == 0 ? top + (marginTop - 3) / 2
                                                   : top + pageH - marginBottom + (marginBottom - 3) / 2;
        canvas.FillRect({x, y, x + 2, y + 3}, text);
      }
    }
    if (flags & ppFrame) {
      canvas.FillRect({page.Left - 1, page.Top - 1, page.Right + 1, page.Top}, frame);
      canvas.FillRect({page.Left - 1, page.Bottom, page.Right + 1, page.Bottom + 1}, frame);
      canvas.FillRect({page.Left - 1, page.Top, page.Left, page.Bottom}, frame);
      canvas.FillRect({page.Right, page.Top, page.Right + 1, page.Bottom}, frame);
      // The shadow starts 4 pixels in and reaches 5 beyond the page, which fits the 10 pixel step
      // between facing pages.
      canvas.FillRect({page.Left + 4, page.Bottom + 1, page.Right + 5, page.Bottom + 5}, frame);
      canvas.FillRect({page.Right + 1, page.Top + 4, page.Right + 5, page.Bottom + 1}, frame);
    }
  }
}
