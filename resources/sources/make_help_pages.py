#!/usr/bin/env python3
"""Writes the help pages under resources/help/: one page per page name of HELPINDEX.txt (with the
anchors it names) and index.htm, the help's first page, linking them all."""
import html
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'help')

# page: (title, section, paragraphs, {anchor: (heading, paragraph)})
PAGES = {
 '_doc_formats.htm': ('Document Formats', 'Settings', [
   'The Document Formats dialog chooses which kinds of files Quillora opens when you double-click them on the desktop, and which format a new document is saved in by default.',
   'Tick a format to register Quillora as the program for its files; untick it to leave that format to another program.'], {}),
 '_organize_favorites.htm': ('Organize Favorites', 'Settings', [
   'The Organize Favorites dialog renames, moves and deletes the documents and folders of your Favorites menu.',
   'Select an entry and use the buttons beside the list; changes take effect when you click OK.'], {}),
 'save_as_web.htm': ('Save As Web Page', 'Documents', [
   'File &gt; Save As Web Page writes the document as an HTML page with its pictures in a folder beside it.',
   'Choose whether the page keeps the document\'s fonts and colours or uses the reader\'s browser defaults.'], {}),
 '_page_settings.htm': ('Page Settings', 'Dialogs', [
   'The Page Settings dialog sets the paper size and orientation, the margins, and the layout of headers and footers for the current section or the whole document.',
   'Its pages are Paper, Margins and Layout; the preview shows the page as you change it.'], {}),
 '_print.htm': ('Print', 'Dialogs', [
   'The Print dialog chooses the printer, the pages to print, the number of copies, two-sided printing and pages per sheet.',
   'Booklet printing folds the sheets into a booklet; the preview shows where each page lands.'], {}),
 'find_replace.htm': ('Find and Replace', 'Editing', [
   'Find (Ctrl+F) looks for text in the document; Replace (Ctrl+H) replaces what it finds.',
   'Options narrow the search to whole words, matching case, the selection or one direction; formats and special characters can be searched for too.'], {}),
 '_go_to.htm': ('Go To', 'Dialogs', [
   'The Go To window (Ctrl+G) moves to a page, section, line, bookmark, note, field, table or picture by its number or name.'], {}),
 '_insert_symbol.htm': ('Insert Symbol', 'Dialogs', [
   'The Symbol window shows every character of a font. Click a character and then Insert, or double-click it, to put it into the document.',
   'Favourite characters are kept per font; a hot key can be assigned to any character.'], {}),
 '_date_and_time.htm': ('Date and Time', 'Dialogs', [
   'Insert &gt; Date &amp; Time puts the current date or time into the document in the format you choose, as text or as a field that updates itself.'], {}),
 'fields.htm': ('Fields', 'Documents', [
   'Fields are pieces of text that Quillora computes: dates, page numbers, document information, references to bookmarks and notes, tables of contents.',
   'Insert &gt; Field chooses a field and its options; Shift+F9 updates the fields of the selection.'], {}),
 'hyperlinks.htm': ('Hyperlinks', 'Documents', [
   'A hyperlink jumps to a web page, a mail address, a file or a bookmark of the document. Ctrl+click follows it.',
   'Quillora only follows web, mail and file links, and never starts a program from a link.'], {}),
 '_toc.htm': ('Table Of Contents Dialog', 'Dialogs', [
   'The Table Of Contents dialog chooses the heading levels, the title, whether page numbers show and how they are aligned and led.'], {}),
 '_font_format.htm': ('Font Format', 'Dialogs', [
   'The Font dialog sets the font, size, style, colour, underline, effects, spacing and language of the selected text.'], {}),
 '_format_brush_font_format.htm': ('Format Brush: Font Format', 'Dialogs', [
   'Chooses which character formats the format brush carries from the copied text to the text you paint.'], {}),
 '_par_format.htm': ('Paragraph Format', 'Dialogs', [
   'The Paragraph dialog sets the alignment, indents, spacing, line spacing, borders and shading, and the pagination rules of the selected paragraphs.'], {}),
 '_format_brush_par_format.htm': ('Format Brush: Paragraph Format', 'Dialogs', [
   'Chooses which paragraph formats the format brush carries from the copied paragraph to the paragraphs you paint.'], {}),
 '_tabs.htm': ('Tabs', 'Dialogs', [
   'The Tabs dialog sets tab stops: their positions, alignment (left, centre, right, decimal, bar) and leaders, and the default tab width.'], {}),
 '_edit_style_list.htm': ('Styles', 'Dialogs', [
   'The Styles dialog lists the document\'s paragraph and character styles. Create, modify, rename and delete styles, or apply one to the selection.'], {}),
 '_edit_style.htm': ('Modify Style', 'Dialogs', [
   'Modify Style changes a style\'s name, the style it is based on, the style of the next paragraph, its hot key and its formats.'], {}),
 '_style_font_format.htm': ('Style: Font Format', 'Dialogs', [
   'The font formats of a style; text in the style takes them unless it has formats of its own.'], {}),
 '_style_par_format.htm': ('Style: Paragraph Format', 'Dialogs', [
   'The paragraph formats of a style; paragraphs in the style take them unless they have formats of their own.'], {}),
 'lists_2.htm': ('Bullets, Numbering and Outlines', 'Formatting', [
   'Bullets and numbering mark paragraphs as items of a list; an outline numbers several levels.'],
   {'_2_3': ('Customizing a list level', 'The Customize List dialog sets, for each level, the number style, the text around the number, the start value, the bullet character or picture and the indents.')}),
 '_columns.htm': ('Columns', 'Dialogs', [
   'The Columns dialog divides the section into columns of equal or different widths, with an optional line between them.'], {}),
 '_lang_coding.htm': ('Language', 'Dialogs', [
   'The Language dialog marks the selected text as written in a language, which chooses its spellchecker and hyphenation.'], {}),
 '_scale_font.htm': ('Proportional Font Scaling', 'Dialogs', [
   'Scales every font size of the selection by a percentage, keeping their proportions.'], {}),
 'pictures.htm': ('Pictures', 'Documents', [
   'Insert &gt; Picture puts a picture file into the document; pictures can also be pasted or dropped.'],
   {'resize': ('Resizing a picture', 'Drag a handle of a selected picture to resize it, or set its size in percent or in units in the Picture dialog. Shift keeps the proportions.')}),
 'spellchecking.htm': ('Spellchecking', 'Language', [
   'Quillora checks spelling as you type and underlines unknown words; right-click a word for suggestions.'],
   {'manual': ('Checking the whole document', 'Tools &gt; Spellcheck (F7) walks through every unknown word: replace it, ignore it once or always, or add it to a dictionary.')}),
 'power_type.htm': ('Zidad Uvud', 'Language', [
   'Zidad Uvud completes the word you are typing from the words you use. Press Enter or Tab to take the proposal.',
   'Tools &gt; Zidad Uvud shows the words and phrases collected for the language at the caret. Type a word or phrase (up to 63 characters) and click Add, or select one and click Delete; Load From File and Save To File exchange the list with a text file, one entry a line.',
   'Above the list: Enable Zidad Uvud switches the completions on and off (they need Spellcheck-As-You-Type); Collect words for Zidad Uvud lets the spellchecker gather the words you type; Exclude password-protected documents keeps the words of encrypted documents out; a completion must be longer than the typed word by at least the number of characters given (1 to 20).',
   'OK keeps the list and the options; Cancel leaves the list as it was and puts the options back.',
   'Add to Zidad Uvud (give it a key or a toolbar button) puts the selected text into the list: a word that is right in lower case goes in lower case, a name as the dictionary writes it.'], {}),
 'overused_words.htm': ('Overused Words', 'Language', [
   'The overused words list marks words you use too often, so that you can vary them.'], {}),
 '_autocorrect.htm': ('AutoCorrect', 'Dialogs', [
   'The AutoCorrect dialog edits the replacements made as you type: a typed text and what replaces it.'], {}),
 '_autocorrect_options.htm': ('AutoCorrect Options', 'Dialogs', [
   'AutoCorrect options: capitals at the start of sentences, two initial capitals, typographic quotes, ordinals and more.'], {}),
 '_autocorrect_rules.htm': ('AutoCorrect Exceptions', 'Dialogs', [
   'The exceptions: abbreviations after which no sentence starts, and words that keep two initial capitals.'], {}),
 '_autocorrect_ordinals.htm': ('AutoCorrect Ordinals', 'Dialogs', [
   'How ordinal numbers (1st, 2nd) are formatted as you type.'], {}),
 '_page_numbering.htm': ('Page Numbering', 'Dialogs', [
   'Page numbering chooses the number style of a section\'s pages and whether it restarts at a given number.'], {}),
 'customize_menus.htm': ('Customizing Menus', 'Settings', [
   'Tools &gt; Customize Menus adds, removes and moves the commands of the main menu.'], {}),
 'customize_hotkeys.htm': ('Customizing Hot Keys', 'Settings', [
   'Tools &gt; Customize Hot Keys assigns keys to commands, styles and symbols, or removes them.'], {}),
 'customize_toolbars.htm': ('Customizing Toolbars', 'Settings', [
   'Choose which buttons each toolbar shows and in what order, and how the toolbars look.'], {}),
 '_sound_settings.htm': ('Sound Settings', 'Settings', [
   'Tools &gt; Sounds chooses the sound scheme, turns event sounds on and off and replaces them with sound files of your own.'], {}),
 '_general_settings.htm': ('Options: General', 'Settings', [
   'The General page of Tools &gt; Options: the recent documents, the tips at start-up, the document bar and other general behaviour.'],
   {'Measurements': ('Measurements', 'The unit in which the rulers and dialogs show lengths: inches, centimetres, millimetres, points or picas.')}),
 '_view_settings.htm': ('Options: View', 'Settings', [
   'The View page of Tools &gt; Options: what the document window shows (marks, rulers, scroll bars, status bar) and how.'], {}),
 '_edit_settings.htm': ('Options: Edit', 'Settings', [
   'The Edit page of Tools &gt; Options: typing, selecting, dragging and the clipboard.'], {}),
 '_loadsave_settings.htm': ('Options: Load/Save', 'Settings', [
   'The Load/Save page of Tools &gt; Options: backups, Safe Copies and how documents are written.'],
   {'SuperCmpctSave': ('Compact saving', 'Writes RTF files as small as possible, leaving out what other programs only need for display.'),
    'SaveCaretPos': ('Remembering the caret', 'Stores the caret position in the document, so that it opens where you left it.')}),
 '_colors_settings.htm': ('Options: Colors', 'Settings', [
   'The Colors page of Tools &gt; Options: the colour scheme of the document window.'], {}),
 '_spellcheck_settings.htm': ('Options: Spellcheck', 'Settings', [
   'The Spellcheck page of Tools &gt; Options: checking as you type, the words skipped and the dictionaries used.'], {}),
 '_spellcheck_systems.htm': ('Spellcheckers and Dictionaries', 'Settings', [
   'Chooses the spellchecker of each language and edits your own dictionaries.'], {}),
 'backup_files.htm': ('Backup Files', 'Documents', [
   'Quillora can keep the previous version of a document as a backup file when it saves, and write timed backups while you work.'], {}),
 '_activate_window.htm': ('Activate Document', 'Dialogs', [
   'Lists the open documents; choose one to bring its window to the front.'], {}),
 '_print_envelopes.htm': ('Print Envelopes', 'Dialogs', [
   'Prints envelopes for the addresses you choose, one an envelope, fed as your printer needs them.'], {}),
 '_address_books.htm': ('Address Books', 'Dialogs', [
   'Address books keep the addresses you print on envelopes. Create, edit and import them (CSV files) here.'], {}),
 '_envelopes.htm': ('Envelopes', 'Dialogs', [
   'The envelope\'s size, the fonts and places of the addresses, and how the printer feeds it.'], {}),
 '_organize_clip_lib.htm': ('Clip Library Options', 'Dialogs', [
   'Organizes the folders and clips of the clip library.'], {}),
 '_edit_folder_history.htm': ('Folder History', 'Dialogs', [
   'Edits the list of folders the Open and Save dialogs offer.'], {}),
 '_customize_hyph.htm': ('Hyphenation Options', 'Dialogs', [
   'The hyphenation zone, the shortest word hyphenated and how many lines in a row may end in a hyphen.'], {}),
 '_hyphenation.htm': ('Hyphenation', 'Language', [
   'Automatic hyphenation breaks long words at the ends of lines by the rules of their language.'], {}),
 '_manual_hyph.htm': ('Manual Hyphenation', 'Dialogs', [
   'Walks through the words that could be hyphenated and lets you choose each break.'], {}),
 'footnotes.htm': ('Footnotes and Endnotes', 'Documents', [
   'Insert &gt; Footnote puts a numbered note at the caret; its text stands at the foot of the page or at the end of the document.'], {}),
 'ebook.htm': ('Save As eBook', 'Documents', [
   'File &gt; Save As eBook writes the document as an EPUB book with a table of contents, a cover and, when asked, its fonts.'], {}),
 'batch_conversion.htm': ('Batch Conversion', 'Documents', [
   'File &gt; Batch Conversion saves every document of the chosen types in a folder in another format.'], {}),
 'table_formatting.htm': ('Table Formatting', 'Formatting', [
   'Table &gt; Table Properties sets the widths, heights, alignment, borders and shading of the table, its rows, columns and cells.'], {}),
 'hotkeys.htm': ('Hot Keys', 'Reference', [
   'The keys Quillora offers for its commands. See <a href="hotkeys_edit.htm">editing keys</a> and <a href="hotkeys_cursor.htm">cursor keys</a>; Tools &gt; Customize Hot Keys changes them.'], {}),
 'support.htm': ('Getting Support', 'Reference', [
   'How to get help with Quillora: these pages first, then the contact page.'], {}),
 'creating_documents.htm': ('Creating Documents', 'Documents', [
   'File &gt; New (Ctrl+N) opens an empty document; File &gt; New from template starts one from a document template.'], {}),
 'doc_templates.htm': ('Document Templates', 'Documents', [
   'A template holds the styles, page settings and starting text of new documents.'], {}),
 'opening_documents.htm': ('Opening Documents', 'Documents', [
   'File &gt; Open (Ctrl+O) opens RTF, Word, OpenDocument and text files; the preview shows the chosen file.'], {}),
 'closing_documents.htm': ('Closing Documents', 'Documents', [
   'Ctrl+F4 closes the document; Quillora asks about changes that were not saved.'], {}),
 'saving_documents.htm': ('Saving Documents', 'Documents', [
   'Ctrl+S saves; File &gt; Save As saves under another name or in another format.'], {}),
 'securing_documents.htm': ('Securing Documents', 'Documents', [
   'Encrypted documents can only be opened with their password.'], {}),
 'safeguard.htm': ('Safe Copies', 'Documents', [
   'Quillora writes Safe Copies of changed documents while you work, and offers them again after a crash.'], {}),
 'page_settings.htm': ('Page Settings', 'Formatting', [
   'Paper, margins, headers and footers of a document; see the <a href="_page_settings.htm">Page Settings dialog</a>.'], {}),
 'printing_documents.htm': ('Printing Documents', 'Documents', [
   'Ctrl+P prints; Print Preview shows the pages as they will print.'], {}),
 'emailing_documents.htm': ('E-mailing Documents', 'Documents', [
   'File &gt; Send hands the document to your mail program as an attachment.'], {}),
 'undo_redo.htm': ('Undo and Redo', 'Editing', [
   'Ctrl+Z undoes the last change, Ctrl+Y redoes it; the Edit menu names what it undoes.'], {}),
 'clipboard.htm': ('The Clipboard', 'Editing', [
   'Cut, Copy and Paste move text and pictures between documents and programs; Paste Special chooses the format.'], {}),
 'deleting_text.htm': ('Deleting Text', 'Editing', [
   'Delete and Backspace remove characters; with Ctrl they remove words.'], {}),
 'selecting_text.htm': ('Selecting Text', 'Editing', [
   'Drag, Shift+click or Shift with the cursor keys selects text; double-click selects a word, triple-click a paragraph.'], {}),
 'wheel_mouse.htm': ('The Mouse Wheel', 'Editing', [
   'The wheel scrolls; with Ctrl it zooms.'], {}),
 'drag_and_drop.htm': ('Drag and Drop', 'Editing', [
   'Drag selected text to move it; hold Ctrl to copy it. Files dropped on the window open.'], {}),
 'clippy_bank.htm': ('Vavuro Ruze', 'Editing', [
   'The Vavuro Ruze collects what you copy to the clipboard, one piece after another.'], {}),
 'headers.htm': ('Headers and Footers', 'Formatting', [
   'View &gt; Header and Footer edits the text repeated at the top and bottom of each page.'], {}),
 'sidebyside.htm': ('Side by Side', 'Windows', [
   'Window &gt; View Side by Side shows two documents next to each other, optionally scrolling together.'], {}),
 'preview.htm': ('Print Preview', 'Windows', [
   'Print Preview shows whole pages as they will print.'], {}),
 'toc.htm': ('Tables of Contents', 'Documents', [
   'Insert &gt; Table Of Contents lists the document\'s headings with their page numbers; see the <a href="_toc.htm">dialog</a>.'], {}),
 'special_symbols.htm': ('Special Symbols', 'Editing', [
   'Non-breaking spaces, hyphens, dashes and other special characters, and the keys that type them.'], {}),
 'toolbars.htm': ('Toolbars', 'Windows', [
   'The toolbars carry buttons, boxes and menus for the commands; press Ctrl twice to switch between the two command sets.'], {}),
 'document_bar.htm': ('The Document Bar', 'Windows', [
   'The document bar has a tab for every open document: click to switch, drag to reorder, close with its button.'], {}),
 'formatting_font.htm': ('Formatting Characters', 'Formatting', [
   'Bold, italic, underline, fonts, sizes and colours of the selected text.'], {}),
 'formatting_paragraphs.htm': ('Formatting Paragraphs', 'Formatting', [
   'Alignment, indents, spacing and borders of paragraphs.'], {}),
 'autocorrect.htm': ('AutoCorrect', 'Language', [
   'AutoCorrect fixes common typing mistakes as you type; see the <a href="_autocorrect.htm">AutoCorrect dialog</a>.'], {}),
 'sounds.htm': ('Sounds', 'Settings', [
   'Quillora can play a sound at events such as opening a document or showing a message.'], {}),
 'install_to.htm': ('Installing a Copy', 'Settings', [
   'Tools &gt; <b>Install to Removable Drive</b> makes a portable copy of Quillora on a memory stick or an '
   'external disk: the program, the documents data folder (templates, clips, address books, your own words) and '
   'your settings, written as "Quillora.ini" beside the program. Run the copy from the drive and it uses those '
   'settings and saves their changes back to the drive.',
   'Click <b>Next &gt;</b>, choose the removable drive and the folder (a folder "Quillora" on the drive unless you '
   'choose another), then click <b>Install</b>. A drive plugged in while the dialog is open is selected; without '
   'a removable drive the dialog asks you to connect one.',
   'Run from such a portable copy, the command is <b>Install to PC</b>: it installs a copy in a folder of your own '
   'on a fixed drive, puts launchers in your applications menu and on your desktop, and passes your settings on. '
   'The file "Install.log" in that folder lists what uninstalling the copy removes: only those files and the '
   'launchers.',
   'When a file cannot be written you choose <b>Abort</b>, <b>Retry</b> or <b>Ignore</b> (that file is left out). '
   'Closing the dialog while it copies asks whether to abort the installation.'], {}),
 'factory_settings.htm': ('Factory Settings', 'Settings', [
   'Returns the chosen groups of settings to the values Quillora came with.'], {}),
 'online_info.htm': ('Quillora on the Web', 'Reference', [
   'News and downloads of Quillora.'], {}),
 'contact.htm': ('Contact', 'Reference', [
   'How to reach the makers of Quillora.'], {}),
 'hotkeys_edit.htm': ('Editing Keys', 'Reference', [
   'Ctrl+C copy, Ctrl+X cut, Ctrl+V paste, Ctrl+Z undo, Ctrl+Y redo, Ctrl+A select all, Ctrl+B bold, Ctrl+I italic, Ctrl+U underline.'], {}),
 'hotkeys_cursor.htm': ('Cursor Keys', 'Reference', [
   'The arrow keys move by character and line; with Ctrl by word and paragraph; Home and End to the line\'s ends; Ctrl+Home and Ctrl+End to the document\'s ends; Page Up and Page Down by screen.'], {}),
}

