#pragma once
// What line formatting asks of the document that owns a paragraph: its device metrics and zoom,
// its format table, its hyphenation options, its objects, sections, stories, selection and
// layout boxes. The document object implements this interface and answers it from
// TParOwner::LayoutHost; a paragraph without an owner (or an owner without a host) is formatted
// with the built-in answers noted here.
#include <cstdint>

class TPar;
class TLine;
class TBox;
class TField;
class TFormatTable;
class TCompoundFragment;

// The document's hyphenation options.
struct THyphenationOptions {
  bool AutoHyphenation = false;  // the document hyphenates automatically
  bool HyphenateCaps = true;     // words in capitals are hyphenated too
  int32_t Zone = 360;            // twips; 0 = no zone
  int32_t ConsecutiveLimit = 0;  // most hyphenated lines in a row; 0 = no limit
};

// A picture or OLE object as line formatting sizes it.
struct TLayoutObject {
  int32_t Width = 0;    // unscaled display size, twips
  int32_t Height = 0;
  int32_t ScaleX = 100;  // percent
  int32_t ScaleY = 100;
  bool FitToPage = false;
  int32_t FitScale = 0;  // percent, the one scale while FitToPage is set
};

// What the manual hyphenation command reads back about the word that overflows the line it
// examines.
struct TManualHyphenationWord {
  int32_t WordStart = 0;    // character index in the paragraph
  int32_t WordLength = 0;
  int32_t BreakOffset = 0;  // characters of the word that fit the line with a hyphen after them
};

class TLayoutHost {
public:
  virtual ~TLayoutHost();

  // The document's table of attribute states (sizes in layout units). Built-in: one table
  // shared by every paragraph without a host.
  virtual TFormatTable& FormatTable();
  // Dots per inch of the screen. Built-in: 96.
  virtual int32_t ScreenResolution() const;
  // The zoom percent of the view, and the zoom of the device metrics the document paints with
  // (they differ while it renders to another device). Built-in: 100 and 100.
  virtual int32_t ZoomPercent() const;
  virtual int32_t DeviceScalePercent() const;
  // Twips; always positive. Built-in: 720.
  virtual int32_t DefaultTabWidth() const;
  virtual THyphenationOptions HyphenationOptions() const;
  // The manual hyphenation command examines this line of this paragraph. Built-in: never.
  virtual bool ManualHyphenationLine(const TPar& par, int32_t lineIndex) const;
  // Records the overflowing word for the manual hyphenation command. Built-in: nothing.
  virtual void RecordManualHyphenation(const TManualHyphenationWord& word);

  // The picture (record code 28) or OLE object (29) of a record's handle; false when the handle
  // names none. Built-in: none.
  virtual bool GetLayoutObject(uint8_t code, uint32_t handle, TLayoutObject& object) const;
  // Keeps the scale at which a fit-to-page object fits. Built-in: nothing.
  virtual void StoreFitScale(uint8_t code, uint32_t handle, int32_t scale);
  // The height (twips) a fit-to-page object may take in the paragraph: the text height of the
  // paragraph's page section, in a row of exact height the row less the cell's margins, and in
  // headers and footers at most a third of the page less the header and footer distances.
  // Built-in: a Letter page with one-inch margins, 12960.
  virtual int32_t FitHeight(const TPar& par) const;

  // The section of a section-break record starts its successor on a new, even or odd page.
  // Built-in: true (a new page).
  virtual bool SectionBreakStartsPage(uint32_t sectionHandle) const;
  // The story of a paragraph: 0 main text, 1 footnotes, 2 endnotes, 3 headers and footers.
  // Built-in: 0.
  virtual int32_t StoryOfPar(int32_t parIndex) const;
  // In the note stories: the reference of the note whose text holds the paragraph. Built-in:
  // nullptr.
  virtual TField* NoteReferenceOfPar(const TPar& par) const;

  // The document's selection, its ranges sorted and apart. Built-in: none.
  virtual const TCompoundFragment* Selection() const;
  // The selection is one object: the paragraph and character that hold it. Built-in: false.
  virtual bool SelectedObject(int32_t& parIndex, int32_t& charIndex) const;
  // The window's column-block range in view x, sorted; false when there is none. Built-in: none.
  virtual bool ColumnBlockRange(int32_t& left, int32_t& right) const;
  // The box lies in a section of one column. Built-in: true.
  virtual bool BoxInSingleColumnSection(const TBox* box) const;
  // The top (twips within the box, like TLine::Top) of the line that follows this one in its
  // box; false when it is the box's last. Built-in: the next line of the same paragraph when it
  // is in the same box.
  virtual bool NextLineTopInBox(const TLine& line, int32_t& top) const;
  // A line placed in a box goes away: its slot in the box's line list is cleared. Built-in:
  // nothing.
  virtual void LineFreed(TLine& line);

  // Twips to unzoomed device units at ScreenResolution: the product in 64 bits, halves rounded
  // up (negative values truncate toward zero).
  int32_t TwipsToDev(int32_t twips) const;
  // Unzoomed device units to twips (rounded to nearest, halves away from zero).
  int32_t DevToTwips(int32_t units) const;
  // Twips to view units at the zoom, as painting places boxes and lines: the resolution is
  // zoomed first, then the product rounded half up.
  int32_t TwipsToView(int32_t twips) const;
};

// The host of a paragraph's document, or the built-in host.
TLayoutHost& LayoutHostOf(const TPar& par);
