#pragma once
// Runs the RTF reader over bytes, from memory or through a fake file (so that the read window
// slides), and shows paragraphs as text.
#include <memory>
#include <string>
#include <vector>

#include "../LoadFakes.h"
#include "document/ContentStream.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Section.h"
#include "files/DocLoadTarget.h"
#include "document/FormatDefaults.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReader.h"
#include "core/FontManager.h"
#include "core/CodePages.h"
#include "platform/CodePage.h"
#include "platform/FakeFontSystem.h"
#include "platform/FakeFileService.h"

namespace rtftest {

// A document of the given body behind the plainest header.
inline std::string Rtf(const std::string& body) { return "{\\rtf1\\ansi " + body + "}"; }

// A paragraph: plain characters as they are, a paragraph mark as "|", a special character as
// {kind}, a UTF-16 character as <U+hhhh>, other records as [code:value].
inline std::string Render(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    } else if (item.Kind == TStreamItemKind::Record) {
      if (item.Code == rcSpecialChar && item.Value == ccParMark) {
        out += "|";
      } else if (item.Code == rcSpecialChar) {
        out += "{" + std::to_string(item.Value) + "}";
      } else if (item.Code == rcWideChar) {
        char text[16];
        std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(item.Value & 0xFFFF));
        out += text;
      } else {
        out += "[" + std::to_string(item.Code) + ":" + std::to_string(item.Value) + "]";
      }
    }
  }
  if (walker.Damaged()) out += "#damaged";
  return out;
}

// Only the characters: text, specials as {kind}, paragraph marks as "|".
inline std::string Chars(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    } else if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar) {
      out += item.Value == ccParMark ? std::string("|") : "{" + std::to_string(item.Value) + "}";
    } else if (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar) {
      char text[16];
      std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(item.Value & 0xFFFF));
      out += text;
    }
  }
  return out;
}

// A process font table over a fake font system for the life of the object.
class TFontEnvironment {
public:
  TFontEnvironment() {
    // Sorts first: the default font (entry 0) is none of the faces the tests name.
    System.AddFace("Aaa Default");
    System.AddFace("Times New Roman").MoreCharsets = {161, 204, 238};
    System.AddFace("Arial").MoreCharsets = {161, 204, 238};
    System.AddFace("Courier New");
    System.AddFace("Symbol", kSymbolCharset);
    System.AddFace("MS Mincho", 128);
    TFontManager::TOptions options;
    options.FontSystem = &System;
    Manager = std::make_unique<TFontManager>(options);
    FSaved = FontManager;
    FontManager = Manager.get();
  }
  ~TFontEnvironment() { FontManager = FSaved; }
  TFontEnvironment(const TFontEnvironment&) = delete;
  TFontEnvironment& operator=(const TFontEnvironment&) = delete;

  // The table entry of a name and charset.
  int32_t Font(const std::string& name, int32_t charset) { return Manager->GetFontIndex(name, charset, false); }

  TFakeFontSystem System;
  std::unique_ptr<TFontManager> Manager;

private:
  TFontManager* FSaved = nullptr;
};

