/*
 * Holds the fixed English wording of the user interface as constant tables: captions, prompts,
 * hints and the names of formats and commands. Nothing runs here; an entry is taken by its index,
 * the only key it has, so the order is part of the meaning, and several tables run parallel to one
 * another. The entries are views of string literals and stay valid for the whole run. Texts with
 * %s or %d are patterns to be filled in, a single "&" before a letter marks the access key of a
 * caption, and \r breaks a line.
 */
#include "core/Vocabulary.h"

// The array size belongs to the type: one string too many does not compile, but one too few
// compiles and leaves an empty view at the end. Change the size together with the list, here and
// in the tables below.
const std::array<std::string_view, 13> StatusBarItemNames = {
    "Caret position (page and section)",
    "Caret position (line and column)",
    "Modified",
    "Insert/Overwrite mode",
    "Status icons",
    "Current language",
    "Spellcheck status",
    "Characters without spaces",
    "Characters with spaces",
    "Words",
    "File size",
    "Writing time",
    "Writing speed",
};

// Same order as in the status bar item "Insert/Overwrite mode": insert first, overwrite second.
const std::array<std::string_view, 2> InsertModeNames = {
    "Ins",
    "Ovr",
};

const std::array<std::string_view, 3> StatusIconNames = {
    "Safe Copy created",
    "Restored from Safe Copy",
    "Encrypted",
};

const std::array<std::string_view, 4> ZoomModeNames = {
    "Page Width",
    "Text Width",
    "Whole Pages",
    "Two Pages",
};

// The first two are not section breaks. The four section kinds follow in the same order as
// SectionBreakDescriptions, so a kind at index 3 here has its description at index 1 there.
const std::array<std::string_view, 6> BreakNames = {
    "Page Break",
    "Column Break",
    "Section Break (Continuous)",
    "Section Break (Next Page)",
    "Section Break (Even Page)",
    "Section Break (Odd Page)",
};

const std::array<std::string_view, 2> WhiteSpaceHints = {
    "Double-click to hide white space",
    "Double-click to show white space",
};

const std::array<std::string_view, 3> DragPrompts = {
    "Move to where?   Hold the Ctrl key down to copy",
    "Copy to where?",
    "Insert to where?",
};

// Written as they appear within a sentence, hence the small letter of "metafile" beside the two
// abbreviations.
const std::array<std::string_view, 3> PictureStorageNames = {
    "metafile",
    "PNG",
    "JPEG",
};

// Both captions use S as the access key, so a dialog can exchange one for the other without a
// clash with its other controls, as long as S is kept free.
const std::array<std::string_view, 2> DontAskAgainCaptions = {
    "Do not a&sk again",
    "Do not &show this message again",
};

// The entry at index i takes i + 2 names: index 0 joins two, index 4 joins six. A single name has
// no pattern here. Every name sits between its own ^b and ^d, and from three names on a comma also
// stands before "or".
const std::array<std::string_view, 5> ButtonNameLists = {
    "^b%s^d or ^b%s^d",
    "^b%s^d, ^b%s^d, or ^b%s^d",
    "^b%s^d, ^b%s^d, ^b%s^d, or ^b%s^d",
    "^b%s^d, ^b%s^d, ^b%s^d, ^b%s^d, or ^b%s^d",
    "^b%s^d, ^b%s^d, ^b%s^d, ^b%s^d, ^b%s^d, or ^b%s^d",
};

// These are file names, extension included, and not captions, so rewording them changes which file
// is meant.
const std::array<std::string_view, 2> DefaultTemplateNames = {
    "Normal.rtf",
    "Plain.rtf",
};

const std::array<std::string_view, 5> DocumentClassNames = {
    "Quillora Document",
    "Quillora Encrypted Document",
    "Quillora Document Project",
    "Quillora Spellchecker",
    "Quillora Sound Scheme",
};

// Runs parallel to DocumentFormatFilters: the format at an index here has its file dialog filter
// at the same index there. A new format has to enter both lists at the same place.
const std::array<std::string_view, 7> DocumentFormatNames = {
    "Rich Text Format",
    "MS Word DOC",
    "MS Word DOCX",
    "OpenDocument ODF",
    "Encrypted Document",
    "Windows Write",
    "Plain Text",
};

const std::array<std::string_view, 5> UnitNames = {
    "Centimeters",
    "Inches",
    "Points",
    "Picas",
    "Millimeters",
};

