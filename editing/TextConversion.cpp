/*
 * Rewrites the characters, fonts and language of selected text without changing how many
 * characters it has. ConvertText settles the ranges, widens an empty one to a word or sentence,
 * trims its end and hands it on paragraph by paragraph. Case and layout changes read a paragraph
 * into parallel arrays of bytes and languages, build a replacement of equal length and apply it
 * through one undo record; charset changes gather runs by font and record a format where the font
 * differs. A layout conversion does both, picks its layouts once before the first change, and
 * applies the target's language last.
 */
#include "editing/TextConversion.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/KeyboardLayouts.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "editing/AttributeQueries.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/Formatting.h"
#include "editing/Operation.h"
#include "editing/TextOperations.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"

namespace {

// The single-character upper or lower form of a byte in the code page of the language; the
// byte itself when the form has no one-byte counterpart there.
uint8_t CaseOfByte(uint8_t byte, int32_t language, bool upper) {
  if (byte < 32) return byte;
  int codePage = LocaleCodePage(static_cast<uint32_t>(language));
  // One byte may be half a character in a multi-byte code page, so such languages, and those
  // without a code page, are mapped through 1252.
  if (codePage == 0 || IsMultiByteCodePage(codePage)) codePage = 1252;
  const char raw = static_cast<char>(byte);
  const std::u16string wide = CodePageToWide(codePage, std::string_view(&raw, 1));
  if (wide.size() != 1) return byte;
  const uint32_t lcid = static_cast<uint32_t>(language) & 0xFFFF;
  const char16_t mapped = upper ? LocaleUpperChar(lcid, wide[0]) : LocaleLowerChar(lcid, wide[0]);
  // The mapped character must exist in the same code page. The micro sign, 0xB5 in 1252, has the
  // Unicode capital U+039C, which 1252 lacks, so the byte stays 0xB5.
  if (mapped == wide[0] || !CodePageHasChar(codePage, mapped)) return byte;
  const std::string back = WideToCodePage(codePage, std::u16string_view(&mapped, 1));
  return back.size() == 1 ? static_cast<uint8_t>(back[0]) : byte;
}

// One paragraph's characters as the conversion sees them: plain bytes (0 for record characters)
// and the language in force at each.
struct TParChars {
  std::vector<uint8_t> Plain;
  std::vector<int32_t> Language;
};

// Walks the stream once, filling both arrays by character index. A language record changes the
// language of what follows; a record that counts as a character takes one index and leaves its
// byte at 0. Text "ab", such a record, then "c" gives a, b, 0, c.
void ReadParChars(const TDoc& doc, const TPar& par, TParChars& chars) {
  const int32_t count = par.CharCount();
  chars.Plain.assign(static_cast<size_t>(count), 0);
  chars.Language.assign(static_cast<size_t>(count), doc.DefaultAttrs[csLanguage]);
  int32_t language = doc.DefaultAttrs[csLanguage];
  int32_t index = 0;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item) && index < count) {
    if (item.Kind == TStreamItemKind::Record) {
      if (item.Code == csLanguage) language = item.Value;
      if (IsCharRecordCode(item.Code)) chars.Language[static_cast<size_t>(index++)] = language;
      continue;
    }
    for (int32_t k = 0; k < item.Length && index < count; ++k, ++index) {
      chars.Plain[static_cast<size_t>(index)] = par.Stream.Data()[item.Offset + k];
      chars.Language[static_cast<size_t>(index)] = language;
    }
  }
}

// Sentence and word case: the sentence and the word around the character being converted.
class TCaseWalk {
public:
  // The walk expects i to rise: the sentence and word spans are cached and looked up again once i
  // reaches their end. The spans come from the document and the bytes from chars, so the paragraph
  // must not change during the walk, and chars must outlive it.
  TCaseWalk(TDoc& doc, int32_t par, int32_t from, int32_t to, const TParChars& chars)
      : FDoc(doc), FPar(par), FFrom(from), FTo(to), FChars(chars),
        FFinal(doc.ParAt(par)->CharCount() - 1) {}