// The text of paragraphs as UTF-8, the way a reader of the document sees it: plain bytes in the
// code page of the font in force (Western, Central European to Vietnamese, or Macintosh),
// UTF-16 characters, special characters as their characters, and a line break after every
// paragraph. Automatic note numbers: with the document given, footnotes and endnotes are numbered
// apart, each in its number format (endnotes i, ii, iii by default), as another program shows
// them; without it, all are counted 1, 2, 3.
inline std::string PlainTextOf(const std::vector<const TPar*>& pars, const TDoc* doc = nullptr) {
  WideString text;
  int32_t notes = 0;
  const TSection* first = doc != nullptr && doc->SectionCount() > 0 ? doc->SectionAt(0) : nullptr;
  int32_t footnotes = first != nullptr ? first->Footnotes.FirstNumber : 1;
  int32_t endnotes = first != nullptr ? first->Endnotes.FirstNumber : 1;
  const TField* reference = nullptr;
  for (const TPar* par : pars) {
    int32_t font = 0;
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        int32_t charset = FontManager != nullptr ? FontManager->CharsetOf(font) : 0;
        int32_t codePage = CharsetCodePage(charset);
        if (charset == 2 || ((codePage < 1250 || codePage > 1258) && codePage != kCodePageMacRoman)) codePage = 1252;
        WideString part;
        AnsiToWideCP(AnsiString(reinterpret_cast<const char*>(par->Stream.Data()) + item.Offset,
                                static_cast<size_t>(item.Length)),
                     codePage, part);
        text += part;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == 0) font = item.Value;
      if (item.Code == rcRangeStart) {
        const TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
        if (field != nullptr && field->Type == rtNoteRef) reference = field;
      }
      if (item.Code == rcWideChar) text.push_back(static_cast<char16_t>(item.Value));
      if (item.Code == rcSpecialChar) {
        switch (item.Value) {
          case ccNoteRef: {
            std::string number;
            if (doc == nullptr || reference == nullptr) {
              number = std::to_string(++notes);
            } else {
              const bool endnote = reference->NoteText != nullptr && reference->NoteText->Endnote;
              const int32_t format = first == nullptr ? 0 : endnote ? first->Endnotes.NumberFormat : first->Footnotes.NumberFormat;
              number = FormatNoteNumber((endnote ? endnotes : footnotes)++, format);
            }
            reference = nullptr;
            text.append(number.begin(), number.end());
            break;
          }
          case ccTab: text += u"\t"; break;
          case ccNonBreakingSpace: text += u"\u00A0"; break;
          case ccNonBreakingHyphen: text += u"\u2011"; break;
          case ccEmDash: text += u"\u2014"; break;
          case ccEnDash: text += u"\u2013"; break;
          case ccOptionalHyphen: text += u"\u00AD"; break;
          case ccEnSpace: text += u"\u2002"; break;
          case ccEmSpace: text += u"\u2003"; break;
          case ccQuarterEmSpace: text += u"\u2005"; break;
          default: text += u"\n"; break;
        }
      }
      if (item.Code >= rcSectionBreak && item.Code <= rcRowEnd) text += u"\n";
    }
  }
  AnsiString utf8;
  WideToUtf8(text, utf8);
  return utf8;
}

// Runs of white space (and no-break spaces) become one blank; none at either end.
inline std::string NormalizeWhiteSpace(const std::string& text) {
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (c == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) == 0xA0) {
      space = true;
      ++i;
    }
    if (space) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += static_cast<char>(c);
  }
  return out;
}

class TRtfRun {
public:
  // Reads the bytes; throughFile reads them through a fake file instead of a memory buffer.
  explicit TRtfRun(const std::string& bytes, bool throughFile = false,
                   int32_t (*charsetVariant)(int32_t, int32_t) = nullptr) {
    Services.Files = &Files;
    Services.Ui = &Ui;
    Services.FontCharsetVariant = charsetVariant;
    Options.FileName = "/doc.rtf";
    State = std::make_unique<TLoadState>(Doc, Options, Services);
    State->Format = kFormatRtf;
    State->DefaultChar = DefaultCharAttrs;
    State->DefaultPar = DefaultParFormat;
    if (throughFile) {
      Files.AddFile("/doc.rtf", bytes);
      Opened = Files.OpenReadOnly("/doc.rtf");
      State->StartFileWindow(*Opened.File, static_cast<int64_t>(bytes.size()));
    } else {
      State->StartMemoryWindow(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    Ok = ReadRtfDocument(*State);
  }

  std::vector<std::string> Pars() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Document.StoryCount(stMain); ++i) out.push_back(Render(*Document.ParAt(i)));
    return out;
  }
  std::string Text() const {
    std::string out;
    for (int32_t i = 0; i < Document.StoryCount(stMain); ++i) out += Chars(*Document.ParAt(i));
    return out;
  }

  TFakeFileService Files;
  loadfakes::TScriptedUi Ui;
  TDoc Document{true};
  TDocLoadTarget Doc{Document};
  TDocOpeningOptions Options;
  TLoadServices Services;
  TFileOpenResult Opened;
  std::unique_ptr<TLoadState> State;
  bool Ok = false;
};

// A story's characters as Chars shows them, paragraph after paragraph.
inline std::string StoryChars(const TDoc& doc, int story) {
  std::string out;
  for (int32_t i = doc.StoryStart(story); i <= doc.StoryEnd(story); ++i) out += Chars(*doc.ParAt(i));
  return out;
}

// The main text's plain text with white space folded.
inline std::string MainPlainText(const TDoc& doc) {
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) pars.push_back(doc.ParAt(i));
  return NormalizeWhiteSpace(PlainTextOf(pars, &doc));
}

}  // namespace rtftest