// Shares some wording with DocumentFormatNames but not its order: "Rich Text Format" is at index 2
// here and at index 0 there, so an index into one list must not be used with the other.
const std::array<std::string_view, 6> ClipboardFormatNames = {
    "Plain Text",
    "Plain UNICODE Text",
    "Rich Text Format",
    "Metafile",
    "Bitmap",
    "Files",
};

// Five runs of eight, each closing with a neutral shade: Gray 80% at 7, Gray 50% at 15, Gray 40%
// at 23, Gray 25% at 31 and White at 39. An entry inserted in the middle would shift that pattern
// and give every later colour another name.
const std::array<std::string_view, 40> ColorNames = {
    "Black",
    "Brown",
    "Olive Green",
    "Dark Green",
    "Dark Teal",
    "Dark Blue",
    "Indigo",
    "Gray 80%",
    "Dark Red",
    "Orange",
    "Dark Yellow",
    "Green",
    "Teal",
    "Blue",
    "Blue-Gray",
    "Gray 50%",
    "Red",
    "Light Orange",
    "Lime",
    "Sea Green",
    "Aqua",
    "Light Blue",
    "Violet",
    "Gray 40%",
    "Pink",
    "Gold",
    "Yellow",
    "Bright Green",
    "Turquoise",
    "Sky Blue",
    "Plum",
    "Gray 25%",
    "Rose",
    "Tan",
    "Light Yellow",
    "Light Green",
    "Light Turquoise",
    "Pale Blue",
    "Lavender",
    "White",
};

const std::array<std::string_view, 14> ColorSchemeElementNames = {
    "Auto Text",
    "Selection",
    "Special Symbol",
    "Page Background",
    "Page Margin Border",
    "Interpage Space",
    "Page Border and Shadow",
    "Ruler Background",
    "Ruler Left/Right Margin",
    "Ruler Core",
    "Ruler Text",
    "Ruler Tab Position",
    "Ruler Grayed Tab Position",
    "Ruler New Tab Position",
};

// Entry 0 words the absence of an underline, so index 0 also gives a usable phrase. The phrases
// are in small letters to stand within a longer description.
const std::array<std::string_view, 18> UnderlineNames = {
    "not underline",
    "single underline",
    "word underline",
    "double underline",
    "dotted underline",
    "thick underline",
    "dash underline",
    "dash-dot underline",
    "dash-dot-dot underline",
    "wave underline",
    "thick dotted underline",
    "thick dash underline",
    "thick dash-dot underline",
    "thick dash-dot-dot underline",
    "heavy wave underline",
    "long dash underline",
    "double wave underline",
    "thick long dash underline",
};

// The %s takes the text for the tab, with the kind behind it: "2 cm" with entry 3 reads "2 cm
// decimal". Entry 0 adds nothing, so the plain kind shows the bare text.
const std::array<std::string_view, 5> TabKindNames = {
    "%s",
    "%s centered",
    "%s right",
    "%s decimal",
    "%s bar",
};

// Entry 0 is the general word, the others name one operation each. The list carries no numbers of
// its own, so an operation added anywhere but at the end moves the names of all that follow it.
const std::array<std::string_view, 63> OperationNames = {
    "operation",
    "change page settings",
    "save selection to file",
    "save picture to file",
    "shrink page count",
    "format paragraph",
    "format tabs",
    "apply style",
    "format document style list",
    "font format",
    "format brush",
    "highlight",
    "font color",
    "paste",
    "paste all formatting",
    "text input",
    "insert symbol",
    "insert picture",
    "insert file",
    "insert function",
    "delete text",
    "Drag & Drop",
    "replace text",
    "Find/Replace",
    "join paragraphs",
    "split paragraphs",
    "sort paragraphs",
    "update style",
    "convert between keyboard layouts",
    "upper case",
    "lower case",
    "invert case",
    "change case (sentence)",
    "change case (heading)",
    "change font character set",
    "calculate expression",
    "format picture",
    "apply document template",
    "spellcheck",
    "change language",
    "change default language",
    "AutoCorrect",
    "format sections",
    "format bookmarks",
    "format hyperlinks",
    "deactivate hyperlinks",
    "Table Of Contents",
    "insert field",
    "remove fields",
    "update fields",
    "change section break",
    "Header and Footer",
    "Same as Previous",
    "Page Numbers",
    "Envelope",
    "Add to Clip Library",
    "Insert Clip",
    "Hyphenation",
    "Lists",
    "move paragraphs",
    "footnotes/endnotes",
    "thesaurus",
    "format table",
};

