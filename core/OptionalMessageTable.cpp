/*
 * Keeps the texts and button sets of the optional messages in one constant table and looks them up
 * by number. A message has no other identity than its position in the table. OptionalMessageEntry
 * is the one place that indexes the table and checks the bound; OptionalMessageButtonSet asks it
 * and passes on the buttons, so both treat a number past the end alike. The data are compile-time
 * constants that nothing changes, so lookups need no set-up call and no locking, and returned
 * references stay valid for the whole run.
 */
#include "core/OptionalMessageTable.h"

#include <array>

#include "core/Messages.h"

namespace {

// Short names for the three sets that fill most rows. Two messages combine flags in place instead:
// 8 offers No and Ignore, 46 offers Yes, Yes to All and No. The combined value must fit the field,
// as a constant that does not is refused inside braces. Many texts explain the buttons by name, so
// set and wording have to change together: message 8 tells the user to click "Ignore" or "No", and
// giving it kYesNo would leave the first instruction without a button.
constexpr uint16_t kYesNo = mbYesNo, kYesNoCancel = mbYesNoCancel, kOK = mbOK;

// The position of a row is its message number, and the numbers in the comments are for the reader
// only. Removing or inserting a row in the middle would shift all later messages, which is why 11,
// 17 and 47 stay as rows with an empty text. More rows than kOptionalMessageCount do not compile;
// fewer do, and leave the last ones initialised from empty braces. A text split over several lines
// is joined without a separator, so each piece must bring its own space. A single \r ends a line,
// and \r\r leaves a blank one.
constexpr std::array<TOptionalMessage, kOptionalMessageCount> kTable = {{
    /* 0 */ {"File \"%s\" is used by another program. Make a copy?", kYesNo},
    /* 1 */
    {"You are trying to open \"%s\". This document is already being edited in Quillora.\rDo you want to ignore all "
     "possible changes made to the currently open document and revert to the version of \"%s\" that was last saved on "
     "your hard drive?",
     kYesNo},
    /* 2 */
    {"\"%s\" contains formatting which will be lost as a result of converting to format \"%s\".%s\r\rPress \"Yes\" to "
     "save in format \"%s\".\rPress \"No\" to select another format.",
     kYesNo},
    /* 3 */
    {"Document \"%s\" has been edited by another application. Saving will discard all changes made to that document "
     "by the other application. Save document?",
     kYesNoCancel},
    /* 4 */ {"Quillora has found Safe Copies (%d). Restore documents?", kYesNo},
    /* 5 */
    {"Your backup folder has reached its size limit. You can either delete some of the older backups, or increase "
     "the size of the current backup folder.\r\rClick \"Yes\" if you want Quillora to automatically remove part of "
     "the older backups.\r\rClick \"No\" if you want to extend the backup folder size limit.\r\rClick \"Cancel\" if "
     "you want to review the Backup options, or remove backup files manually.",
     kYesNoCancel},
    /* 6 */ {"Document \"%s\" has been modified. Save changes?", kYesNoCancel},
    /* 7 */
    {"You are about to apply new page settings to one or several sections ending with \"continuous\" section breaks. "
     "Such continuous sequences are always displayed using the same page settings. A change in the page settings of "
     "any such section will affect the whole sequence.\r\rPress \"Yes\" to apply the new page settings to the current "
     "continuous sequence of sections (%d sections will be affected).\r\rPress \"No\" to separate the selected "
     "section(s) with \"next page\" section breaks (other sections will not be affected by the new page "
     "settings).\r\rPress \"Cancel\" to return to the \"Page Settings\" dialog.",
     kYesNoCancel},
    /* 8 */
    {"Quillora has detected potential problems regarding the page size specified for this document. In order to "
     "print documents properly in two-sided mode, Quillora needs to know the size of the paper sheets actually loaded "
     "in your printer tray.\r\rIf the format of the paper sheets in your printer tray and the document page size "
     "match, please click \"Ignore\".\r\rIf the format of the paper sheets in your printer tray and the document page "
     "size do not match, please click \"No\" to specify the size of the paper sheets actually loaded in your printer "
     "tray.",
     mbNo | mbIgnore},
    /* 9 */
    {"Style with name \"%s\" is absent from the document style list.\rAdd as new style to the document style list "
     "using the formatting of the selected text?",
     kYesNo},
    /* 10 */ {"The \"%s\" font is absent from the System Font List. Use this font anyway?", kYesNo},
    /* 11 */ {"", kYesNo},
    /* 12 */
    {"The Windows clipboard contains uncoded data copied from an encrypted document. Do you want to leave that data "
     "available to other applications?",
     kYesNoCancel},
    /* 13 */
    {"You have just created an envelope with the following delivery address:\r\r%s\r\rThis address is absent from "
     "your Quillora Address Book(s).\rWould you like to add it to one of your Address Books?",
     kYesNo},
    /* 14 */
    {"Quillora has finished checking the current selection. Would you like to spellcheck the remainder of this "
     "document?",
     kYesNo},
    /* 15 */
    {"Opening %s\r\rSome files can contain viruses or otherwise be harmful to your computer.\rIt is important to be "
     "certain that this file is from a trustworthy source.\r\rWould you like to open this file?",
     kYesNo},
    /* 16 */
    {"Quillora is removing a Table of Contents.\r\rWould you like the corresponding bookmarks to be removed too?",
     kYesNo},
    /* 17 */ {"", kYesNo},
    /* 18 */
    {"The active document has envelope(s) attached. Would you like to print the attached envelope(s) too?", kYesNo},
    /* 19 */
    {"Quillora has reached one end of the document.\rWould you like to relaunch searching from the other end of this "
     "document?",
     kYesNo},
    /* 20 */ {"Do you want to remove this header/footer and use that of the previous section instead?", kYesNo},
    /* 21 */ {"Are you sure that you want to delete the selected address(es)?", kYesNo},
    /* 22 */ {"Are you sure that you want to delete the \"%s\" clip?", kYesNo},
    /* 23 */
    {"One or more margins are set outside the printable area of the default printer.\r\rIf you click \"Yes\", "
     "Quillora will set minimal values for these margins, and return you to the \"Page Settings\" dialog.\r\rIf you "
     "click \"No\", the current margin values will be kept, and the \"Page Settings\" dialog will be closed.\r\rIf "
     "you click \"Cancel\", no change will be made to the current margin values and you will be returned to the "
     "\"Page Settings\" dialog.",
     kYesNoCancel},
    /* 24 */
    {"The margins of section %d are set outside the printable area of your printer. Fragments of your document might "
     "not print correctly if you print it as is.\r\rClick \"Yes\" if you want Quillora to print your document with "
     "additional scaling so that none of it gets cut off. Note that the page text and graphics will print with a "
     "slightly smaller size.\r\rClick \"No\" if you still want to print your document as is. Please bear in mind that "
     "some portions of your document might not print correctly.\r\rClick \"Cancel\" if you want to abort printing, "
     "and adjust your document margins manually.",
     kYesNoCancel},
    /* 25 */
    {"One or more of your document page margins are too small for the current printing options. Fragments of your "
     "document might not print if you print it as is with the current printing options.\r\rClick \"Yes\" if you want "
     "Quillora to print your document with additional scaling so that none of it gets cut off. Note that the page "
     "text and graphics will print with a slightly smaller size.\r\rClick \"No\" if you still want to print your "
     "document as is. Please bear in mind that some portions of your document might not print correctly.\r\rClick "
     "\"Cancel\" if you want to abort printing, and adjust your document margins manually.",
     kYesNoCancel},
    /* 26 */
    {"The Quillora hyphenation module is not installed. Please use the setup of Quillora to install the hyphenation "
     "module.",
     kOK},
    /* 27 */ {"Sorry but the Quillora hyphenation module currently does not support the \"%s\" language.", kOK},
    /* 28 */
    {"Manual and Automatic hyphenation cannot be run concurrently. Automatic hyphenation will be switched off for "
     "this document if you choose to proceed with manual hyphenation.\r\rClick \"Yes\" if you still want to launch "
     "manual hyphenation.\r\rClick \"No\" to return to the hyphenation dialog.",
     kYesNo},
    /* 29 */
    {"Quillora has finished checking the current selection. Would you like to spellcheck the remainder of this "
     "header/footer?",
     kYesNo},
    /* 30 */
    {"Quillora has finished checking the body of this document. Would you like to spellcheck its headers and footers "
     "now?",
     kYesNo},
    /* 31 */
    {"Quillora has finished checking the active header/footer. Would you like to spellcheck the other headers/footers "
     "of this document now?",
     kYesNo},
    /* 32 */
    {"The \"%s\" bookmark could not be found in this document.\r\rClick \"Yes\" if you still want to create a "
     "hyperlink to this non-existent bookmark.\r\rClick \"No\" to choose a target from the existing bookmarks.",
     kYesNoCancel},
    /* 33 */
    {"Quillora is about to paste clipboard data into the Vavuro Ruze.\r\rPress \"Yes\" if you want the clipboard "
     "data to be appended to the current Vavuro Ruze contents.\r\rPress \"No\" if you want the clipboard data to be "
     "inserted into the Vavuro Ruze at its current insertion point.",
     kYesNoCancel},
    /* 34 */
    {"No calculable expression is currently selected in this document.\rWould you like Quillora to try to detect, "
     "then select such an expression in the document?",
     kYesNo},
    /* 35 */
    {"A word of caution. You have associated the \"%s\" style with the highlighted list format. From now on, the "
     "list-formatting properties of the target style will automatically be used in combination with those of any "
     "other style(s) already associated with the chosen list format.",
     kOK},
    /* 36 */
    {"File \"%s\" does not seem to be a valid text document in any of the formats supported by Quillora. Would you "
     "still like to open it in Quillora as a plain text document?",
     kYesNo},
    /* 37 */
    {"Quillora has finished searching the selection.\rWould you like to search the remainder of this document?",
     kYesNo},
    /* 38 */
    {"One or several hyperlinks in this document are referring to bookmarks that no longer exist. Would you like "
     "Quillora to select these hyperlinks?\r\rWhen they are selected, you can deactivate, or delete them all at one "
     "go.\r\rIf you want to deal with these hyperlinks one by one, do no forget to format the multiple selection in "
     "any suitable way first so that you do not lose track of the hyperlinks.",
     kYesNo},
    /* 39 */
    {"The Quillora Zidad Uvud feature needs Spellcheck-As-You-Type (Tools | Options > Spellcheck) to be "
     "active.\r\rDo you want to enable Spellcheck-As-You-Type?",
     kYesNo},
    /* 40 */
    {"Spellcheck-As-You-Type is required by the Quillora Zidad Uvud feature (Tools | Zidad Uvud). Disabling "
     "Spellcheck-As-You-Type will also disable Zidad Uvud.\r\rDo you still want to disable Spellcheck-As-You-Type?",
     kYesNo},
    /* 41 */
    {"Spellcheck-As-You-Type is now enabled. Would you like to also enable the Quillora Zidad Uvud feature (Tools | "
     "Zidad Uvud)?",
     kYesNo},
    /* 42 */ {"Are you sure that you want close this dialog without adding \"%s\" to the list?", kYesNo},
    /* 43 */
    {"The current selection includes several paragraphs with identical text. Would you like Quillora to select all "
     "the duplicate items?",
     kYesNo},
    /* 44 */
    {"Currently, none of the document pages use this %s. Accordingly, it cannot be viewed or edited in the document "
     "window.\r\rTo view or edit this %s in the document window, please create the appropriate pages for Section %d, "
     "and try again. You might also need to adjust the settings at the bottom of the \"Section properties\" "
     "box.\r\rWould you like to preview the contents of this %s in a separate window?",
     kYesNo},
    /* 45 */
    {"The bookmark that you just renamed was the target of one or several hypertext links present in this document. "
     "As a consequence, these hyperlinks are now inoperative.\r\rWould you like Quillora to update these hypertext "
     "links so that in the future they use the renamed bookmark as a target?",
     kYesNo},
    /* 46 */
    {"It seems that your sound card driver does not allow playing sounds in the so called asynchronous mode. Since "
     "you have sounds enabled for keystrokes in Quillora, typed characters might appear on the screen with a "
     "delay.\r\rYou will have to disable part or all of the Quillora background sounds.\r\rClick \"Yes\" to disable "
     "some of the keystroke sounds of Quillora.\r\rClick \"Yes to All\" to disable all of the Quillora background "
     "sounds.\r\rClick \"No\" if you do not want to disable any sounds in Quillora.\r\rNote that you can always "
     "re-enable any sound in Quillora through the \"Tools | Sounds...\" menu command of Quillora.",
     mbYes | mbYesToAll | mbNo},
    /* 47 */ {"", kYesNo},
    /* 48 */ {"Spellchecking complete.\r%d change(s) made.%s", kOK},
    /* 49 */ {"No spellchecker is installed for language %s.\r\rWould you like to download and install it now?", kYesNo},
    /* 50 */
    {"This document contains text that is potentially marked as belonging to a wrong language or dialect. As a "
     "result, the Quillora AutoCorrect, spellchecker, and various tools might work incorrectly regarding this "
     "document.\r\rDoes this document contain text belonging exclusively to the following language/dialect:\r\r%s",
     kYesNo},
}};

// Answer for a number past the table: no text and a lone OK button. It is a named constant because
// OptionalMessageEntry returns a reference, which needs an object that outlives the call. An empty
// text alone does not show that a number was out of range, since rows 11, 17 and 47 are empty too;
// those carry kYesNo, while this one carries kOK.
constexpr TOptionalMessage kBeyond = {"", kOK};

}  // namespace