STYLE = ('body{font-family:Arial,Helvetica,sans-serif;font-size:10pt;margin:1.5em;max-width:46em}'
         'h1{font-size:14pt;color:#1f3c88}h2{font-size:11pt;color:#1f3c88}'
         '.nav{font-size:9pt;border-bottom:1px solid #ccc;padding-bottom:4px}')


def page(title, body):
    return ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            f'<title>{title if title == "Quillora Help" else title + " - Quillora Help"}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n'
            '<p class="nav"><a href="index.htm">Quillora Help</a></p>\n'
            f'<h1>{title}</h1>\n{body}</body>\n</html>\n')


def main():
    index = open(os.path.join(HERE, 'HELPINDEX.txt'), encoding='utf-8').read()
    wanted = {}
    for line in index.splitlines():
        if not line or line.startswith('#'):
            continue
        name = line.split('\t', 1)[1]
        base, _, anchor = name.partition('#')
        wanted.setdefault(base, set())
        if anchor:
            wanted[base].add(anchor)
    missing = set(wanted) - set(PAGES)
    assert not missing, missing
    for name, anchors in wanted.items():
        assert anchors <= set(PAGES[name][3]), (name, anchors)
    os.makedirs(OUT, exist_ok=True)
    sections = {}
    for name, (title, section, paragraphs, anchors) in sorted(PAGES.items()):
        body = ''.join(f'<p>{p}</p>\n' for p in paragraphs)
        for anchor, (heading, text) in anchors.items():
            body += f'<h2 id="{anchor}"><a name="{anchor}"></a>{heading}</h2>\n<p>{text}</p>\n'
        with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='\n') as f:
            f.write(page(title, body))
        sections.setdefault(section, []).append((title, name))
    body = '<p>Welcome to the help of Quillora Word Processor. F1 in a dialog opens its page here.</p>\n'
    for section in sorted(sections):
        body += f'<h2>{section}</h2>\n<ul>\n'
        for title, name in sorted(sections[section]):
            body += f'<li><a href="{name}">{title}</a></li>\n'
        body += '</ul>\n'
    with open(os.path.join(OUT, 'index.htm'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(page('Quillora Help', body))


if __name__ == '__main__':
    main()