// The first four put even before odd and headers before footers, so index 3 is the odd page
// footer. The first page pair comes last and breaks that rhythm: there 4 is the header and 5 the
// footer. The inner lists of HeaderFooterStateTexts keep the same six places.
const std::array<std::string_view, 6> HeaderFooterKindNames = {
    "Even Page Header",
    "Odd Page Header",
    "Even Page Footer",
    "Odd Page Footer",
    "First Page Header",
    "First Page Footer",
};

const std::array<std::string_view, 5> ScopeNames = {
    "Whole document",
    "This point forward",
    "Selected text",
    "This section",
    "Selected sections",
};

// Twelve targets forward, then the same twelve backward in the same order, so the opposite of
// index i is i + 12: "Next page" is 4 and "Previous page" is 16. A new target must be added to
// both halves, and the distance grows with it.
const std::array<std::string_view, 24> NavigationTargetNames = {
    "Next find",
    "Next graphic",
    "Next heading",
    "Next section",
    "Next page",
    "Next field",
    "Next hyperlink",
    "Next bookmark",
    "Next footnote",
    "Next endnote",
    "Next repetition",
    "Next overlong sentence",
    "Previous find",
    "Previous graphic",
    "Previous heading",
    "Previous section",
    "Previous page",
    "Previous field",
    "Previous hyperlink",
    "Previous bookmark",
    "Previous footnote",
    "Previous endnote",
    "Previous repetition",
    "Previous overlong sentence",
};

// Names and prompts alternate: target t has its name at 2 * t and its prompt at 2 * t + 1.
// Bookmark, target 4, is therefore found at 8 and 9. The fourteen strings make seven targets, and
// an entry must be added or removed as a pair.
const std::array<std::string_view, 14> GoToTargets = {
    "Page",
    "&Enter page number:",
    "Section",
    "&Enter section number:",
    "Paragraph",
    "&Enter paragraph number:",
    "Line",
    "&Enter line number:",
    "Bookmark",
    "&Choose bookmark:",
    "Footnote",
    "&Enter footnote number",
    "Endnote",
    "&Enter endnote number",
};

// The last two are not menus like "File" or "Edit" but collections, with "All Commands" at the
// end.
const std::array<std::string_view, 10> CommandCategoryNames = {
    "File",
    "Edit",
    "View",
    "Insert",
    "Format",
    "Table",
    "Tools",
    "Window and Help",
    "Special Menu Commands",
    "All Commands",
};

const std::array<std::string_view, 4> ToolbarNames = {
    "Standard",
    "Formatting",
    "Extended",
    "Preview",
};

// In the same order as FormatSummaries: fonts, sizes, font colours, highlight colours.
const std::array<std::string_view, 4> ToolbarListNames = {
    "Fonts",
    "Font Sizes",
    "Font Colors",
    "Highlight Colors",
};

const std::array<std::string_view, 7> ControlBoardPanelNames = {
    "Headings",
    "Bookmarks",
    "Sections",
    "Styles",
    "Lists",
    "Format Palette",
    "Clip Library",
};

// From index 14 on the quotes come in pairs, left at the even index and right at the odd one, for
// example 20 and 21 for the German pair. An odd number of entries inserted before them would turn
// that round.
const std::array<std::string_view, 22> SpecialCharacterNames = {
    "Long Dash",
    "Short Dash",
    "Nonbreaking Hyphen",
    "Optional Hyphen",
    "Nonbreaking Space",
    "Em Space",
    "En Space",
    "1/4 Em Space",
    "Copyright",
    "Registered",
    "Trademark",
    "Section",
    "Paragraph",
    "Dots",
    "Left Quote",
    "Right Quote",
    "Left Double Quote",
    "Right Double Quote",
    "Left French Quote",
    "Right French Quote",
    "Left German Quote",
    "Right German Quote",
};

// The nineteen access letters are all different, which lets each marked item be reached by one
// key. The last four entries have none; a letter given to one of them, or to a new entry, must not
// be among those in use.
const std::array<std::string_view, 23> FindSpecialItemNames = {
    "&Paragraph End Mark",
    "&Line Break",
    "Col&umn Break",
    "P&age Break",
    "Section &Break",
    "&Tab",
    "Pi&cture",
    "&Footnote Mark",
    "Endnote Mar&k",
    "&White Space",
    "Nonbreaking &Space",
    "Nonbreaking &Hyphen",
    "Optio&nal Hyphen",
    "Long &Dash",
    "Sho&rt Dash",
    "L&id Symbol",
    "An&y Character",
    "Any Di&git",
    "Any L&etter",
    "Any Uppercase Letter",
    "Any Lowercase Letter",
    "Find What Text",
    "Clipboard Contents",
};