// Returns the text with its %s and %d marks unfilled. Their number, order and kind are an
// agreement with the code that fills them: message 4 takes one number, message 48 a number and
// then a text, and message 44 two texts, a number and another text. In messages 2 and 48 one %s
// follows a full stop directly, so an inserted text must bring its own space or line break, and an
// empty one leaves no gap. Rewording a message must keep the marks as they are.
const TOptionalMessage& OptionalMessageEntry(uint8_t index) {
  // The test is needed because operator[] of std::array checks nothing. The last valid number is
  // kOptionalMessageCount - 1; the count itself already gives kBeyond. The index is unsigned, so
  // no lower bound is tested, but a wider number is cut to 8 bits before it arrives: 256 would
  // fetch message 0. Both branches are constants of the same type, so the expression names one of
  // them and no temporary is made that the reference could outlive.
  return index < kOptionalMessageCount ? kTable[index] : kBeyond;
}

// Shares the bound check of OptionalMessageEntry, so any number can be passed. Message 6 gives
// kYesNoCancel, 8 gives mbNo | mbIgnore, 26 gives kOK, and a number past the table gives the kOK
// of kBeyond. The empty rows 11, 17 and 47 answer kYesNo like ordinary questions, so the result
// does not tell whether there is a text to show. The set comes back as a plain number, independent
// of the table row.
uint16_t OptionalMessageButtonSet(uint8_t index) { return OptionalMessageEntry(index).Buttons; }
