#pragma once
// The fixed user-interface texts that code picks by index: names of status-bar items, zoom
// modes, breaks, operations, colours, units, navigation targets and so on. Callers index the
// arrays declared here; the texts are typed in resources/sources/VOCABULARY.txt and become their
// definitions at build time (tools/gen_vocabulary), so each list's size is checked there. Texts are English, UTF-8;
// "\r" separates the lines of a text shown on several lines. Two kinds of markup occur: "^"
// around the numbers of a paper-size name, and "^b" ... "^d" around an emphasised part of a
// rich message.
//
// The style display names are the built-in style names (see the built-in names and presets).
#include <array>
#include <cstdint>
#include <string_view>

// Main window status bar: item names by item number, insert mode, status icons.
extern const std::array<std::string_view, 13> StatusBarItemNames;
extern const std::array<std::string_view, 2> InsertModeNames;
extern const std::array<std::string_view, 3> StatusIconNames;

// Toolbar zoom list.
extern const std::array<std::string_view, 4> ZoomModeNames;

// Document window: breaks drawn in the text, white-space hints, drag prompts.
extern const std::array<std::string_view, 6> BreakNames;
extern const std::array<std::string_view, 2> WhiteSpaceHints;
extern const std::array<std::string_view, 3> DragPrompts;

// How a picture is stored in the document.
extern const std::array<std::string_view, 3> PictureStorageNames;

// Message dialog: the "do not ask again" check box (question, OK-only message) and the
// rich-text lists of 2 to 6 button names (index = count - 2).
extern const std::array<std::string_view, 2> DontAskAgainCaptions;
extern const std::array<std::string_view, 5> ButtonNameLists;

// Default document templates and the shell's document classes.
extern const std::array<std::string_view, 2> DefaultTemplateNames;
extern const std::array<std::string_view, 5> DocumentClassNames;

// Document formats by format id 0-6.
extern const std::array<std::string_view, 7> DocumentFormatNames;

// Measurement units, clipboard formats offered by Paste Special.
extern const std::array<std::string_view, 5> UnitNames;
extern const std::array<std::string_view, 6> ClipboardFormatNames;

// The 40 palette colours and the 14 colour-scheme elements.
extern const std::array<std::string_view, 40> ColorNames;
extern const std::array<std::string_view, 14> ColorSchemeElementNames;

// Format descriptions: underline styles 0-17 and tab kinds ("%s" is the position).
extern const std::array<std::string_view, 18> UnderlineNames;
extern const std::array<std::string_view, 5> TabKindNames;

// Undo and redo captions by operation kind.
extern const std::array<std::string_view, 63> OperationNames;

// Header and footer kinds, as labels of the boxes that show them.
extern const std::array<std::string_view, 6> HeaderFooterKindNames;

// Where a page, column or document setting applies.
extern const std::array<std::string_view, 5> ScopeNames;

// Browse targets: the twelve "Next" ones, then the same twelve "Previous" ones.
extern const std::array<std::string_view, 24> NavigationTargetNames;

// Go-to dialog: pairs of target name and prompt.
extern const std::array<std::string_view, 14> GoToTargets;

// Command customisation: categories, toolbars and the lists on toolbars.
extern const std::array<std::string_view, 10> CommandCategoryNames;
extern const std::array<std::string_view, 4> ToolbarNames;
extern const std::array<std::string_view, 4> ToolbarListNames;

// Side panel pages.
extern const std::array<std::string_view, 7> ControlBoardPanelNames;

// Symbol dialog: the special characters.
extern const std::array<std::string_view, 22> SpecialCharacterNames;

// Find and Replace: the special items menu.
extern const std::array<std::string_view, 23> FindSpecialItemNames;

// Command hints that name a format value.
extern const std::array<std::string_view, 4> FormatSummaries;

// Print dialog: pages per sheet, its two prompts (one-sided, two-sided) and the page subsets.
extern const std::array<std::string_view, 6> PagesPerSheetNames;
extern const std::array<std::string_view, 2> PagesPerSheetPrompts;
extern const std::array<std::string_view, 3> PrintSubsetNames;

// AutoCorrect quote styles.
extern const std::array<std::string_view, 4> QuoteStyleNames;

// List gallery kinds and bullet groups.
extern const std::array<std::string_view, 3> ListGalleryKindNames;
extern const std::array<std::string_view, 2> BulletGalleryNames;

