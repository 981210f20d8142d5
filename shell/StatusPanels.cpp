/*
 * Turns a TStatusValues snapshot into what each panel shows and does. A panel is known by its
 * kind, and the same number picks its text, hint, double-click action and context menu, so these
 * must stay in step. The functions keep no state between calls, and a kind without an entry gets
 * an empty or default answer.
 */
#include "shell/StatusPanels.h"

#include <algorithm>
#include <cstdio>

#include "core/Vocabulary.h"

namespace {

// Indexed by panel kind; the empty strings keep the later kinds at their places.
constexpr const char* kHints[13] = {"Caret position",
                                    "Caret position",
                                    "Modified/Unmodified",
                                    "Insert/Overwrite mode (double click to toggle)",
                                    "",
                                    "Current language (double click to change)",
                                    "",
                                    "Characters (without spaces)",
                                    "Characters (with spaces)",
                                    "",
                                    "Document file size",
                                    "Writing time (Hours:Minutes:Seconds)",
                                    "Writing speed"};

constexpr const char* kSpellHints[6] = {
    "Automatic spellchecking disabled.\rRight-click for options.",
    "Automatic spellchecking will only start when changes are made to the current document.\rDouble-click the "
    "Quillora status bar spellchecking icon (open book below)\rto start automatic spellchecking manually.",
    "Automatic spellchecking: operation complete. No misspelling to report.",
    "Automatic spellchecking: operation complete. Some words have no identifiable\rlanguage (<none> marking) or "
    "belong to a language with no installed spellchecker.\rDouble-click the Quillora status bar spellchecking icon "
    "(open book below)\rto move on to the next item.",
    "Automatic spellchecking: operation complete. Potential misspellings.\rRight-click words with a wavy underline "
    "for spelling suggestions.\rDouble-click the Quillora status bar spellchecking icon\r(open book below) to move "
    "on to the next item.",
    "Automatic spellchecking: checking document.\rRight-click for options.",
};

constexpr const char* kStatusIconHints[3] = {"Safe Copy created", "Restored from Safe Copy", "Encrypted"};
constexpr int kStatusIconWidth = 14;

template <typename... Args>
AnsiString Printf(const char* format, Args... args) {
  // Longer text is cut at 255 characters and still ends with a null.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

AnsiString GroupThousands(int64_t value, const AnsiString& separator) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has no
  // signed form.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  AnsiString out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before 2
    // and one before 5. The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

AnsiString StatusPanelText(int kind, const TStatusValues& v) {
  switch (kind) {
    case 0:
      return v.PageLayout ? Printf("Page %d/%d   Sec %d/%d", v.CaretPage, v.PageCount, v.Section, v.SectionCount)
                          : Printf("Sec %d/%d", v.Section, v.SectionCount);
    case 1:
      if (v.HasSelection) return {};
      return v.PageLayout ? Printf("At %s  Line %d  Col %d", v.VerticalPosition.c_str(), v.Line, v.Column)
                          : Printf("Line %d   Col %d", v.Line, v.Column);
    case 2: return v.Modified && !v.IsVavuroRuzeDoc ? "Modified" : "";
    case 3: return AnsiString(InsertModeNames[v.InsertMode ? 0 : 1]);
    case 5: return v.Language;
    case 7: return v.CountsKnown ? "Chars: " + GroupThousands(v.CharsWithoutSpaces, v.ThousandsSeparator) : "";
    case 8: return v.CountsKnown ? "Chars: " + GroupThousands(v.CharsWithSpaces, v.ThousandsSeparator) : "";
    case 9: return v.CountsKnown ? "Words: " + GroupThousands(v.Words, v.ThousandsSeparator) : "";
    case 10: return v.FileSize ? GroupThousands(*v.FileSize, v.ThousandsSeparator) + " bytes" : "";
    case 11: {
      // 3725000 ms gives 3725 seconds and the text 01:02:05. Hours are not wrapped at 24, so 100
      // hours show as 100:00:00.
      const int64_t seconds = v.WritingTimeMs / 1000;
      return Printf("%.2d:%.2d:%.2d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                    static_cast<int>(seconds % 60));
    }
    case 12:
      // The rate stays blank for the first 15 seconds, which also keeps a zero time out of the
      // division. Later, 300 characters in 90000 ms give 200 per minute.
      if (v.WritingTimeMs < 15000) return {};
      return Printf("%d chars/min", static_cast<int>(v.TypedChars * 60000 / v.WritingTimeMs));
    default: return {};
  }
}

const char* StatusPanelHint(int kind) { return kind >= 0 && kind < 13 ? kHints[kind] : ""; }
const char* SpellcheckStateHint(int state) { return state >= 0 && state < 6 ? kSpellHints[state] : ""; }

// Icons are packed without gaps: when only Encrypted is set, 2 sits in slot 0. StatusIconHint
// relies on this order to match a position to its icon, and the values index kStatusIconHints.
std::vector<int> StatusIcons(const TStatusValues& v) {
  std::vector<int> icons;
  if (v.SafeCopyCreated) icons.push_back(0);
  if (v.RestoredFromSafeCopy) icons.push_back(1);
  if (v.Encrypted) icons.push_back(2);
  return icons;
}

const char* StatusIconHint(const TStatusValues& v, int x) {
  if (x < 0) return "";
  const std::vector<int> icons = StatusIcons(v);
  const size_t slot = static_cast<size_t>(x / kStatusIconSpacing);
  // Only the first 14 units of a slot belong to its icon; the rest of the spacing and slots past
  // the last icon give no hint.
  if (slot >= icons.size() || x % kStatusIconSpacing >= kStatusIconWidth) return "";
  return kStatusIconHints[icons[slot]];
}

// States below 5 have one fixed frame each, negative ones sharing frame 0; from 5 on, frames 5 to
// 10 cycle. The double remainder keeps a negative animation in range: -1 gives 5 and so frame 10.
int SpellcheckIconFrame(int state, int animation) {
  if (state < 5) return std::max(state, 0);
  return 5 + ((animation % 6) + 6) % 6;
}

TPanelAction StatusPanelDoubleClick(int kind, const TStatusValues& v, bool leftHalf) {
  switch (kind) {
    // Outside page layout this panel shows only the section, so the second value is 1 there; in
    // page layout the left half, or a document of one section, gives 0.
    case 0: return {203600, v.PageLayout && (leftHalf || v.SectionCount == 1) ? 0 : 1};
    case 1: return {203600, 3};
    case 2: return {v.Modified ? 180 : 0, -1};
    case 3: return {3720, -1};
    case 5: return {12440, -1};
    // The spelling icon: on to the next spelling problem (Show next misspelling, which also starts
    // a check that waits for changes; never in print preview).
    case 6: return {845, -1};
    case 7:
    case 8:
    case 9:
    case 10: return {600, -1};
    default: return {};
  }
}

const char* StatusBarMenuName(int kind, bool inPrintPreview) {
  // This is the one case that returns null, so a caller in print preview must be ready for no menu
  // name.
  if (kind == 6) return inPrintPreview ? nullptr : "STATBAR_SPLCHCK";
  if (kind == 11 || kind == 12) return "STATBAR_WRITINGDATA";
  return "STATBAR";
}
