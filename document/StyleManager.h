#pragma once
// The process-wide style manager: the built-in default style sheet that new documents start
// from and that readers complete a document's sheet with, and the recognition of built-in style
// names. It is one of the global objects (made after the font manager, whose "Arial" it uses);
// the document library provides that step to the core's list of global objects.
#include <cstdint>
#include <memory>

class TStyleList;

class TStyleManager {
public:
  // defaultFont: the font number of the "Normal" style; kUndefined leaves its font unset.
  explicit TStyleManager(int32_t defaultFont);
  ~TStyleManager();
  TStyleManager(const TStyleManager&) = delete;
  TStyleManager& operator=(const TStyleManager&) = delete;

  const TStyleList& DefaultStyles() const { return *FDefaultStyles; }

  // Set while the format palette loads its own document: IdentifyStdStyles then does nothing.
  bool Suspended = false;

  // Gives every style whose name is a built-in style name (A-Z compared without case) its id,
  // the table's spelling of the name and, for headings, the outline level; other styles show
  // their stored name.
  void IdentifyStdStyles(TStyleList& list) const;
  // Makes sure the list has a "Normal" style: imports the default sheet's first style without
  // replacing a style of that name.
  void AddDefaultStyles(TStyleList& list) const;

private:
  std::unique_ptr<TStyleList> FDefaultStyles;
};

// The one style manager; nullptr outside the life of the global objects.
extern TStyleManager* StyleManager;

// The default style sheet: the style manager's, or while there is none (tools, tests of the
// model alone) one built the same way with the font manager's font when that exists. The
// stand-in is rebuilt when the font manager comes or goes, so callers use the answer at once
// and do not keep it.
const TStyleList& DefaultStyleSheet();
// The style manager that serves: StyleManager, or the stand-in behind DefaultStyleSheet.
const TStyleManager& CurrentStyleManager();

// Provides the style-manager step of the global objects. Linking the document library does it
// before main runs; calling it again does no harm.
void RegisterStyleManagerStep();