// Each pattern takes one text in its brackets. The size entry already writes the unit, so its
// argument is the bare number: "10" gives "Font size (10 pt)".
const std::array<std::string_view, 4> FormatSummaries = {
    "Font (%s)",
    "Font size (%s pt)",
    "Font color (%s)",
    "Highlight color (%s)",
};

// The counts are not evenly spaced, so the number of pages cannot be computed from the index: 3
// stands for six pages and 5 for sixteen.
const std::array<std::string_view, 6> PagesPerSheetNames = {
    "1 page",
    "2 pages",
    "4 pages",
    "6 pages",
    "8 pages",
    "16 pages",
};

// Both wordings keep H as the access key, so the key stays the same when one replaces the other.
const std::array<std::string_view, 2> PagesPerSheetPrompts = {
    "Pages per s&heet:",
    "Pages per s&heet side:",
};

// Odd comes before even here, unlike in HeaderFooterKindNames, where even comes first.
const std::array<std::string_view, 3> PrintSubsetNames = {
    "All pages in range",
    "Odd pages only",
    "Even pages only",
};

// The quotation marks are part of the text and show the style itself. In UTF-8 they take more than
// one byte each, so size() is larger than the number of characters shown.
const std::array<std::string_view, 4> QuoteStyleNames = {
    "“curly”",
    "«French»",
    "„German“",
    "»German guillemets«",
};

const std::array<std::string_view, 3> ListGalleryKindNames = {
    "simple bulleted",
    "simple numbered",
    "outline",
};

const std::array<std::string_view, 2> BulletGalleryNames = {
    "Bullets",
    "Checkmarks",
};

const std::array<std::string_view, 3> FloatingToolbarNames = {
    "Bullets & Numbers",
    "View Side by Side",
    "Select object",
};

// The order is not by count: the odd numbers and "Left" fill the first four places, the even
// numbers and "Right" the last four. An odd count n is at (n - 1) / 2 and an even one at n / 2 +
// 3, so 5 columns are at 2 and 4 columns at 5.
const std::array<std::string_view, 8> ColumnPresetNames = {
    "1 column",
    "3 columns",
    "5 columns",
    "Left",
    "2 columns",
    "4 columns",
    "6 columns",
    "Right",
};

const std::array<std::string_view, 2> AddressDialogCaptions = {
    "New Address",
    "Modify Address",
};

// Only the first caption has a %s to fill; the other two are complete as they stand.
const std::array<std::string_view, 3> AddressBookCaptions = {
    "Edit Address Book - %s",
    "Choose Address From Address Book",
    "Choose Addresses",
};

// The index reads as two flags, 1 for the inside and 2 for the outside borders: 0 sets neither and
// 3 sets both. Reordering the list would break that relation.
const std::array<std::string_view, 4> TableBorderPresetNames = {
    "Remove all borders",
    "Set inside borders",
    "Set outside borders",
    "Set all borders",
};

// The dots on the first entry follow the menu custom that a command with dots asks for more before
// it acts; the other three go without.
const std::array<std::string_view, 4> TableDeleteNames = {
    "Delete Cells...",
    "Delete Columns",
    "Delete Rows",
    "Delete Table",
};

// Both prompts use N as the access key, so it does not change with the kind of note.
const std::array<std::string_view, 2> NoteChoicePrompts = {
    "Select foot&note:",
    "Select end&note:",
};

// The doubled "&&" shows as one ampersand; a single one would be taken for an access key mark. The
// four subjects follow the order of OverusedWordsSummaries.
const std::array<std::string_view, 4> OverusedWordsPrompts = {
    "Word to &ignore:",
    "&Inflected forms:",
    "&Homophones:",
    "&Unwanted words && phrases:",
};

// One %s in each takes the words of the subject at the same index in OverusedWordsPrompts.
const std::array<std::string_view, 4> OverusedWordsSummaries = {
    "Words to ignore: %s",
    "Inflected forms: %s",
    "Homophones: %s",
    "Unwanted words: %s",
};

const std::array<std::string_view, 6> SectionPanelGroupNames = {
    "Breaks",
    "Page Settings",
    "Column Settings",
    "Page Numbering",
    "Headers/Footers",
    "Footnotes/Endnotes",
};

const std::array<std::string_view, 2> HeaderFooterWords = {
    "header",
    "footer",
};

