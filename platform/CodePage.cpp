/*
 * Converts text between code-page bytes and UTF-16 and maps charsets to code pages. A page number
 * is first looked up in kPages, and the index found there selects either a table of 256 characters
 * or an ICU converter; the symbol page has no entry and is computed by arithmetic. The tables are
 * built on first use and shared between threads, while converters carry state and are kept per
 * thread. Input without a mapping is replaced and the conversion goes on; encoding also reports it
 * through a flag.
 */
#include "platform/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// ICU's canonical converter names: the aliases "windows-125x" are ambiguous in ICU's alias table
// and would warn on every open.
struct TPageName {
  int CodePage;
  const char* IcuName;
  bool SingleByte;
};

// The position of an entry is the index under which its table or converter is cached; SingleByte
// decides which of the two the page uses.
constexpr TPageName kPages[] = {
    {437, "ibm-437_P100-1995", true},    {850, "ibm-850_P100-1995", true},
    {737, "ibm-737_P100-1997", true},    {775, "ibm-775_P100-1996", true},
    {852, "ibm-852_P100-1995", true},    {857, "ibm-857_P100-1995", true},
    {866, "ibm-866_P100-1995", true},
    {874, "windows-874-2000", true},     {1250, "ibm-5346_P100-1998", true},
    {1251, "ibm-5347_P100-1998", true},  {1252, "ibm-5348_P100-1997", true},
    {1253, "ibm-5349_P100-1998", true},  {1254, "ibm-5350_P100-1998", true},
    {1255, "ibm-9447_P100-2002", true},  {1256, "ibm-9448_X100-2005", true},
    {1257, "ibm-9449_P100-2002", true},  {1258, "ibm-5354_P100-1998", true},
    {10000, "macos-0_2-10.2", true},     {932, "ibm-943_P15A-2003", false},
    {936, "windows-936-2000", false},    {949, "windows-949-2000", false},
    {950, "windows-950-2000", false},    {kCodePageUtf8, "UTF-8", false},
};
constexpr size_t kPageCount = sizeof(kPages) / sizeof(kPages[0]);

int PageIndex(int codePage) {
  for (size_t i = 0; i < kPageCount; ++i)
    if (kPages[i].CodePage == codePage) return static_cast<int>(i);
  return -1;
}

struct UConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using TConverterPtr = std::unique_ptr<UConverter, UConverterCloser>;

TConverterPtr OpenConverter(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  TConverterPtr c(ucnv_open(name, &err));
  if (U_FAILURE(err)) c.reset();
  return c;
}

// ---- single-byte pages: whole tables built once from ICU, so every byte is decided up front ----

// Windows Western European (1252), the page of most documents, is built in: reading them opens
// no converter and loads none of its data. Bytes 80-9F as ICU's table maps them (the five that
// Windows leaves undefined stand for the control characters of the same number); A0-FF are
// Latin-1.
constexpr int kCodePageWestern = 1252;
constexpr char16_t kWestern80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct TSingleByteTable {
  std::array<char16_t, 256> ToWide{};
  // Exact reverse mappings, sorted by character.
  std::vector<std::pair<char16_t, unsigned char>> FromWide;

  // Byte 0 is the smallest second member, so the search for (ch, 0) lands on the entry of ch
  // whatever its byte is. Byte 0 is also a valid result, so callers must test for >= 0; -1 means
  // no exact mapping.
  int Find(char16_t ch) const {
    auto it = std::lower_bound(FromWide.begin(), FromWide.end(), std::make_pair(ch, static_cast<unsigned char>(0)));
    return (it != FromWide.end() && it->first == ch) ? it->second : -1;
  }
};

