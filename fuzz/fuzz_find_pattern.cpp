// Feeds arbitrary bytes to the find and replace pattern compiler and runs every pattern it
// accepts through the matcher over a small document built from the rest of the input: the
// compiler must refuse cleanly, and the matcher must neither crash nor run away (libFuzzer's
// -timeout).
//
// Input: one byte of options (wildcards, exact match, backward, whole words, a bold format
// pattern), the find pattern up to a zero byte, the replacement up to the next zero byte, then
// the document's text (a line feed ends a paragraph; bytes 1 to 31 stand for special
// characters).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogs/find/FindMatcher.h"
#include "dialogs/find/Token.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "services/DocumentServices.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  static TDocumentServices services;
  return 0;
}

namespace {

// A pattern byte: printable bytes as Latin-1, a few others as the characters find treats apart.
char16_t PatternChar(uint8_t b) {
  switch (b) {
    case 0x80: return u'\u2013';
    case 0x81: return u'\u2014';
    case 0x82: return u'\u00a0';
    case 0x83: return u'\u201c';
    case 0x84: return 0xD800;
    default: return b;
  }
}

const uint8_t kSpecials[] = {ccLineBreak, ccTab,     ccNonBreakingSpace, ccNonBreakingHyphen, ccEmDash,
                             ccEnDash,    ccOptionalHyphen, ccEnSpace, ccEmSpace,          ccColumnBreak};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2048) return 0;
  const uint8_t options = data[0];
  size_t i = 1;
  WideString find, replace;
  for (; i < size && data[i] != 0; ++i) find += PatternChar(data[i]);
  ++i;
  for (; i < size && data[i] != 0; ++i) replace += PatternChar(data[i]);
  ++i;
  if (find.size() > 200 || replace.size() > 200) return 0;

  TFindPatterns patterns;
  const bool wild = options & 1;
  if (!patterns.CompileFind(find, wild, (options & 8) != 0)) return 0;
  patterns.CompileReplace(replace, wild);

  TDoc doc(true);
  doc.InitNew();
  TPar* par = doc.ParAt(0);
  par->AssignStream(nullptr, 0);
  int paragraphs = 1;
  for (; i < size; ++i) {
    const uint8_t b = data[i];
    if (b == '\n' && paragraphs < 20) {
      par->AppendRecord(rcSpecialChar, ccParMark);
      par = doc.AppendPar(stMain, par->Format);
      ++paragraphs;
    } else if (b >= 32) {
      par->AppendText(std::string(1, static_cast<char>(b)));
    } else if (b < 16) {
      par->AppendRecord(rcSpecialChar, kSpecials[b % sizeof(kSpecials)]);
    } else if (b < 24) {
      par->AppendRecord(csBold, b & 1);
    } else {
      par->AppendRecord(rcWideChar, 0x3B1 + b);
    }
  }
  par->AppendRecord(rcSpecialChar, ccParMark);

  TFindFormat bold;
  bold.Char[csBold] = 1;
  TFindSearch search;
  search.Exact = (options & 2) != 0;
  search.Backward = (options & 4) != 0;
  search.Format = (options & 16) ? &bold : nullptr;
  TPatternMatcher matcher(doc, patterns, search, nullptr);
  TDocPos from{};
  if (search.Backward) {
    const int32_t last = doc.ParCount() - 1;
    from = TDocPos{last, doc.ParAt(last)->CharCount() - 1, 0, 0};
  }
  const TDocPos origin = from;
  // Every occurrence, as Find Next would go through them.
  for (int found = 0; found < 64; ++found) {
    TFindResult result;
    if (!matcher.FindOccurrence(from, origin, result)) break;
    if (!search.Backward) {
      from = result.End;
    } else {
      from = result.Start;
      if (--from.Char < 0) {
        if (--from.Par < 0) break;
        from.Char = doc.ParAt(from.Par)->CharCount() - 1;
      }
    }
  }
  return 0;
}