const std::array<std::string_view, 2> OrientationDescriptions = {
    "portrait orientation",
    "landscape orientation",
};

// Holds the section kinds alone, two places lower than in BreakNames, where page and column breaks
// come first.
const std::array<std::string_view, 4> SectionBreakDescriptions = {
    "continuous section break",
    "next page section break",
    "even page section break",
    "odd page section break",
};

const std::array<std::string_view, 2> SectionEndDescriptions = {
    "end of section",
    "end of document",
};

const std::array<std::string_view, 3> PageNumberingDescriptions = {
    "numbering continues from previous section",
    "numbering restarts with each new section",
    "numbering restarts on each new page",
};

const std::array<std::string_view, 2> NotePositionDescriptions = {
    "below text",
    "bottom of page",
};

// The %s stands in the middle of a sentence, where the small-letter forms of HeaderFooterWords
// fit: entry 1 with "footer" reads "Click to view footer".
const std::array<std::string_view, 4> HeaderFooterClickHints = {
    "Click to create %s for highlighted section",
    "Click to view %s",
    "Click to create own %s for highlighted section",
    "Click to delete %s",
};

// The removable drive comes first and the PC second, here and in PortableMenuCaptions,
// PortableCommandNames and PortableFolderPrompts, so one index serves all four tables.
const std::array<std::string_view, 2> PortableDialogCaptions = {
    "Install to Removable Drive",
    "Install to PC",
};

// The same words as the dialog captions with the menu dots added; a change of wording has to be
// made in both.
const std::array<std::string_view, 2> PortableMenuCaptions = {
    "Install to Removable Drive...",
    "Install to PC...",
};

const std::array<std::string_view, 2> PortableCommandNames = {
    "Install to removable drive",
    "Install to PC",
};

const std::array<std::string_view, 2> RegionalDateFormatNames = {
    "\"Short Date\" format from the Windows Regional Settings",
    "\"Long Date\" format from the Windows Regional Settings",
};

// Each entry is a caption, a "|" and the file mask, the usual form of a file dialog filter. The
// mask shown in brackets is only text; the one behind the bar selects the files, so both must be
// changed together. The order is that of DocumentFormatNames.
const std::array<std::string_view, 7> DocumentFormatFilters = {
    "Rich Text Format (*.rtf)|*.rtf",
    "MS Word DOC (*.doc)|*.doc",
    "MS Word DOCX (*.docx)|*.docx",
    "OpenDocument ODF (*.odt)|*.odt",
    "Encrypted Documents (*.cod)|*.cod",
    "Windows Write (*.wri)|*.wri",
    "Text Files (*.txt)|*.txt",
};

// Each pair holds the wording for searching first and the wording for replacing second. Style,
// paragraph format and language each have a text for a chosen value followed by one for none, at 0
// and 1, 2 and 3, 4 and 5. The font has only the text for none, at 6, and the last pair is a plain
// pair of captions. The outer double braces are those of std::array and of the array inside it.
const std::array<TFindFormatDescription, 8> FindFormatDescriptions = {{
    {"Search for \"%s\" style", "Apply \"%s\" style to found text"},
    {"No style specified to search for", "No style specified to apply to found text"},
    {"Search for %s", "Format found text with %s"},
    {"No paragraph format specified to search for",
     "No paragraph format specified to format found text with"},
    {"Search for text marked with the \"%s\" language", "Mark found text with the \"%s\" language"},
    {"No language specified to search for", "No language specified to mark found text with"},
    {"No font format specified to search for", "No font format specified to format found text with"},
    {"More", "Less"},
}};

// The number of arguments differs: entry 0 takes two texts, the straight quote entry takes one,
// the others take none. With "teh" and "the" entry 0 fills three lines, since \r breaks it twice.
const std::array<std::string_view, 12> AutocorrectRuleCaptions = {
    "Replace\r\"%s\" with\r\"%s\"",
    "Correct two initial capitals",
    "Correct accidental use of CAPS LOCK key",
    "Capitalize first letter of sentence",
    "\"Straight\" quote\rReplace with %s quote",
    "Spare space(s) or tab(s) - Remove",
    "Add missing space(s)",
    "Replace ordinary space\rwith nonbreaking space",
    "Ordinal - Format abbreviation with superscript",
    "Fraction - Format with super/sub script (½)",
    "Format hyperlink",
    "Replace manual bulleting or numbering with automatic",
};