  // Raises the sentence's first letter or digit. After it, a sentence all in capitals is lowered
  // throughout; otherwise word initials and words all in capitals keep their case. "hello NASA
  // wORLD Bob" becomes "Hello NASA world Bob", and "HELLO WORLD" becomes "Hello world".
  uint8_t Sentence(int32_t i) {
    UpdateSentence(i);
    const int32_t first = FSentenceStart + FLeading;
    const uint8_t byte = Plain(i);
    if (i < first || (i > first && FSentenceDone)) {
      UpdateWord(i);
      if (FSentenceCaps || (i != FWordStart && !FWordCaps)) return Lower(i);
      return byte;
    }
    if (!IsAlphanumericAt(FDoc, FPar, i)) return byte;
    FSentenceDone = true;
    return Upper(i);
  }

  // Raises the first letter or digit of a word and lowers the rest. A word in capitals is kept
  // unless its whole sentence is in capitals: "the NASA rOVER" gives "The NASA Rover", but "THE
  // NASA ROVER" gives "The Nasa Rover".
  uint8_t Heading(int32_t i) {
    UpdateSentence(i);
    UpdateWord(i);
    if (FWordCaps && !FSentenceCaps) return Plain(i);
    if (i != FWordStart && (i < FWordStart || FWordDone)) return Lower(i);
    if (!IsAlphanumericAt(FDoc, FPar, i)) return Plain(i);
    FWordDone = true;
    return Upper(i);
  }

private:
  uint8_t Plain(int32_t i) const { return FChars.Plain[static_cast<size_t>(i)]; }
  uint8_t Upper(int32_t i) const { return CaseOfByte(Plain(i), FChars.Language[static_cast<size_t>(i)], true); }
  uint8_t Lower(int32_t i) const { return CaseOfByte(Plain(i), FChars.Language[static_cast<size_t>(i)], false); }
  // No plain character of the span differs from its upper form under the language.
  bool AllCapitals(int32_t start, int32_t end, int32_t language) const {
    // Digits, punctuation and record characters equal their upper form or are skipped, so "42" and
    // an empty span both count as all capitals.
    for (int32_t k = start; k < end; ++k)
      if (Plain(k) && CaseOfByte(Plain(k), language, true) != Plain(k)) return false;
    return true;
  }

  void UpdateSentence(int32_t i) {
    if (i < FSentenceEnd || i >= FFinal) return;
    TDocRange sentence;
    GetSentenceRange(FDoc, TDocPos{FPar, i, 0, 0}, sentence);
    // The sentence is cut to the converted range, so a range that begins in mid-sentence gets its
    // capital at its own start. The two corrections below keep i inside the span, so the walk
    // moves on even if the lookup returns a span without i.
    FSentenceStart = std::max(sentence.Start.Char, FFrom);
    FSentenceEnd = std::min(sentence.End.Char, FTo);
    if (FSentenceEnd <= i) FSentenceEnd = i + 1;
    if (FSentenceStart > i) FSentenceStart = i;
    const TPar* par = FDoc.ParAt(FPar);
    FLeading = 0;
    // Leading delimiters are counted apart, so that an opening quote or bracket does not use up
    // the sentence's capital.
    while (FSentenceStart + FLeading < FSentenceEnd && FSentenceStart + FLeading < FFinal &&
           IsDelimiterChar[par->CharCodes().Data()[FSentenceStart + FLeading]])
      ++FLeading;
    FSentenceDone = false;
    const int32_t language = FChars.Language[static_cast<size_t>(FSentenceStart)];
    FSentenceCaps = AllCapitals(FSentenceStart + FLeading, FSentenceEnd, language);
  }

  void UpdateWord(int32_t i) {
    if (i < FWordEnd || i >= FFinal) return;
    TDocSpan word;
    GetWordAt(FDoc, TDocPos{FPar, i, 0, 0}, word);
    // When no word covers i, that one character stands as its own word. A found word is not cut to
    // the range, so its capitals are judged over the whole word even if part of it is converted.
    if (word.Count > 0 && word.Pos.Char + word.Count > i) {
      FWordStart = word.Pos.Char;
      FWordEnd = word.Pos.Char + word.Count;
    } else {
      FWordStart = i;
      FWordEnd = i + 1;
    }
    FWordDone = false;
    FWordCaps = AllCapitals(FWordStart, FWordEnd, FChars.Language[static_cast<size_t>(i)]);
  }