void BuildSingleByteTable(const TPageName& page, TSingleByteTable& table) {
  const bool builtIn = page.CodePage == kCodePageWestern;
  TConverterPtr conv = builtIn ? nullptr : OpenConverter(page.IcuName);
  UErrorCode err = U_ZERO_ERROR;
  // With the stop callback an undefined byte gives an error instead of a substitute, so it stays
  // U+FFFD in the table.
  if (conv) ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  for (int b = 0; b < 256; ++b) {
    char16_t out = kReplacement;
    // The IBM DOS tables swap 1A, 1C and 7F for their own purposes; Windows keeps control
    // characters and ASCII as they are in every page.
    if (b < 0x80 && page.CodePage != kCodePageMacRoman) {
      out = static_cast<char16_t>(b);
    } else if (builtIn) {
      out = b < 0xA0 ? kWestern80To9F[b - 0x80] : static_cast<char16_t>(b);
    } else if (conv) {
      const char byte = static_cast<char>(b);
      UChar u[4];
      // ICU functions do nothing when err already holds a failure, so it is cleared for each byte;
      // otherwise the first undefined byte would leave the later ones undefined too.
      err = U_ZERO_ERROR;
      ucnv_reset(conv.get());
      const int32_t n = ucnv_toUChars(conv.get(), u, 4, &byte, 1, &err);
      if (U_SUCCESS(err) && n == 1) out = u[0];
    }
    table.ToWide[b] = out;
  }
  // U+FFFD is left out of the reverse table, so encoding that character gives the default
  // character and not some undefined byte.
  for (int b = 0; b < 256; ++b)
    if (table.ToWide[b] != kReplacement) table.FromWide.emplace_back(table.ToWide[b], static_cast<unsigned char>(b));
  // Sorted by character, then byte: should a page list a character twice, its lower byte wins.
  std::sort(table.FromWide.begin(), table.FromWide.end());
  table.FromWide.erase(std::unique(table.FromWide.begin(), table.FromWide.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       table.FromWide.end());
}

const TSingleByteTable* SingleByteTable(int index) {
  static std::array<std::once_flag, kPageCount> once;
  static std::array<TSingleByteTable, kPageCount> tables;
  // Threads that arrive during the first build wait here until the table is complete; afterwards
  // it is only read and needs no lock.
  std::call_once(once[index], [index] { BuildSingleByteTable(kPages[index], tables[index]); });
  return &tables[index];
}

// The symbol page: symbol fonts place their glyphs at U+F020-U+F0FF.
char16_t SymbolToWide(unsigned char b) { return b < 0x20 ? b : static_cast<char16_t>(0xF000 + b); }
// Takes characters below U+0100 as their own byte besides the range that SymbolToWide produces:
// U+0041 and U+F041 both give byte 41 (hexadecimal), which decodes to U+F041.
int SymbolFromWide(char16_t ch) {
  if (ch < 0x100) return ch;
  if (ch >= 0xF020 && ch <= 0xF0FF) return ch - 0xF000;
  return -1;
}

// ---- multi-byte pages: ICU converters, one per page and thread ----

UConverter* MultiByteConverter(int index) {
  thread_local std::array<TConverterPtr, kPageCount> converters;
  if (!converters[index]) converters[index] = OpenConverter(kPages[index].IcuName);
  UConverter* c = converters[index].get();
  if (c) ucnv_reset(c);
  return c;
}

// ICU calls this for a sequence it cannot decode. Clearing err lets it go on, so a bad sequence
// costs one U+FFFD and the text after it is still converted.
void ToWideCallback(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                    UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  *err = U_ZERO_ERROR;
  const UChar replacement = kReplacement;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

struct TFromWideContext {
  char DefaultChar;
  bool UsedDefault;
};

void FromWideCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                      UChar32, UConverterCallbackReason reason, UErrorCode* err) {
  // The converter keeps the context pointer after WideToCodePage has returned, and a later
  // ucnv_reset calls back with it. This test must therefore stay before any use of ctx, which no
  // longer exists by then.
  if (reason > UCNV_IRREGULAR) return;
  auto* ctx = static_cast<TFromWideContext*>(const_cast<void*>(context));
  ctx->UsedDefault = true;
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, &ctx->DefaultChar, 1, 0, err);
}

std::u16string MultiByteToWide(UConverter* conv, std::string_view bytes) {
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setToUCallBack(conv, ToWideCallback, nullptr, nullptr, nullptr, &err);
  // Room for one UTF-16 unit per byte and the terminating zero. Should that fall short, ICU still
  // reports the full length in n, and the second pass gets exactly that much.
  std::u16string out(bytes.size() + 1, u'\0');
  err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(n) + 1, u'\0');
    err = U_ZERO_ERROR;
    ucnv_reset(conv);
    n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &err);
  }
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string WideToMultiByte(UConverter* conv, std::u16string_view text, TFromWideContext& ctx) {
  UErrorCode err = U_ZERO_ERROR;
  // ICU's one-way fallback mappings are switched off, since only exact mappings may count as
  // converted.
  ucnv_setFallback(conv, false);
  ucnv_setFromUCallBack(conv, FromWideCallback, &ctx, nullptr, nullptr, &err);
  // Three bytes per unit cover UTF-8: U+20AC takes 3 bytes for one unit, a surrogate pair 4 bytes
  // for two. The extra byte is for the terminating zero.
  std::string out(text.size() * 3 + 1, '\0');
  err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                              static_cast<int32_t>(text.size()), &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(n) + 1, '\0');
    err = U_ZERO_ERROR;
    // The second pass reads the text from its start, so the flag is cleared and the callback sets
    // it again where needed.
    ctx.UsedDefault = false;
    ucnv_reset(conv);
    n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                        static_cast<int32_t>(text.size()), &err);
  }
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