// Covers the last three subjects of OverusedWordsPrompts; the words to ignore have no help text.
// The index is therefore one lower: homophones are 2 there and 1 here.
const std::array<std::string_view, 3> OverusedWordsHelpTexts = {
    "Enter the forms of one word on a line, separated by commas,\rfor example: go, goes, going, went, gone",
    "Enter words that sound alike on a line, separated by commas,\rfor example: there, their, they're",
    "Enter one unwanted word or phrase per line.\rEach one found in the text is reported.",
};

// The first index is the state, the second the kind in the order of HeaderFooterKindNames. The
// arguments depend on the state: rows 0 and 4 take a section number as %d, row 1 takes one text,
// rows 2 and 3 take two. Whoever fills a pattern must choose the arguments by row; [4][1], for
// example, needs the number of the section whose odd page header is used.
const std::array<std::array<std::string_view, 6>, 5> HeaderFooterStateTexts = {{
    {"Create own Even Page header for Section %d", "Create own Odd Page header for Section %d",
     "Create own Even Page footer for Section %d", "Create own Odd Page footer for Section %d",
     "Create own First Page header for Section %d", "Create own First Page footer for Section %d"},
    {"No own Even Page header. %s", "No own Odd Page header. %s", "No own Even Page footer. %s",
     "No own Odd Page footer. %s", "No own First Page header. %s", "No own First Page footer. %s"},
    {"Even Page header. %s or %s", "Odd Page header. %s or %s", "Even Page footer. %s or %s",
     "Odd Page footer. %s or %s", "First Page header. %s or %s", "First Page footer. %s or %s"},
    {"Blank Even Page header. %s or %s", "Blank Odd Page header. %s or %s",
     "Blank Even Page footer. %s or %s", "Blank Odd Page footer. %s or %s",
     "Blank First Page header. %s or %s", "Blank First Page footer. %s or %s"},
    {"This section uses the Even Page header of Section %d.",
     "This section uses the Odd Page header of Section %d.",
     "This section uses the Even Page footer of Section %d.",
     "This section uses the Odd Page footer of Section %d.",
     "This section uses the First Page header of Section %d.",
     "This section uses the First Page footer of Section %d."},
}};

// Two lines each, the state and then what follows from it. Entries 2 to 4 all report a finished
// check and differ in the outcome; entry 5 is the check still running.
const std::array<std::string_view, 6> SpellcheckStatusHints = {
    "Spellcheck as you type is off.\rDouble-click to turn it on.",
    "Spellcheck as you type is on.\rWaiting for changes to the document.",
    "Spellcheck as you type is complete.\rNo misspelled words were found.",
    "Spellcheck as you type is complete.\rSome text is marked with a language that has no spellchecker.",
    "Spellcheck as you type is complete.\rMisspelled words are underlined in the text.",
    "Spellcheck as you type is checking the document.\rMisspelled words will be underlined as they are found.",
};

const std::array<std::string_view, 2> PortableFolderPrompts = {
    "&Folder on the removable drive to install to:",
    "&Folder on this PC to install to:",
};

// The first two explain the two directions in the order of PortableDialogCaptions. The last two
// concern the chosen folder, an existing copy and too little space, and fit either direction.
const std::array<std::string_view, 4> PortableExplanations = {
    "Quillora will be copied to the removable drive together with your settings.\rYou can then run it from that drive on any computer without installing it.",
    "Quillora will be installed on this PC.\rThe settings of the portable copy will be taken over.",
    "The chosen folder already holds a copy of Quillora.\rIt will be replaced by this version; your settings there are kept.",
    "There is not enough free space in the chosen folder.\rFree some space or choose another folder.",
};

const std::string_view WebSiteAddress = "https://www.quillora.example/";

// The second number equals the count of captions filled in; the remaining places up to three are
// empty strings. Adding a caption means raising that number as well.
const std::array<TLangSpecificFlags, 1> SpellcheckerLangFlags = {{
    {12, 1, {"Accept unaccented uppercase words (EDITION) as correctly spelt", "", ""}},
}};

// Built like SpellcheckerLangFlags: the first entry fills all three captions and has the count 3,
// the second fills one and has the count 1.
const std::array<TLangSpecificFlags, 2> AutocorrectLangFlags = {{
    {12, 3,
     {"Replace \"ae\" with \"æ\", \"oe\" with \"œ\"", "Separate thousands with spaces",
      "Accept unaccented UPPERCASE characters (EDITION)"}},
    {10, 1, {"Replace \"a\" and \"o\" in ordinals with \"ª\" and \"º\" (\"1o\" >> \"1º\")", "", ""}},
}};