  TDoc& FDoc;
  int32_t FPar, FFrom, FTo;
  const TParChars& FChars;
  int32_t FFinal;
  int32_t FSentenceStart = 0, FSentenceEnd = 0, FLeading = 0;
  bool FSentenceDone = false, FSentenceCaps = false;
  int32_t FWordStart = 0, FWordEnd = 0;
  bool FWordDone = false, FWordCaps = false;
};

// The characters from..to (exclusive) of one paragraph converted in place; one record when
// anything changed.
// The two layouts of a keyboard-layout conversion.
struct TLayoutPair {
  // Both point into the manager's Layouts, so they hold only while that list is left alone. They
  // stay null for the other conversions, which never read them.
  const TKeyboardLayout* Source = nullptr;
  const TKeyboardLayout* Target = nullptr;
};

void ConvertParagraph(TDoc& doc, int32_t par, int32_t from, int32_t to, int32_t conversion,
                      const TLayoutPair& layouts = {}) {
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph || from >= to) return;
  TParChars chars;
  ReadParChars(doc, *paragraph, chars);
  // Clamped before the walk is built, because the walk uses this end to index the character
  // arrays.
  to = std::min(to, paragraph->CharCount());
  TCaseWalk walk(doc, par, from, to, chars);
  AnsiString replacement;
  bool changed = false;
  for (int32_t i = from; i < to; ++i) {
    const uint8_t byte = chars.Plain[static_cast<size_t>(i)];
    const int32_t language = chars.Language[static_cast<size_t>(i)];
    uint8_t result = byte;
    switch (conversion) {
      case tcUpperCase: result = CaseOfByte(byte, language, true); break;
      case tcLowerCase: result = CaseOfByte(byte, language, false); break;
      case tcInvertCase: {
        const uint8_t lower = CaseOfByte(byte, language, false);
        // A byte that changes when lowered was a capital; otherwise its upper form is tried. A
        // digit changes in neither direction and stays.
        result = lower != byte ? lower : CaseOfByte(byte, language, true);
        break;
      }
      case tcSentenceCase: result = walk.Sentence(i); break;
      case tcHeadingCase: result = walk.Heading(i); break;
      case tcKeyboardLayout:
        if (byte >= 32) result = KeyboardLayouts->TranslateChar(byte, *layouts.Source, *layouts.Target);
        break;
      default: break;
    }
    // Bytes below 32 leave the character (a record character's place) as it is.
    replacement += static_cast<char>(byte == 0 ? 0 : result);
    if (result != byte) changed = true;
  }
  if (!changed) return;
  auto record = std::make_unique<TFastReplaceTextOperation>(doc, par, from, replacement);
  // Undo exchanges the record's text with the paragraph's. Running it once makes the change and
  // leaves the old bytes in the record, ready for undoing.
  record->Undo();
  AddSubOperation(doc, std::move(record));
}

// The same face as font in the charset; font itself when it already has it or the font manager
// has no such face.
int32_t FontInCharset(int32_t font, int32_t charset) {
  if (!FontManager || font < 0 || font >= FontManager->FontCount() || FontManager->CharsetOf(font) == charset) return font;
  const int32_t variant = FontManager->GetCharsetVariant(FontManager->Font(font).FontNumber, charset);
  return variant >= 0 ? variant : font;
}

// The charset a font-charset conversion moves to: that of the code page -value, or of the
// language value.
int32_t ConversionCharset(int32_t value) {
  // The sign tells the two kinds of value apart: -1251 means code page 1251, while 1049 is taken
  // as a language identifier.
  if (value < 0) return CodePageToCharset(-value);
  return LocaleCharset(static_cast<uint32_t>(value), false);
}

