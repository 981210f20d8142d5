// The e-book's page files: XHTML 1.1 pages of paragraphs and headings with the classes of the
// style sheet, runs with span classes where they differ from their paragraph's base, anchors
// for bookmarks and notes, links (web, mail and in-book only), tables with cell classes,
// pictures written once each, and symbol characters as small pictures.
#include <algorithm>
#include <cstdlib>

#include "core/CodePages.h"
#include "core/Drawing.h"
#include "core/GlobalObjects.h"
#include "core/LangCase.h"
#include "core/MeasureUnits.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "formats/epub/EpubBook.h"
#include "formats/html/HtmlTableSpans.h"
#include "formats/html/HtmlText.h"
#include "pictures/JpegImage.h"
#include "pictures/PngImage.h"

namespace {

// Marks must come in pairs. WriteRun switches between text and markup at each one, so text after
// an unclosed mark would be collected as markup and not written.
constexpr char16_t kMark = 1;  // encloses markup inside pending text

// WriteRun narrows the markup back with a cast to char, so markup passed through here must stay
// ASCII. Other characters go in as references, as the dashes do with "&#8212;".
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The result is a whole declaration with its closing semicolon, so callers can join several. Style
// 3 with the automatic colour under the name "border-top" gives "border-top:double;": the colour
// is left out and the reader uses its own.
std::string BorderDeclaration(const char* name, const TTableBorder& border) {
  std::string style;
  switch (border.Style) {
    case 0:
    case kNoBorder: return std::string(name) + ":none;";
    case 3: case 10: case 21: style = "double"; break;
    case 6: case 9: style = "dotted"; break;
    case 7: case 8: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 22: case 23:
      style = "dashed";
      break;
    case 24: style = "ridge"; break;
    case 25: style = "groove"; break;
    case 26: style = "outset"; break;
    case 27: style = "inset"; break;
    default: style = "solid"; break;
  }
  std::string out = std::string(name) + ":" + style;
  if (border.Color != static_cast<int32_t>(kAutoColor)) out += " " + HtmlColorText(border.Color);
  return out + ";";
}

// The width counts here although BorderDeclaration does not write it, so a cell whose borders
// differ in width alone still gets four separate declarations.
bool SameBorder(const TTableBorder& a, const TTableBorder& b) {
  return a.Width == b.Width && a.Style == b.Style && a.Color == b.Color;
}

// Only web and mail addresses leave the book: http, https and mailto ("www." gets "http://",
// a bare address with "@" gets "mailto:"). Anything else (files, javascript:, data: ...) is no
// link.
std::string SafeExternalTarget(std::string target) {
  // Nothing is percent-encoded here: a target holding a blank, a control character, a quote, an
  // angle bracket, a backslash or a backtick is refused whole rather than repaired.
  for (char c : target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`') return {};
  // The lower-case copy serves the prefix tests alone; the address returned keeps its own case,
  // since paths can depend on it.
  std::string lower = target;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("www.", 0) == 0) return "http://" + target;
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return target.size() > 8 ? target : std::string();
  if (lower.rfind("mailto:", 0) == 0) return target.size() > 7 ? target : std::string();
  // A colon here means a scheme that none of the tests above accepted, so the target must not be
  // turned into a mail address just because it holds an "@".
  if (target.find('@') != std::string::npos && target.find(':') == std::string::npos && target.find('/') == std::string::npos)
    return "mailto:" + target;
  return {};
}

// Writes one page file. WriteUnit sets up a paragraph, WriteContent walks its character stream and
// collects text in Pending under the attributes in Attrs, Flush turns that into a run in Html, and
// the finished paragraph moves to Lines. Fields, pictures and symbols feed the same path, while
// WriteTable calls WriteUnit for the paragraphs of its cells. Style classes, pictures and manifest
// items go into the shared book B, so indexes and file names hold across pages. Whoever changes
// Attrs or writes straight to Html must flush first, or text gets the wrong format or place.
struct TPageWriter {
  TEpubBook& B;
  int32_t Page = 0;
  bool PicturePage = false;
  bool CoverPage = false;
  std::vector<std::string> Lines;
  // Ids of paragraphs that were not written themselves. They must reach some element of this page,
  // or links to them would lead nowhere.
  std::vector<std::string> PendingAnchors;
  // Counts paragraphs written as elements; hidden headings do not count. WritePage uses it to give
  // an otherwise empty body a paragraph.
  int32_t Written = 0;
  // The paragraph being written.
  int32_t Unit = 0;
  TPar* Par = nullptr;
  int Group = 0;
  std::string Tag = "p";      // the paragraph's group: "p", "h1" .. "h9", the prefix of its classes
  std::string Element = "p";  // its element: XHTML has headings down to h6, deeper groups are h6
  std::string Html;
  // Text collected since the last Flush, all of it under the current Attrs, with markup between
  // pairs of kMark.
  std::u16string Pending;
  TCharFormat Attrs{};
  // The field whose link element is open across following text, or null. XHTML does not allow a
  // link inside a link, so while this is set, ids are written as spans and no further link is
  // opened.
  const TField* OpenLink = nullptr;
  // While this is set, Flush throws the pending text away. Text that must appear has to be flushed
  // before it is set.
  bool DropText = false;  // the result of a note cross-reference, replaced by the note's number
  // The background behind the text being written, -1 for none. It decides what the automatic text
  // colour becomes.
  int32_t CellBackground = -1;
  const TField* NoteText = nullptr;  // the note whose text is being written
  // The HTML lists open: the deepest level open (-1 none), the number format of the open list
  // and the number of the last item written.
  int32_t OpenLevel = -1;
  int32_t OpenFormat = 0;
  int32_t LastItemNumber = 0;

  TPageWriter(TEpubBook& book, int32_t page) : B(book), Page(page) {}

  TDoc& Doc() { return B.Doc; }
  // A field without an entry gets 0, so its id would be "a0"; ids are distinct only for numbered
  // fields.
  int32_t FieldNumber(const TField* field) {
    const auto found = B.FieldNumbers.find(field);
    return found != B.FieldNumbers.end() ? found->second : 0;
  }
  std::string Anchor(const std::string& id) { return "<a id=\"" + id + "\"></a>"; }
  // The form used inside an open link, where a second link element would be invalid.
  std::string SpanAnchor(const std::string& id) { return "<span id=\"" + id + "\"></span>"; }
  // Emptying the list here keeps an id from being written twice in the page, which would make the
  // XHTML invalid.
  std::string TakePendingAnchors() {
    std::string out;
    for (const std::string& a : PendingAnchors) out += a;
    PendingAnchors.clear();
    return out;
  }

  // The automatic colour depends on where the text stands: over a cell background it is black
  // adapted to that background, elsewhere plain black (0). Other colours pass unchanged.
  int32_t ResolveColor(int32_t color) const {
    if (color != static_cast<int32_t>(kAutoColor)) return color;
    if (CellBackground >= 0) return static_cast<int32_t>(AdaptColorToBackground(0, static_cast<TColor>(CellBackground)));
    return 0;
  }
  // Attributes taken from the stream have to go through here, so that Attrs holds a real colour
  // and not the automatic one when a run is compared with the style classes.
  void SetAttr(uint8_t code, int32_t value) { Attrs[code] = code == csColor ? ResolveColor(value) : value; }

  // ---- text

  void AppendText(std::u16string_view text) { Pending += text; }
  // Markup joins the same queue as the text, so a line break or picture between two words keeps
  // its place and stays within the span of its run.
  void AppendMarkup(std::string_view markup) {
    Pending += kMark;
    Pending += Widen(markup);
    Pending += kMark;
  }

  // Writes one run. The attributes are reduced to a record, and the record's index in the
  // paragraph's style group names the span class. Text outside the marks is escaped, markup
  // between them is copied as it is.
  void WriteRun(const std::u16string& text, const TCharFormat& attrs) {
    TCharFormat run = attrs;
    // In a linked cross-reference to a note the vertical position is cleared for this run. The
    // change is made on a copy, so Attrs still holds the document's value for the text after it.
    if (OpenLink != nullptr && OpenLink->Type == rtField && OpenLink->Kind == fkNoteRef) run[csVertPos] = 0;
    const TEpubCharRecord record = B.NormalizeChars(run, *Par);
    TEpubStyleGroup& group = B.Groups[static_cast<size_t>(Group)];
    const int32_t index = group.CharFormats.IndexOf(record);
    // Index 0 is the group's base format, which the paragraph's class already carries. A record
    // that leaves nothing to declare needs no span either, and the cover page goes without them.
    const bool span = index != 0 && !CoverPage && HasSlots(SpanRecord(group, record));
    std::string out;
    bool markup = false;
    std::u16string stretch;
    const auto flushStretch = [&] {
      if (stretch.empty()) return;
      // HTML shows a series of blanks as one. Each blank followed by another becomes a no-break
      // space and the last stays a plain one, so the line can still break there: three blanks
      // become two no-break spaces and a blank.
      for (size_t i = 0; i + 1 < stretch.size(); ++i)
        if (stretch[i] == u' ' && stretch[i + 1] == u' ') stretch[i] = 0xA0;
      out += EpubXmlText(stretch);
      stretch.clear();
    };
    std::string markupText;
    for (char16_t c : text) {
      // The opening mark first writes out the text before it, so that text is escaped and stays
      // ahead of the markup; the closing mark adds the markup unescaped.
      if (c == kMark) {
        if (markup) {
          out += markupText;
          markupText.clear();
        } else {
          flushStretch();
        }
        markup = !markup;
        continue;
      }
      if (markup) markupText += static_cast<char>(c);
      else stretch += c;
    }
    flushStretch();
    // Body text has classes such as "t3". In a heading the group comes between: group 2 with index
    // 3 gives "th23".
    if (span) Html += "<span class=\"t" + (Group == 0 ? std::string() : Tag) + std::to_string(index) + "\">";
    Html += out;
    if (span) Html += "</span>";
  }

  // Ends the current run. With nothing pending it does nothing, so calling it once too often costs
  // nothing, while leaving it out before a change of Attrs or a direct addition to Html mixes up
  // formats or order.
  void Flush() {
    if (Pending.empty()) return;
    std::u16string text;
    text.swap(Pending);
    if (DropText) return;
    WriteRun(text, Attrs);
  }

  // ---- notes

  int32_t NoteFormat(bool endnote) {
    // The first section decides the number format for the notes of the whole book, whatever later
    // sections say. Without sections, endnotes use format 2 and footnotes format 0.
    if (Doc().SectionCount() == 0) return endnote ? 2 : 0;
    const TSection& first = *Doc().SectionAt(0);
    return endnote ? first.Endnotes.NumberFormat : first.Footnotes.NumberFormat;
  }
  std::string NoteNumberText(const TField& reference) {
    const bool endnote = reference.NoteText != nullptr && reference.NoteText->Endnote;
    int32_t number = reference.Number;
    // With continuous numbering the book's own table of numbers wins; a reference missing from it
    // keeps the number the document gave it.
    if (B.Settings.NoteContNum) {
      const auto found = B.NoteNumbers.find(&reference);
      if (found != B.NoteNumbers.end()) number = found->second;
    }
    return FormatNoteNumber(number, NoteFormat(endnote));
  }
  std::string OpenBracket() const { return B.Settings.EncloseNoteRef ? "{" : ""; }
  std::string CloseBracket() const { return B.Settings.EncloseNoteRef ? "}" : ""; }
  // Only queues the number, with its brackets. Callers that go on to close a link or set DropText
  // must flush first.
  void NumberText(const TField& reference) {
    WideString wide;
    AnsiToWideCP(OpenBracket() + NoteNumberText(reference) + CloseBracket(), UserAnsiCodePage, wide);
    AppendText(wide);
  }
  // FirstNotesPage is negative when the book has no notes pages, and then no page counts as one.
  bool IsNotesPage() const { return Page >= B.FirstNotesPage && Page <= B.LastNotesPage && B.FirstNotesPage >= 0; }

  // ---- pictures and glyphs

  std::string AddImage(const std::string& name, const std::string& extension, std::string bytes, bool shared) {
    // A shared picture is compared byte by byte with those shared before, and a match returns the
    // earlier file name instead of adding a file. Callers must therefore use the returned name,
    // not the one they asked for.
    if (shared) {
      for (const auto& [written, index] : B.WrittenImages)
        if (B.Files[index].second == bytes) return written;
    }
    const std::string file = name + extension;
    B.Files.emplace_back("Ops/images/" + file, std::move(bytes));
    // The position in B.Files is kept to find the bytes again, so entries of that list must not be
    // removed or reordered during the build. Pictures written unshared are not recorded and are
    // not reused.
    if (shared) B.WrittenImages.emplace_back(file, B.Files.size() - 1);
    B.ManifestItems.push_back("<item id=\"" + name + "\" href=\"images/" + file + "\" media-type=\"" +
                              (extension == ".jpg" ? "image/jpeg" : "image/png") + "\"/>\r\n");
    return file;
  }

  // The picture's file in the book: its own bytes for JPEG and PNG, a PNG of a metafile; the
  // cover always a JPEG. Empty when it cannot be read (the picture is then left out).
  std::string PictureFile(TDocObject& object) {
    // An object met again gets the file it was given the first time, without reading or converting
    // it again.
    const auto known = B.ObjectImages.find(&object);
    if (known != B.ObjectImages.end()) return known->second;
    TDocObjectImage& image = *object.Image;
    const bool cover = &object == B.CoverObject;
    std::vector<uint8_t> data;
    std::string bytes;
    std::string extension = ".png";
    if (image.Kind == pkMetafile) {
      data = image.BuildPNGCache();
    } else if (!image.ReadData(data)) {
      data.clear();
    }
    if (image.Kind == pkJpeg) extension = ".jpg";
    // By now a metafile is already a PNG, so the cover is decoded as PNG and encoded again as
    // JPEG. The data is emptied in between: if decoding fails it stays empty and the picture is
    // left out.
    if (cover && image.Kind != pkJpeg && !data.empty()) {
      const std::unique_ptr<TDecodedPicture> decoded = PictureServices().Decode(pkPng, data.data(), data.size());
      data.clear();
      if (decoded) {
        TJpegImage jpeg;
        jpeg.AssignDecoded(*decoded);
        jpeg.SaveToStream(data);
      }
      extension = ".jpg";
    }
    // A failure is not remembered in B.ObjectImages, so a later use of the same object tries
    // again.
    if (data.empty()) return {};
    bytes.assign(data.begin(), data.end());
    std::string file;
    if (cover) {
      file = AddImage("cover", extension, std::move(bytes), false);
    } else {
      const std::string name = "img" + std::to_string(B.ImageCount + 1);
      // The number is used up only if a file was really added. When AddImage finds the same bytes
      // in an earlier file, the next new picture takes this number.
      const size_t before = B.Files.size();
      file = AddImage(name, extension, std::move(bytes), !PicturePage);
      if (B.Files.size() > before) ++B.ImageCount;
    }
    // The name recorded may be that of another object with the same bytes.
    B.ObjectImages[&object] = file;
    return file;
  }

  void WritePicture(TDocObject* object, bool inLabel) {
    if (object == nullptr || !object->Image) return;
    const std::string file = PictureFile(*object);
    if (file.empty()) return;
    std::string tag = "<img src=\"images/" + file + "\"";
    int32_t hScale = 100;
    int32_t vScale = 100;
    object->GetScale(hScale, vScale);
    const bool fit = B.FitObjects.count(object) != 0;
    // A picture fitted to the page that stands in a table fills its cell instead; its size in the
    // document is not used.
    if (fit && Par->Format[psInTable] != 0) {
      tag += " style=\"width:100%;max-height:100%\"";
    } else if (PicturePage) {
      // The longer side after scaling fills the page and the other is only limited. Scaled to 3000
      // by 4000 the height gets 100%; a square picture goes by its width.
      tag += PercentOf(object->Height, vScale) > PercentOf(object->Width, hScale) ? " style=\"height:100%;max-width:100%\""
                                                                                   : " style=\"width:100%;max-height:100%\"";
    } else {
      // Par is the body paragraph even while its label is written, so the scale of a picture
      // bullet comes from the paragraph and not from the picture object.
      if (inLabel) {
        hScale = Par->PictureBulletScaleX();
        vScale = Par->PictureBulletScaleY();
      }
      // Sizes are in twips, 1440 to the inch, and become pixels at 96 to the inch: a scaled width
      // of 2880 gives 192. Very small pictures keep at least one pixel, as rounding could give 0.
      const int32_t x = std::max(1, MulDiv(96, PercentOf(object->Width, hScale), 1440));
      const int32_t y = std::max(1, MulDiv(96, PercentOf(object->Height, vScale), 1440));
      int32_t w = 0;
      int32_t h = 0;
      std::vector<uint8_t> data;
      const std::string* bytes = nullptr;
      // The size is read from the file as stored in the book, because the file may have been
      // converted or shared with another object.
      for (const auto& entry : B.Files)
        if (entry.first == "Ops/images/" + file) bytes = &entry.second;
      bool known = false;
      if (bytes != nullptr) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes->data());
        known = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0
                    ? ReadJpegDeclaredSize({p, bytes->size()}, w, h)
                    : ReadPngDeclaredSize({p, bytes->size()}, w, h);
      }
      // The size is left out when the file already has just these pixels; a file whose size cannot
      // be read always gets it.
      if (!known || x != w || y != h) tag += " width=\"" + std::to_string(x) + "\" height=\"" + std::to_string(y) + "\"";
    }
    tag += " alt=\"" + file + "\"/>";
    AppendMarkup(tag);
  }

  // Tries three ways in turn: ordinary text that stands for the symbol, a small picture of it, and
  // last the bare code as a character.
  void WriteSymbol(char32_t code) {
    const std::u16string mapped = MappedSymbolText(Attrs[csFont], code, Doc().FontHeight(20));
    if (!mapped.empty()) {
      AppendText(mapped);
      return;
    }
    const TCharFormat key = SymbolGlyphKey(Attrs);
    // Glyph pictures are kept by format key and code, so a symbol repeated in the same look uses
    // one file throughout the build.
    const TSymbolGlyph* glyph = B.Glyphs.Find(key, code);
    if (glyph == nullptr) {
      std::vector<uint8_t> png;
      if (RenderSymbolGlyphPng(key, code, png)) {
        // The counter is the one PictureFile uses, which keeps the names of glyphs and pictures
        // apart.
        const std::string name = "img" + std::to_string(++B.ImageCount);
        B.Files.emplace_back("Ops/images/" + name + ".png", std::string(png.begin(), png.end()));
        B.ManifestItems.push_back("<item id=\"" + name + "\" href=\"images/" + name + ".png\" media-type=\"image/png\"/>\r\n");
        glyph = &B.Glyphs.Add(key, code, name + ".png");
      }
    }
    if (glyph == nullptr) {
      const char16_t unit = static_cast<char16_t>(code);
      AppendText(std::u16string_view(&unit, 1));
      return;
    }
    Flush();
    AppendMarkup("<img src=\"images/" + glyph->FileName + "\" alt=\"" + glyph->FileName + "\"/>");
  }

  // ---- fields

  std::string LinkHref(const TField& field) {
    if (field.Kind == fkHyperlink) {
      AnsiString target, bookmark, tooltip;
      ParseHyperlinkInstruction(field.Text, target, bookmark, tooltip);
      // A hyperlink with a target of its own leaves the book, with the bookmark as its fragment,
      // and must pass SafeExternalTarget. One that has just a bookmark is looked up in the
      // document and becomes an in-book link.
      if (!target.empty() || bookmark.empty()) {
        std::string full = target;
        if (!bookmark.empty()) full += "#" + bookmark;
        return SafeExternalTarget(full);
      }
      return B.BookmarkHref(Doc().FindBookmark(bookmark), Page);
    }
    if (field.Kind == fkPageRef) {
      bool hyperlink = false, relative = false;
      AnsiString bookmark;
      ParsePageRefInstruction(field.Text, hyperlink, relative, bookmark);
      return B.BookmarkHref(Doc().FindBookmark(bookmark), Page);
    }
    if (field.Kind == fkNoteRef) {
      const TField* note = field.FindRefTarget(Doc());
      if (note == nullptr) return {};
      // The cross-reference may point at the note's text or at its reference mark; either way the
      // link leads to the text.
      const TField* container = note->Type == rtNoteText ? note : note->NoteText;
      return B.FieldAnchorHref(container);
    }
    return {};
  }

  // The counterpart to the lookup in LinkHref: it answers the reference mark, since the note's
  // number belongs to that.
  const TField* NoteRefTarget(const TField& field) {
    const TField* note = field.FindRefTarget(Doc());
    if (note == nullptr) return nullptr;
    return note->Type == rtNoteText ? note->Reference : note->Type == rtNoteRef ? note : nullptr;
  }

  // Writes what the start of a field puts into the paragraph: an id, a link or a note number. A
  // link left open here is recorded in OpenLink and ended by FieldEnd for the same field.
  void FieldStart(const TField& field) {
    const std::string id = "a" + std::to_string(FieldNumber(&field));
    switch (field.Type) {
      case rtNoteText:
        NoteText = &field;
        [[fallthrough]];
      case rtBookmark:
        Flush();
        Html += OpenLink != nullptr ? SpanAnchor(id) : Anchor(id);
        return;
      case rtNoteRef: {
        Flush();
        // Inside another link the reference keeps its id, so links to it still work, but it cannot
        // open a link of its own.
        if (OpenLink != nullptr) {
          Html += SpanAnchor(id);
          return;
        }
        Html += Anchor(id);
        const std::string href = B.FieldAnchorHref(field.NoteText);
        if (!href.empty()) Html += "<a href=\"" + href + "\">";
        // An automatic number is written with its link closed at once. A mark typed by the user is
        // still to come from the stream, so there the link stays open in OpenLink until FieldEnd.
        if (field.Automatic) {
          NumberText(field);
          Flush();
          if (!href.empty()) Html += "</a>";
        } else {
          WideString open;
          AnsiToWideCP(OpenBracket(), UserAnsiCodePage, open);
          AppendText(open);
          if (!href.empty()) OpenLink = &field;
        }
        return;
      }
      case rtNoteLabel: {
        // FieldEnd makes the same test; both must agree, or a label would be opened without being
        // ended.
        if (!IsNotesPage()) return;
        // A label does not know its note, so the note text around its position is looked up, and
        // from there the reference that holds the number and the target of the way back.
        const TField* container = Doc().FindNoteRangeAt(field.Start, rtNoteText);
        const TField* reference = container != nullptr ? container->Reference : nullptr;
        if (reference == nullptr) return;
        Flush();
        bool linked = false;
        if (OpenLink == nullptr) {
          const std::string href = B.FieldAnchorHref(reference);
          if (!href.empty()) {
            Html += "<a href=\"" + href + "\">";
            linked = true;
          }
        }
        if (reference->Automatic) {
          NumberText(*reference);
          // The number has to reach Html before DropText is set, or it would be thrown away
          // together with the label's copy.
          Flush();
          if (linked) Html += "</a>";
          DropText = true;  // the label's own copy of the number
        } else {
          WideString open;
          AnsiToWideCP(OpenBracket(), UserAnsiCodePage, open);
          AppendText(open);
          if (linked) OpenLink = &field;
        }
        return;
      }
      case rtField: {
        // The table of contents gets an id of its own. CollectAnchors does the same for paragraphs
        // whose content is not written.
        if (&field == B.TocField) {
          Flush();
          Html += OpenLink != nullptr ? SpanAnchor(id) : Anchor(id);
        }
        // Page and note cross-references become links only with their hyperlink switch; without it
        // their result is plain text.
        const bool link = field.Kind == fkHyperlink || (field.Kind == fkPageRef && field.HasHyperlinkSwitch()) ||
                          (field.Kind == fkNoteRef && field.HasHyperlinkSwitch());
        if (!link) return;
        Flush();
        const std::string href = LinkHref(field);
        // If another link is already open, this field's text simply goes on inside it. The address
        // is escaped because it may hold "&", which may not stand bare in an attribute.
        if (!href.empty() && OpenLink == nullptr) {
          Html += "<a href=\"" + EpubXmlTextAnsi(href) + "\">";
          OpenLink = &field;
        }
        // The result stored in the document may show another number than the book's continuous
        // one, so the number is written afresh from the note's reference and the stored result
        // dropped.
        if (field.Kind == fkNoteRef) {
          if (const TField* target = NoteRefTarget(field); target != nullptr && target->Automatic) {
            NumberText(*target);
            Flush();
            DropText = true;
          }
        }
        return;
      }
      default: return;
    }
  }

  // Ends the link a note reference or a note's label opened, with its closing bracket.
  void CloseNoteLink(const TField& field) {
    // Only the field that opened the link may close it; an inner field, or a reference written
    // without an open link, changes nothing.
    if (OpenLink != &field) return;
    Flush();
    WideString close;
    AnsiToWideCP(CloseBracket(), UserAnsiCodePage, close);
    AppendText(close);
    Flush();
    Html += "</a>";
    OpenLink = nullptr;
  }

  // Undoes what FieldStart left open, each type on the same conditions under which it was opened.
  void FieldEnd(const TField& field) {
    switch (field.Type) {
      case rtNoteText:
        if (NoteText == &field) NoteText = nullptr;
        return;
      case rtNoteRef:
        CloseNoteLink(field);
        return;
      case rtNoteLabel:
        if (!IsNotesPage()) return;
        if (DropText) {
          // The label's own number is still pending and is cleared here directly, so that it
          // cannot come out once DropText is off.
          Pending.clear();
          DropText = false;
          return;
        }
        CloseNoteLink(field);
        return;
      case rtField:
        if (field.Kind != fkHyperlink && field.Kind != fkPageRef && field.Kind != fkNoteRef) return;
        // This flush must come before DropText is cleared: for a note cross-reference it is what
        // discards the stored result.
        Flush();
        if (field.Kind == fkNoteRef && DropText) DropText = false;
        if (OpenLink == &field) {
          Html += "</a>";
          OpenLink = nullptr;
        }
        return;
      default: return;
    }
  }

  // ---- paragraphs

  void WriteContent(TPar& par, int32_t from, int32_t to, bool label) {
    // Walks the whole paragraph even for a unit that covers a part of it, with ch as the character
    // position. Attributes before the range are still applied, so a unit that begins in
    // mid-paragraph starts in the right format; text, marks and pictures are written by position.
    const std::vector<TStreamItem> items = StreamItems(par.Stream);
    par.BuildUnicodeText();
    const char16_t* chars = par.UnicodeChars();
    const int32_t count = par.CharCount();
    int32_t ch = 0;
    // True at the start of the range and after a character of codes 2 to 8, the places where HTML
    // would drop leading blanks.
    const auto afterBreak = [&](int32_t at) {
      if (at == from) return true;
      const uint8_t before = par.CharCodeAt(at - 1);
      return before >= 2 && before <= 8;
    };
    for (size_t k = 0; k < items.size(); ++k) {
      const TStreamItem& item = items[k];
      if (item.Kind == TStreamItemKind::Text) {
        // The part of the item that lies in the range: an item of 20 characters at position 10 in
        // a unit from 15 to 25 gives 15 to 25.
        const int32_t begin = std::max(ch, from);
        const int32_t end = std::min(ch + item.Length, to);
        if (begin < end) {
          // Symbol fonts are read as raw bytes from the stream, not as converted text. Byte 0xB7
          // becomes the code 0xF0B7.
          if (B.IsSymbolFont(Attrs[csFont])) {
            for (int32_t c = begin; c < end; ++c)
              WriteSymbol(0xF000 + static_cast<uint8_t>(par.Stream.Data()[item.Offset + (c - ch)]));
          } else if (chars != nullptr) {
            std::u16string text(chars + begin, chars + end);
            if (afterBreak(begin))
              for (char16_t& c : text) {
                if (c != u' ') break;
                c = 0xA0;
              }
            AppendText(text);
          }
        }
        ch += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (IsAttrCode(item.Code)) {
        // Setting the font that already holds does not end the run, which avoids needless spans.
        // Any other attribute does.
        if (!(item.Code == csFont && Attrs[csFont] == item.Value)) Flush();
        SetAttr(item.Code, item.Value);
        continue;
      }
      if (IsMarkerCode(item.Code)) {
        // A mark just at the end of the range is left to the next unit, which starts at that
        // position; at the end of the paragraph there is no next unit, so it is handled here.
        // Labels have their marks ignored.
        if (label || ch < from || ch > to || (ch == to && to < count)) continue;
        // The attributes right after the marks hold for what the marks write.
        size_t end = k;
        while (end < items.size() && items[end].Kind == TStreamItemKind::Record &&
               (IsMarkerCode(items[end].Code) || IsAttrCode(items[end].Code)))
          ++end;
        // The pending text belongs to the attributes before the marks, so it goes out first. Then
        // the attributes of the group apply, and after them the marks in stream order.
        Flush();
        for (size_t r = k; r < end; ++r)
          if (IsAttrCode(items[r].Code)) SetAttr(items[r].Code, items[r].Value);
        for (size_t r = k; r < end; ++r) {
          if (!IsMarkerCode(items[r].Code)) continue;
          if (const TField* field = FieldFromHandle(static_cast<uint32_t>(items[r].Value))) {
            if (items[r].Code == rcRangeStart) FieldStart(*field);
            else FieldEnd(*field);
          }
        }
        // The loop adds one itself, so this continues with the first item after the group.
        k = end - 1;
        continue;
      }
      // Any record left here takes one character position, also when it lies outside the range;
      // skipping the count would shift everything after it.
      const int32_t at = ch++;
      if (at < from || at >= to) continue;
      switch (item.Code) {
        case rcSpecialChar:
          switch (item.Value & 0xFF) {
            case ccLineBreak: {
              AppendMarkup("<br/>");
              // A further character of codes 2 to 8 right after the break would leave an empty
              // line without height, so a no-break space fills it.
              const uint8_t next = at + 1 < count ? par.CharCodeAt(at + 1) : 0;
              if (next >= 2 && next <= 8) AppendText(u"\u00A0");
              break;
            }
            // Fixed spaces and tabs have no counterpart here and become blanks; WriteRun keeps
            // several in a row from shrinking to one.
            case ccTab:
            case ccEnSpace:
            case ccEmSpace:
            case ccQuarterEmSpace: AppendText(u" "); break;
            case ccNonBreakingSpace: AppendText(u"\u00A0"); break;
            case ccNonBreakingHyphen: AppendText(u"-"); break;
            // DropText rules out the mark inside an automatic label, whose number FieldStart has
            // already written.
            case ccNoteRef:
              // A note's own number in its text: the link back to its reference.
              if (!label && !DropText && OpenLink == nullptr && NoteText != nullptr && NoteText->Reference != nullptr &&
                  IsNotesPage()) {
                Flush();
                const std::string href = B.FieldAnchorHref(NoteText->Reference);
                if (!href.empty()) Html += "<a href=\"" + href + "\">";
                NumberText(*NoteText->Reference);
                Flush();
                if (!href.empty()) Html += "</a>";
              }
              break;
            case ccEmDash: AppendMarkup("&#8212;"); break;
            case ccEnDash: AppendMarkup("&#8211;"); break;
            default: break;
          }
          break;
        case rcWideChar: {
          const char16_t unit = static_cast<char16_t>(item.Value & 0xFFFF);
          // A wide character already carries its full code, so it is passed on without the 0xF000
          // added to single bytes.
          if (B.IsSymbolFont(Attrs[csFont])) WriteSymbol(unit);
          else AppendText(std::u16string_view(&unit, 1));
          break;
        }
        case rcPicture:
          WritePicture(PictureFromHandle(static_cast<uint32_t>(item.Value)), label);
          break;
        case rcObject:
          WritePicture(static_cast<TDocObject*>(OleObjectFromHandle(static_cast<uint32_t>(item.Value))), label);
          break;
        default: break;
      }
    }
  }

  // Bookmarks and note texts that start in the unit: their anchors wait for the next paragraph.
  void CollectAnchors(const TEpubUnit& u) {
    // Used for units that WriteContent does not handle, hidden headings and empty paragraphs,
    // since links elsewhere in the book may still lead to their ids.
    TStreamWalker walker(Doc().ParAt(u.Par)->Stream);
    TStreamItem item;
    int32_t ch = 0;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        ch += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == rcRangeStart && ch >= u.From && ch < u.To) {
        const TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
        if (field != nullptr && (field->Type == rtBookmark || field->Type == rtNoteRef || field->Type == rtNoteText ||
                                 field == B.TocField))
          PendingAnchors.push_back(Anchor("a" + std::to_string(FieldNumber(field))));
      }
      // Positions are counted as in WriteContent, where attributes and marks take none, so that
      // both place a mark in the same unit.
      if (!IsZeroWidthCode(item.Code)) ++ch;
    }
  }

  // ---- lists

  void CloseListLevel() {
    // One format serves for every open level, because ListItemStart closes the lists whenever the
    // format changes.
    Lines.push_back(IsBulletFormat(OpenFormat) ? "</ul>" : "</ol>");
    // A nested list sits in a list item that ListItemStart opened for it; the outermost has none
    // to close.
    if (OpenLevel > 0) Lines.push_back("</li>");
    --OpenLevel;
  }
  // Has to run before anything that is no list item: a table, the end of a cell or the end of the
  // page would otherwise fall inside an open list.
  void CloseLists() {
    while (OpenLevel >= 0) CloseListLevel();
  }

  // Opens, continues or closes the HTML lists for the unit; true when it is written as an item.
  bool ListItemStart(int32_t unit, const TEpubUnit& u) {
    const TEpubBook::TListItem* item = nullptr;
    int32_t level = -1;
    int32_t format = 0;
    // Only the first unit of a paragraph can be an item. A later part of a split paragraph is
    // written as ordinary text and closes the lists.
    if (!CoverPage && u.From == 0 && B.IsNativeListItem(u.Par)) {
      item = B.ListItemOf(u.Par);
      level = item->Level;
      format = item->List->Level(level).NumberFormat;
    }
    // The level test comes first because item is null when it fails. Numbers must go up by one:
    // after items 1 and 2, a nested item 1 closes everything and starts anew, and a following 3 on
    // the outer level can neither continue nor begin a list, so its number becomes text.
    if (OpenLevel >= 0 &&
        (level < 0 || format != OpenFormat || (!IsBulletFormat(OpenFormat) && item->Number != LastItemNumber + 1)))
      CloseLists();
    // A numbered list can only begin with its first item: one cut by a page file goes on with
    // its numbers written as text, since a new list would count from 1 again.
    if (level >= 0 && OpenLevel < 0 && !IsBulletFormat(format) && item->Number != 1) level = -1;
    if (level < 0) return false;
    if (level < OpenLevel) {
      while (OpenLevel > level) CloseListLevel();
    } else {
      OpenFormat = format;
      // Opens each missing level. From no list to level 2 that is a list, then twice an unmarked
      // item holding a list, since a list may contain nothing but items. At the level already open
      // the loop does nothing.
      for (int32_t k = OpenLevel + 1; k <= level; ++k) {
        if (k > 0) Lines.push_back("<li class=\"linone\">");
        Lines.push_back(IsBulletFormat(format) ? "<ul>" : "<ol>");
      }
    }
    TEpubListItemRecord record;
    record.Format = B.NormalizePar(unit, PicturePage);
    // The first-line indent is taken out of the record, so items that differ in that alone share a
    // class.
    record.Format[psFirstIndent] = kUndefined;
    record.NumberFormat = format;
    record.Level = level;
    // Replaces whatever Html held, so this must come before WriteUnit adds anything for the
    // paragraph; WriteUnit then leaves out its own opening tag.
    Html = "<li class=\"li" + std::to_string(B.ListItemFormats.IndexOf(record)) + "\">";
    LastItemNumber = item->Number;
    OpenLevel = level;
    OpenFormat = format;
    return true;
  }

  // Writes one unit, a paragraph or a part of one, as one element in Lines: the opening tag or
  // list item, waiting anchors, the label, the content and the closing tag. The state of links and
  // dropped text starts afresh each time.
  void WriteUnit(int32_t unit) {
    const TEpubUnit& u = B.Units[static_cast<size_t>(unit)];
    // Nothing of a hidden heading shows, but links and the navigation may point at it, so its ids
    // move on to the next paragraph or to the extra one at the end of the page.
    if (B.IsHiddenHeading(unit)) {
      if (B.AnchorStarts.count(unit)) PendingAnchors.push_back(Anchor("ncx" + std::to_string(unit)));
      CollectAnchors(u);
      return;
    }
    const bool listItem = ListItemStart(unit, u);
    Unit = unit;
    Par = Doc().ParAt(u.Par);
    Group = B.HeadingLevel(u.Par);
    Tag = Group == 0 ? "p" : "h" + std::to_string(Group);
    Element = Group == 0 ? "p" : "h" + std::to_string(std::min(Group, kEpubDeepestHeadingElement));
    TEpubStyleGroup& group = B.Groups[static_cast<size_t>(Group)];
    if (!listItem) {
      const int32_t index = group.ParFormats.IndexOf(B.NormalizePar(unit, PicturePage));
      // A heading below the deepest element carries its group as a class of its own.
      const std::string groupClass = Element != Tag && !CoverPage ? Tag + " " : std::string();
      // Group 7 with index 3 gives an h6 element with the classes "h7 h73". The cover page uses p0
      // whatever the format, as it has a style sheet of its own.
      Html = "<" + Element + " class=\"" + groupClass + (CoverPage ? std::string("p0") : Tag + std::to_string(index)) + "\">";
    }
    Html += TakePendingAnchors();
    if (B.AnchorStarts.count(unit)) Html += Anchor("ncx" + std::to_string(unit));
    OpenLink = nullptr;
    DropText = false;
    Pending.clear();

    const int32_t count = Par->CharCount();
    // A unit that reaches the end of the paragraph includes its closing mark, which is not
    // content: with 11 characters the content ends at 10, and an empty paragraph has none.
    const int32_t contentEnd = u.To == count ? count - 1 : u.To;
    bool content = contentEnd > u.From;
    // A unit that holds just a page or column break counts as empty too, since the page file
    // itself makes the break.
    if (content && contentEnd - u.From == 1) {
      const uint8_t only = Par->CharCodeAt(u.From);
      content = only != ccPageBreak && only != ccColumnBreak;
    }
    TPar* label = nullptr;
    // In an HTML list the reader supplies the number, so an item needs no label and may stay
    // empty. Otherwise the label is written as text, with the first unit only, so a paragraph
    // split over pages is not numbered twice.
    if (listItem) content = true;
    else if (u.From == 0 && Par->Format[psList] != 0 && Doc().ListOfHandle(static_cast<uint32_t>(Par->Format[psList])) != nullptr)
      label = Par->ListLabel();
    if (label != nullptr && label->CharCount() > 0) {
      Attrs = DefaultCharAttrs;
      // The defaults may hold the automatic colour; setting it once more through SetAttr resolves
      // it for the current cell.
      SetAttr(csColor, Attrs[csColor]);
      WriteContent(*label, 0, label->CharCount(), true);
      Flush();
      content = true;
    }
    if (content) {
      Attrs = DefaultCharAttrs;
      SetAttr(csColor, Attrs[csColor]);
      WriteContent(*Par, u.From, u.To, false);
      Flush();
      // A link cannot run from one paragraph element into the next, so it ends here even when its
      // field goes on; text in the following paragraphs is then written without it.
      if (OpenLink != nullptr) Html += "</a>";
      OpenLink = nullptr;
    } else {
      // WriteContent does not run for an empty unit, so its ids are gathered separately. A
      // no-break space in the format of the paragraph's last character gives the line its height.
      CollectAnchors(u);
      Html += TakePendingAnchors();
      TCharFormat end;
      Par->CharAttrsAt(std::max(count - 1, 0), end);
      end[csColor] = ResolveColor(end[csColor]);
      const TEpubCharRecord record = B.NormalizeChars(end, *Par);
      const int32_t charIndex = group.CharFormats.IndexOf(record);
      if (charIndex == 0 || CoverPage || !HasSlots(SpanRecord(group, record)))
        Html += "&#160;";
      else
        Html += "<span class=\"t" + (Group == 0 ? std::string() : Tag) + std::to_string(charIndex) + "\">&#160;</span>";
    }
    Html += listItem ? std::string("</li>") : "</" + Element + ">";
    Lines.push_back(std::move(Html));
    Html.clear();
    ++Written;
  }

  // ---- tables

  struct TRow {
    // A row holds the paragraphs from First up to End; End is the row-end paragraph itself, which
    // carries the row's properties and no cell text.
    int32_t First = 0;
    int32_t End = 0;
    const TTableRow* Row = nullptr;
  };

  // The final semicolon is dropped so that "border:none;" and "border:none" share one class.
  std::string CellClass(std::string style) {
    if (!style.empty() && style.back() == ';') style.pop_back();
    return "td" + std::to_string(B.CellStyles.IndexOf(style));
  }

  std::string Em11(int32_t twips) { return EpubEm(twips, 22); }

  // A paragraph may have been split into several units; they follow one another, so writing stops
  // at the first unit of another paragraph.
  void WriteParUnits(int32_t par) {
    for (int32_t u = B.FirstUnitOfPar[static_cast<size_t>(par)];
         u < B.NoteUnitsEnd && B.Units[static_cast<size_t>(u)].Par == par; ++u)
      WriteUnit(u);
  }

  // Writes the table that starts at the unit's paragraph; answers the last unit written.
  int32_t WriteTable(int32_t unit) {
    // The rows are gathered first, because column positions and row spans depend on the whole
    // table, and are written afterwards. The caller goes on after the unit returned.
    const int32_t first = B.Units[static_cast<size_t>(unit)].Par;
    const int32_t storyEnd = Doc().StoryEnd(Doc().StoryOfPar(first));
    std::vector<TRow> rows;
    int32_t p = first;
    while (p <= storyEnd) {
      int32_t q = p;
      while (q <= storyEnd && RowEndHandle(*Doc().ParAt(q)) == 0 && Doc().ParAt(q)->Format[psInTable] != 0) ++q;
      const TTableRow* row = q <= storyEnd ? TableRowFromHandle(static_cast<uint32_t>(RowEndHandle(*Doc().ParAt(q)))) : nullptr;
      // No row end before the table or the story stops: the paragraphs left over belong to no
      // complete row.
      if (row == nullptr) break;
      rows.push_back({p, q, row});
      p = q + 1;
      if (p > storyEnd || (Doc().ParAt(p)->Format[psInTable] == 0 && RowEndHandle(*Doc().ParAt(p)) == 0)) break;
    }
    const auto lastUnitOf = [&](int32_t par) {
      int32_t u = B.FirstUnitOfPar[static_cast<size_t>(par)];
      while (u + 1 < B.NoteUnitsEnd && B.Units[static_cast<size_t>(u + 1)].Par == par) ++u;
      return u;
    };
    // Without a single complete row there is no table to build, so the paragraphs are written as
    // plain ones.
    if (rows.empty()) {
      int32_t q = first;
      while (q <= storyEnd && Doc().ParAt(q)->Format[psInTable] != 0 && RowEndHandle(*Doc().ParAt(q)) == 0) WriteParUnits(q++);
      // At least one paragraph is written, so the caller moves forward.
      if (q == first) WriteParUnits(q++);
      CloseLists();
      return lastUnitOf(q - 1);
    }
    std::vector<TTableRow*> rowList;
    for (const TRow& r : rows) rowList.push_back(const_cast<TTableRow*>(r.Row));
    std::vector<int32_t> columns;
    // The cell boundaries of all rows together make the columns of the table; column spans are
    // counted in them.
    for (const TColumnBoundary& b : CollectColumnBoundaries(rowList, true)) columns.push_back(b.Position);
    // A table needs two boundaries to have a column; failing that, one column an inch wide (1440
    // twips) is assumed.
    if (columns.size() < 2) columns = {rows.front().Row->LeftEdge, rows.front().Row->LeftEdge + 1440};
    const auto columnIndex = [&](int32_t boundary) {
      // Boundaries are compared with CellBoundariesMatch rather than for equality; -1 means that
      // none fits.
      for (size_t i = columns.size(); i-- > 0;)
        if (CellBoundariesMatch(columns[i], boundary)) return static_cast<int32_t>(i);
      return -1;
    };
    const THtmlRowSpans vertical = VerticalCellSpans(rowList);
    const std::vector<std::vector<int32_t>>& spans = vertical.Spans;
    const bool heightColumn = vertical.MergeInRowWithHeight;
    bool skeleton = true;
    // When no row has a cell for every column, no row shows where the inner boundaries lie. A last
    // row without height then names each column. With four boundaries, a row of three cells makes
    // it needless.
    for (const TRow& r : rows)
      if (r.Row->UsedCells() == static_cast<int32_t>(columns.size()) - 1) skeleton = false;

    // The class of the empty cell that fills a row starting or ending short of the table's edge.
    // It has no borders of its own but takes the bottom border of the row above and the top border
    // of the row below, at the first or last cell.
    const auto filler = [&](size_t r, bool last) {
      std::string css = "border:none;";
      if (r > 0) {
        const TTableRow& above = *rows[r - 1].Row;
        css += BorderDeclaration("border-top", above.Cells[last ? std::max(above.UsedCells() - 1, 0) : 0].Borders[3]);
      }
      if (r + 1 < rows.size()) {
        const TTableRow& below = *rows[r + 1].Row;
        css += BorderDeclaration("border-bottom", below.Cells[last ? std::max(below.UsedCells() - 1, 0) : 0].Borders[1]);
      }
      return CellClass(css);
    };

    Lines.push_back("<table style=\"border-spacing:0;border-collapse:collapse\">");
    for (size_t r = 0; r < rows.size(); ++r) {
      const TTableRow& row = *rows[r].Row;
      // The height may be stored as a negative number; its size alone is written.
      Lines.push_back(row.RowHeight != 0 ? "<tr style=\"height:" + Em11(std::abs(row.RowHeight)) + "\">" : std::string("<tr>"));
      size_t cellsWritten = 0;
      const int32_t startIndex = columnIndex(row.LeftEdge);
      // The row begins to the right of the table's edge. If it starts at boundary 2, a filler
      // covers the two columns before it.
      if (startIndex > 0) {
        Lines.push_back("<td colspan=\"" + std::to_string(startIndex) + "\" class=\"" + filler(r, false) + "\"></td>");
        ++cellsWritten;
      }
      int32_t cursor = rows[r].First;
      int32_t previousRight = row.LeftEdge;
      for (int32_t c = 0; c < row.UsedCells() && cursor < rows[r].End; ++c) {
        const TTableCell& cell = row.Cells[c];
        // A cell runs to the paragraph that ends with the cell mark, or to the last paragraph
        // before the row end if there is none.
        int32_t cellLast = cursor;
        while (cellLast < rows[r].End - 1 && Doc().ParAt(cellLast)->LastCharCode() != ccCellEnd) ++cellLast;
        // A cell continuing a vertical merge is covered by the row span above and gets no element,
        // but position and boundary must still move past it, or the cells after it would take its
        // text and span.
        if (cell.Merged && !cell.MergeStart) {
          cursor = cellLast + 1;
          previousRight = cell.RightBoundary;
          continue;
        }
        std::string td = "<td valign=\"";
        td += cell.VerticalAlignment == 0 ? "top" : cell.VerticalAlignment == 1 ? "middle" : "bottom";
        td += "\"";
        if (cell.MergeStart) td += " rowspan=\"" + std::to_string(spans[r][static_cast<size_t>(c)]) + "\"";
        const int32_t from = columnIndex(previousRight);
        const int32_t to = columnIndex(cell.RightBoundary);
        // From boundary 1 to boundary 3 the cell spans two columns. A boundary that was not found
        // gives no span.
        if (from >= 0 && to - from > 1) td += " colspan=\"" + std::to_string(to - from) + "\"";
        int32_t margins[4];
        // The order is left, top, right, bottom. A margin the cell leaves undefined comes from the
        // row.
        for (int m = 0; m < 4; ++m) margins[m] = cell.Margins[m] != kUndefined ? cell.Margins[m] : row.CellMargins[m];
        std::string style;
        if (margins[0] == margins[1] && margins[1] == margins[2] && margins[2] == margins[3])
          style += "padding:" + Em11(margins[0]) + ";";
        else
          style += "padding-left:" + Em11(margins[0]) + ";padding-right:" + Em11(margins[2]) + ";padding-top:" +
                   Em11(margins[1]) + ";padding-bottom:" + Em11(margins[3]) + ";";
        if (cell.Background != static_cast<int32_t>(kAutoColor)) style += "background:" + HtmlColorText(cell.Background) + ";";
        if (SameBorder(cell.Borders[0], cell.Borders[1]) && SameBorder(cell.Borders[1], cell.Borders[2]) &&
            SameBorder(cell.Borders[2], cell.Borders[3])) {
          style += BorderDeclaration("border", cell.Borders[0]);
        } else {
          style += BorderDeclaration("border-left", cell.Borders[0]);
          style += BorderDeclaration("border-right", cell.Borders[2]);
          style += BorderDeclaration("border-top", cell.Borders[1]);
          style += BorderDeclaration("border-bottom", cell.Borders[3]);
        }
        Lines.push_back(td + " class=\"" + CellClass(style) + "\">");
        // Automatic text colour goes by the cell's background, or the row's when the cell has
        // none. The former value is put back so it does not affect text after the cell.
        const int32_t saved = CellBackground;
        CellBackground = cell.Background != static_cast<int32_t>(kAutoColor) ? cell.Background
                         : row.Background != static_cast<int32_t>(kAutoColor) ? row.Background
                                                                              : -1;
        for (int32_t q = cursor; q <= cellLast; ++q) WriteParUnits(q);
        // A list may not run on past its cell, so it ends before the closing tag.
        CloseLists();
        CellBackground = saved;
        Lines.push_back("</td>");
        ++cellsWritten;
        cursor = cellLast + 1;
        previousRight = cell.RightBoundary;
      }
      const int32_t lastIndex = static_cast<int32_t>(columns.size()) - 1;
      const int32_t rightIndex = columnIndex(previousRight);
      // The row ends short of the right edge: ending at boundary 2 of a last boundary 4, the
      // filler spans two columns.
      if (rightIndex >= 0 && rightIndex < lastIndex) {
        Lines.push_back("<td colspan=\"" + std::to_string(lastIndex - rightIndex) + "\" class=\"" + filler(r, true) + "\"></td>");
        ++cellsWritten;
      }
      // The extra cell without width carries the row height when merged cells need it, and also
      // keeps a row from having no cell, which XHTML does not allow.
      if (heightColumn || cellsWritten == 0) {
        Lines.push_back("<td class=\"" + CellClass("width:0;height:" + Em11(std::abs(row.RowHeight)) + ";border:none") + "\"></td>");
      }
      Lines.push_back("</tr>");
    }
    if (skeleton) {
      Lines.push_back("<tr style=\"height:0;border:none\">");
      // Starts at 1 because there is one column fewer than there are boundaries.
      for (size_t i = 1; i < columns.size(); ++i) Lines.push_back("<td class=\"" + CellClass("border:none") + "\"></td>");
      if (heightColumn) Lines.push_back("<td class=\"" + CellClass("width:0;border:none") + "\"></td>");
      Lines.push_back("</tr>");
    }
    Lines.push_back("</table>");
    // The row-end paragraph is not written but counts as done, so the page goes on with the
    // paragraph after the table.
    return lastUnitOf(rows.back().End);
  }
};

}  // namespace

bool TEpubBook::IsSymbolFont(int32_t font) {
  // The answer for each font is kept, since this is asked for every stretch of text and every wide
  // character.
  const auto known = SymbolFonts.find(font);
  if (known != SymbolFonts.end()) return known->second;
  return SymbolFonts[font] = IsSymbolFontIndex(font, Doc.FontHeight(20));
}

// Builds one page file as text: the head, then each unit of the page as a paragraph or, where a
// table starts, the whole table at once. Pictures and cell classes are added to the book along the
// way, so those lists are complete only after the last page has been written.
std::string TEpubBook::WritePage(int32_t page) {
  TPageWriter w(*this, page);
  const TEpubPage& p = Pages[static_cast<size_t>(page)];
  w.PicturePage = IsPicturePage(page);
  // The cover may stand first on the page or follow one hidden heading. A cover picture inside a
  // table does not make a cover page, as the table needs the ordinary style sheet.
  w.CoverPage = CoverUnit >= 0 && (p.First == CoverUnit || (p.First + 1 == CoverUnit && IsHiddenHeading(p.First))) &&
                !InTable(CoverUnit);
  if (w.CoverPage) CoverPageName = p.Name;
  w.Lines.push_back("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  w.Lines.push_back(EpubStandard("xhtml-doctype"));
  w.Lines.push_back("<html xmlns=\"" + EpubStandard("xhtml-namespace") + "\" xml:lang=\"" + LangCode + "\">");
  w.Lines.push_back("<head>");
  w.Lines.push_back("<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>");
  w.Lines.push_back("<meta name=\"Generator\" content=\"Quillora Word Processor 2.0.1.0\"/>");
  w.Lines.push_back(std::string("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + (w.CoverPage ? "cover.css" : "style.css") + "\"/>");
  w.Lines.push_back("<title>" + EpubXmlText(p.Title) + "</title>");
  w.Lines.push_back("</head>");
  w.Lines.push_back("<body>");
  const int32_t last = PageLastUnit(page);
  for (int32_t u = p.First; u <= last && u < NoteUnitsEnd;) {
    if (InTable(u)) {
      w.CloseLists();
      // Taking the larger value guarantees that the loop moves on by at least one unit.
      u = std::max(w.WriteTable(u), u) + 1;
    } else {
      w.WriteUnit(u);
      ++u;
    }
  }
  w.CloseLists();
  // Ids from hidden headings at the end of the page have no paragraph after them to hold them, so
  // they get one here.
  if (!w.PendingAnchors.empty()) w.Lines.push_back("<p>" + w.TakePendingAnchors() + "</p>");
  // An XHTML 1.1 body needs at least one block element, so a page on which no paragraph was
  // written gets an empty one.
  if (w.Written == 0) w.Lines.push_back("<p></p>");
  w.Lines.push_back("</body>");
  w.Lines.push_back("</html>");
  std::string out;
  for (const std::string& line : w.Lines) out += line + "\r\n";
  return out;
}
