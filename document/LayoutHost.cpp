/*
 * Supplies the built-in answers line formatting uses when a paragraph's document gives none, and
 * the unit conversions built on them. LayoutHostOf picks the host, and the conversions call the
 * virtual ScreenResolution and ZoomPercent, so an overriding document changes their results
 * without replacing them.
 */
#include "document/LayoutHost.h"

#include "document/DeviceUnits.h"
#include "document/FormatTable.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParOwner.h"

TLayoutHost::~TLayoutHost() = default;

TFormatTable& TLayoutHost::FormatTable() {
  // One table for every host that does not override this; it lives until the process ends.
  static TFormatTable shared;
  return shared;
}

int32_t TLayoutHost::ScreenResolution() const { return 96; }
int32_t TLayoutHost::ZoomPercent() const { return 100; }
int32_t TLayoutHost::DeviceScalePercent() const { return 100; }
int32_t TLayoutHost::DefaultTabWidth() const { return 720; }
THyphenationOptions TLayoutHost::HyphenationOptions() const { return {}; }
bool TLayoutHost::ManualHyphenationLine(const TPar&, int32_t) const { return false; }
void TLayoutHost::RecordManualHyphenation(const TManualHyphenationWord&) {}
bool TLayoutHost::GetLayoutObject(uint8_t, uint32_t, TLayoutObject&) const { return false; }
void TLayoutHost::StoreFitScale(uint8_t, uint32_t, int32_t) {}
int32_t TLayoutHost::FitHeight(const TPar&) const { return 15840 - 2 * 1440; }
bool TLayoutHost::SectionBreakStartsPage(uint32_t) const { return true; }
int32_t TLayoutHost::StoryOfPar(int32_t) const { return 0; }
TField* TLayoutHost::NoteReferenceOfPar(const TPar&) const { return nullptr; }
const TCompoundFragment* TLayoutHost::Selection() const { return nullptr; }
bool TLayoutHost::SelectedObject(int32_t&, int32_t&) const { return false; }
bool TLayoutHost::ColumnBlockRange(int32_t&, int32_t&) const { return false; }
bool TLayoutHost::BoxInSingleColumnSection(const TBox*) const { return true; }

bool TLayoutHost::NextLineTopInBox(const TLine& line, int32_t& top) const { return NextParLineTopInBox(line, top); }

void TLayoutHost::LineFreed(TLine&) {}

int32_t TLayoutHost::TwipsToDev(int32_t twips) const {
  const int64_t product = static_cast<int64_t>(twips) * ScreenResolution();
  // At 96 dpi 8 twips give 768, which rounds up to 1. A negative remainder never reaches 720, so
  // -23 twips give -1.
  return static_cast<int32_t>(product / 1440 + (product % 1440 >= 720 ? 1 : 0));
}

int32_t TLayoutHost::TwipsToView(int32_t twips) const {
  // The zoomed resolution is itself rounded to a whole number first: 96 at 110 percent becomes
  // 106, so 1440 twips give 106 units.
  return ScaleRoundHalfUp(static_cast<int64_t>(twips) * MulDiv(ScreenResolution(), ZoomPercent(), 100), 1440);
}

int32_t TLayoutHost::DevToTwips(int32_t units) const {
  int32_t resolution = ScreenResolution();
  // Guards the division below against a host that reports no resolution.
  if (resolution <= 0) resolution = 96;
  const int64_t product = static_cast<int64_t>(units) * 1440;
  const int64_t half = resolution / 2;
  // The sign is taken out before rounding, so both directions mirror: at 64 dpi, 1 unit is 22.5
  // twips and gives 23, and -1 gives -23.
  return static_cast<int32_t>(product >= 0 ? (product + half) / resolution : -((-product + half) / resolution));
}

// The fallback host is a single shared object, so paragraphs without a host also share its format
// table.
TLayoutHost& LayoutHostOf(const TPar& par) {
  static TLayoutHost builtIn;
  if (par.Owner)
    if (TLayoutHost* host = par.Owner->LayoutHost()) return *host;
  return builtIn;
}