// The fonts of the characters from..to (exclusive) of one paragraph move to the charset; the
// characters stay as they are. One format record per run whose font changes.
void ConvertParagraphCharset(TDoc& doc, int32_t par, int32_t from, int32_t to, int32_t charset) {
  const TPar* paragraph = doc.ParAt(par);
  if (!paragraph || from >= to) return;
  struct TRun {
    int32_t Start, End, Font;
  };
  std::vector<TRun> runs;
  int32_t font = DefaultCharAttrs[csFont];
  int32_t index = 0;
  const auto take = [&](int32_t count) {
    // Cuts the item to the converted range. With from 3 and to 10, items of 5 and 8 characters
    // give 3..5 and 5..10, which merge into one run if the font is the same.
    const int32_t start = std::max(index, from);
    const int32_t end = std::min(index + count, to);
    index += count;
    if (start >= end) return;
    if (!runs.empty() && runs.back().End == start && runs.back().Font == font)
      runs.back().End = end;
    else
      runs.push_back(TRun{start, end, font});
  };
  TStreamWalker walker(paragraph->Stream);
  TStreamItem item;
  while (index < to && walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Record) {
      if (item.Code == csFont) font = item.Value;
      if (IsCharRecordCode(item.Code)) take(1);
      continue;
    }
    take(item.Length);
  }
  // Formatting starts after the walk has ended, since it changes the stream the walker reads.
  for (const TRun& run : runs) {
    const int32_t variant = FontInCharset(run.Font, charset);
    if (variant == run.Font) continue;
    TCharFormat values;
    for (int slot = 0; slot < kCharSlotCount; ++slot) values[slot] = kUndefined;
    values[csFont] = variant;
    RecordFontFormat(doc, TDocRange{TDocPos{par, run.Start, 0, 0}, TDocPos{par, run.End, 0, 0}}, values);
  }
}

// The end moves back before paragraph marks and out of paragraphs it only touches.
void TrimRangeEnd(const TDoc& doc, TDocRange& range) {
  // A range ending at character 0 of paragraph 5 moves to the mark of paragraph 4. If that
  // paragraph holds nothing but its mark, the end is at character 0 again and steps back further,
  // until text is reached or the range is empty.
  while (!IsEmptyRange(range)) {
    const TPar* par = doc.ParAt(range.End.Par);
    if (!par) return;
    if (range.End.Char >= par->CharCount() && par->CharCount() > 0) {
      range.End.Char = par->CharCount() - 1;
    } else if (range.End.Char == 0 && range.End.Par > range.Start.Par) {
      --range.End.Par;
      range.End.Char = std::max(0, doc.ParAt(range.End.Par)->CharCount() - 1);
    } else {
      return;
    }
  }
}

}  // namespace