bool IsValidCodePage(int codePage) {
  if (codePage == kCodePageSymbol) return true;
  const int index = PageIndex(codePage);
  if (index < 0) return false;
  if (kPages[index].SingleByte) return true;
  // A multi-byte page is valid only if ICU can open its converter; the first check on a thread
  // opens it and keeps it for later conversions.
  return MultiByteConverter(index) != nullptr;
}

bool IsMultiByteCodePage(int codePage) {
  const int index = PageIndex(codePage);
  return index >= 0 && !kPages[index].SingleByte;
}

bool IsDbcsLeadByte(int codePage, unsigned char byte) {
  switch (codePage) {
    // The gap from A0 to DF holds single-byte characters such as half-width katakana, so those
    // bytes must not claim the byte after them.
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

std::u16string CodePageToWide(int codePage, std::string_view bytes) {
  std::u16string out;
  if (codePage == kCodePageSymbol) {
    out.reserve(bytes.size());
    for (char b : bytes) out.push_back(SymbolToWide(static_cast<unsigned char>(b)));
    return out;
  }
  const int index = PageIndex(codePage);
  if (index < 0) return out;
  if (kPages[index].SingleByte) {
    const TSingleByteTable* table = SingleByteTable(index);
    out.reserve(bytes.size());
    for (char b : bytes) out.push_back(table->ToWide[static_cast<unsigned char>(b)]);
    return out;
  }
  if (bytes.empty()) return out;
  UConverter* conv = MultiByteConverter(index);
  return conv ? MultiByteToWide(conv, bytes) : out;
}

std::string WideToCodePage(int codePage, std::u16string_view text, char defaultChar, bool* usedDefault) {
  if (usedDefault) *usedDefault = false;
  std::string out;
  const int index = PageIndex(codePage);
  if (codePage != kCodePageSymbol && index < 0) return out;
  // The symbol test must stand first: that page has index -1, which must not reach kPages.
  if (codePage == kCodePageSymbol || kPages[index].SingleByte) {
    const TSingleByteTable* table = codePage == kCodePageSymbol ? nullptr : SingleByteTable(index);
    bool defaulted = false;
    out.reserve(text.size());
    // In page 1252 the units U+0041 U+20AC U+0416 give the bytes 41 and 80 and then the default
    // character, and the flag is set.
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t ch = text[i];
      const int b = IsSurrogate(ch) ? -1 : (table ? table->Find(ch) : SymbolFromWide(ch));
      if (b >= 0) {
        out.push_back(static_cast<char>(b));
        continue;
      }
      defaulted = true;
      out.push_back(defaultChar);
      // A surrogate pair is one character and gets one default.
      if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        ++i;
    }
    if (usedDefault) *usedDefault = defaulted;
    return out;
  }
  if (text.empty()) return out;
  UConverter* conv = MultiByteConverter(index);
  if (!conv) return out;
  TFromWideContext ctx{defaultChar, false};
  out = WideToMultiByte(conv, text, ctx);
  if (usedDefault) *usedDefault = ctx.UsedDefault;
  return out;
}

bool CodePageHasChar(int codePage, char16_t ch) {
  if (IsSurrogate(ch)) return false;
  if (codePage == kCodePageSymbol) return SymbolFromWide(ch) >= 0;
  const int index = PageIndex(codePage);
  if (index < 0) return false;
  if (kPages[index].SingleByte) return SingleByteTable(index)->Find(ch) >= 0;
  // Only the flag is looked at, not the byte produced: a "?" in the output could be the character
  // itself or the default.
  bool usedDefault = false;
  WideToCodePage(codePage, std::u16string_view(&ch, 1), '?', &usedDefault);
  return !usedDefault;
}

namespace {

struct TCharsetPage {
  int Charset;
  int CodePage;
};

// The GDI charsets with a code page of their own.
constexpr TCharsetPage kCharsetPages[] = {
    {0, 1252},   {2, kCodePageSymbol}, {77, kCodePageMacRoman}, {128, 932}, {129, 949},
    {130, 1361}, {134, 936},           {136, 950},              {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255},          {178, 1256},             {186, 1257}, {204, 1251},
    {222, 874},  {238, 1250},
};

}  // namespace

// A page found here need not be one that can be converted: charset 130 gives 1361, which has no
// entry in kPages, so IsValidCodePage has to decide.
int CharsetCodePage(int charset) {
  for (const TCharsetPage& e : kCharsetPages)
    if (e.Charset == charset) return e.CodePage;
  return 0;
}

// Each code page stands once in the table, so this reverses CharsetCodePage exactly; a second
// charset for a page would make the order of entries matter.
int CodePageCharset(int codePage) {
  for (const TCharsetPage& e : kCharsetPages)
    if (e.CodePage == codePage) return e.Charset;
  return -1;
}