// Floating toolbars and the column picker's presets.
extern const std::array<std::string_view, 3> FloatingToolbarNames;
extern const std::array<std::string_view, 8> ColumnPresetNames;

// Address books: the address dialog, then the book dialogs.
extern const std::array<std::string_view, 2> AddressDialogCaptions;
extern const std::array<std::string_view, 3> AddressBookCaptions;

// Table commands: border presets and deletions.
extern const std::array<std::string_view, 4> TableBorderPresetNames;
extern const std::array<std::string_view, 4> TableDeleteNames;

// Field dialog: choosing a footnote or an endnote.
extern const std::array<std::string_view, 2> NoteChoicePrompts;

// Overused-words dialog: list prompts and list summaries.
extern const std::array<std::string_view, 4> OverusedWordsPrompts;
extern const std::array<std::string_view, 4> OverusedWordsSummaries;

// Sections panel: groups, the words for a header or footer, and the phrases that describe a
// section's settings and what a click on a header or footer does.
extern const std::array<std::string_view, 6> SectionPanelGroupNames;
extern const std::array<std::string_view, 2> HeaderFooterWords;
extern const std::array<std::string_view, 2> OrientationDescriptions;
extern const std::array<std::string_view, 4> SectionBreakDescriptions;
extern const std::array<std::string_view, 2> SectionEndDescriptions;
extern const std::array<std::string_view, 3> PageNumberingDescriptions;
extern const std::array<std::string_view, 2> NotePositionDescriptions;
extern const std::array<std::string_view, 4> HeaderFooterClickHints;

// Portable installation: dialog captions, menu captions and command names (removable drive, PC).
extern const std::array<std::string_view, 2> PortableDialogCaptions;
extern const std::array<std::string_view, 2> PortableMenuCaptions;
extern const std::array<std::string_view, 2> PortableCommandNames;
// Date and time dialog: the two regional date formats (short, long).
extern const std::array<std::string_view, 2> RegionalDateFormatNames;

// File dialog filters by document format id 0-6.
extern const std::array<std::string_view, 7> DocumentFormatFilters;

// Find and Replace: descriptions of the format searched for and of the format applied.
struct TFindFormatDescription {
  std::string_view Search;
  std::string_view Replace;
};
// Style ("%s"), no style, paragraph or font format ("%s"), no paragraph format, language ("%s"),
// no language, no font format, and the More/Less button.
extern const std::array<TFindFormatDescription, 8> FindFormatDescriptions;

// AutoCorrect rule captions, in the order of the rule list.
extern const std::array<std::string_view, 12> AutocorrectRuleCaptions;

// Overused-words dialog: input help for the inflected forms, the homophones and the unwanted
// words lists.
extern const std::array<std::string_view, 3> OverusedWordsHelpTexts;

// Sections panel: per header or footer kind (in the order of HeaderFooterKindNames), what the
// panel says when the section can create its own one ("%d" the section number), has none of its
// own ("%s" the click hint), has its own ("%s or %s" two click hints), has a blank one, and uses
// an earlier section's ("%d" that section).
enum class THeaderFooterState : uint8_t { CanCreate, NoneOwn, Own, BlankOwn, Inherited };
extern const std::array<std::array<std::string_view, 6>, 5> HeaderFooterStateTexts;

// Status bar: hints on the state of spellchecking as you type.
enum class TSpellcheckStatus : uint8_t {
  Disabled, WaitingForChanges, CompleteNoErrors, CompleteNoLanguage, CompleteWithErrors, Checking
};
extern const std::array<std::string_view, 6> SpellcheckStatusHints;

// Portable installation: the folder prompts (removable drive, PC) and the explanations shown
// before installing to a removable drive, before installing to the PC, when the target holds
// a copy already, and when the target lacks space.
extern const std::array<std::string_view, 2> PortableFolderPrompts;
extern const std::array<std::string_view, 4> PortableExplanations;

// The program's web site, opened by the help commands.
extern const std::string_view WebSiteAddress;

// Options that exist for one language only: each caption names bit n of that language's option
// word. Looked up by the first entry with the language and a positive count.
struct TLangSpecificFlags {
  int32_t LangId;  // a primary language id
  int32_t Count;   // 1 to 3 captions used
  std::array<std::string_view, 3> Captions;
};
extern const std::array<TLangSpecificFlags, 1> SpellcheckerLangFlags;
extern const std::array<TLangSpecificFlags, 2> AutocorrectLangFlags;