namespace {

// The source and target layouts of a keyboard-layout conversion, the list loaded afresh; false
// (after saying why) when fewer than two layouts are installed or the indexes are none of theirs.
TKeyboardLayoutsDialog* gLayoutsDialog = nullptr;

bool ChooseLayouts(TDoc& doc, int32_t kind, const TLayoutConversion* given, TLayoutPair& pair) {
  if (!KeyboardLayouts) throw std::logic_error("converting between keyboard layouts needs the keyboard-layout manager");
  TKeyboardLayouts& manager = *KeyboardLayouts;
  manager.LoadLayouts();
  const int32_t count = static_cast<int32_t>(manager.Layouts.size());
  if (count < 2) {
    ShowInfoMsg(FormatProgressText("The \"%s\" operation requires at least two keyboard layouts to be installed.",
                                   OperationName(28 + tcKeyboardLayout)));
    return false;
  }
  int32_t source = 0, target = 0;
  if (kind == 2) {
    if (!given) return false;
    source = given->Source;
    target = given->Target;
  } else {
    int32_t base = manager.ActiveIndex;
    if (kind == 1) {
      const int32_t language = GetLanguageAt(doc, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
      if (language != kUndefined) base = manager.IndexOfLang(static_cast<uint32_t>(language) & 0xFFFF);
    }
    source = base;
    // The list wraps at its start: of three layouts, active index 0 gives target 2, and active
    // index 2 gives target 1.
    target = base == 0 ? count - 1 : base - 1;
    if (kind == 1) {
      if (!gLayoutsDialog) throw std::logic_error("choosing the layouts of a conversion needs the keyboard-layout dialog");
      if (!gLayoutsDialog->ChooseKeyboardLayouts(source, target)) return false;
    }
  }
  // Checked last, so that one test covers given indexes, presets and the dialog's answer.
  if (source < 0 || source >= count || target < 0 || target >= count) return false;
  pair.Source = &manager.Layouts[static_cast<size_t>(source)];
  pair.Target = &manager.Layouts[static_cast<size_t>(target)];
  return true;
}

}  // namespace

TKeyboardLayoutsDialog::~TKeyboardLayoutsDialog() = default;
// The pointer is kept without ownership, so the dialog must stay alive while registered.
void RegisterKeyboardLayoutsDialog(TKeyboardLayoutsDialog* dialog) { gLayoutsDialog = dialog; }

void ConvertText(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int32_t value,
                 uint16_t flags, int32_t conversion, const TLayoutConversion* layouts) {
  int32_t charset = conversion == tcFontCharset ? ConversionCharset(value) : 0;
  TLayoutPair pair;
  std::vector<TDocRange> ranges;
  if (range)
    ranges.push_back(*range);
  else
    for (int32_t r = 0; r < fragment.Count(); ++r) ranges.push_back(*fragment.GetRange(r));
  // With nothing to convert, the caret stands in as an empty range and takes the same path as an
  // empty selection.
  if (ranges.empty()) ranges.push_back(TDocRange{doc.Edit.Caret, doc.Edit.Caret});
  const TDocPos caret = doc.Edit.Caret;
  TCompoundFragment selection;
  // Copied before any edit, because the final step needs the selection as it was when the command
  // began.
  selection.Assign(doc.Edit.Selection);
  for (TDocRange current : ranges) {
    if (IsEmptyRange(current) && Options().Edit.FmtWithoutSel) {
      if (conversion == tcSentenceCase) {
        // Looks one character back, so a caret just behind a full stop still finds the sentence it
        // ends.
        GetSentenceRange(doc, TDocPos{caret.Par, std::max(caret.Char - 1, 0), 0, 0}, current);
      } else {
        TDocSpan word;
        GetWordAt(doc, caret, word);
        if (word.Count > 0) {
          current.Start = current.End = word.Pos;
          current.End.Char += word.Count;
          // The word was never selected, so the command ends with a plain caret.
          flags = static_cast<uint16_t>(flags & ~kConvertReselect);
        }
      }
    }
    if (IsEmptyRange(current)) {
      ShowInfoMsg(FormatProgressText(
          "The \"%s\" operation can only be applied to a selection of text.\rMake a selection and try again.",
          OperationName(28 + conversion)));
      continue;
    }
    if (conversion == tcKeyboardLayout && !pair.Source) {
      // Reached at the first range that is not empty, before anything is converted, so cancelling
      // leaves the text as it was.
      if (!ChooseLayouts(doc, value, layouts, pair)) return;
      charset = pair.Target->Charset;
    }
    TrimRangeEnd(doc, current);
    for (int32_t p = current.Start.Par; !IsEmptyRange(current) && p <= current.End.Par; ++p) {
      const TPar* par = doc.ParAt(p);
      if (!par) break;
      const int32_t from = p == current.Start.Par ? current.Start.Char : 0;
      const int32_t to = p == current.End.Par ? current.End.Char : par->CharCount() - 1;
      // The font step leaves character positions alone, and ConvertParagraph reads the stream
      // afresh, so from and to still fit.
      if (conversion == tcFontCharset || conversion == tcKeyboardLayout) ConvertParagraphCharset(doc, p, from, to, charset);
      if (conversion != tcFontCharset) ConvertParagraph(doc, p, from, to, conversion, pair);
    }
    if (conversion == tcKeyboardLayout && !IsEmptyRange(current)) {
      // The text is in the target layout's language, which becomes the active layout.
      TCharFormat values;
      for (int slot = 0; slot < kCharSlotCount; ++slot) values[slot] = kUndefined;
      // The low 16 bits of a keyboard layout handle are its language identifier.
      values[csLanguage] = static_cast<int32_t>(pair.Target->Hkl & 0xFFFF);
      RecordFontFormat(doc, current, values);
      KeyboardLayouts->ActivateLayout(*pair.Target);
    }
  }
  doc.Edit.Caret = caret;
  TPostActions& post = GetPostActions(doc);
  post.Caret = caret;
  if (flags & kConvertReselect)
    post.Selection.Assign(selection);
  else
    post.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
}

void RegisterTextConversionActions() {
  // Fifth must be null or point to a TLayoutConversion, as the cast does not check it.
  RegisterEditAction<TConvertTextArgs>([](TDoc& doc, TConvertTextArgs& a) {
    ConvertText(doc, a.Fragment ? *a.Fragment : doc.Edit.Selection, a.Range, a.Value, a.Flags, a.Conversion,
                static_cast<const TLayoutConversion*>(a.Fifth));
  });
}
