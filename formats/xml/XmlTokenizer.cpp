/*
 * Splits UTF-8 XML, fed in pieces, into calls on a sink and checks its form on the way. Feed joins
 * a piece to the bytes left over, Run takes one token after another, and each token method returns
 * the place after its token, or nullptr when the bytes end inside it. Such a token is read again
 * from its start with more bytes, so tags and comments are reported only when whole, while text
 * goes out in runs. Views given to the sink last only for the call. Input left to another parser
 * ends in HandOver, with the bytes fed so far in FProlog.
 */
#include "formats/xml/XmlTokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/xml/XmlNameChars.h"

namespace {

constexpr uint8_t kNameStart = 1;
constexpr uint8_t kNameChar = 2;
constexpr uint8_t kPlainText = 4;   // character data that needs no second look
constexpr uint8_t kPlainValue = 8;  // the same in an attribute value, whichever its quotes

// Bytes from 0x80 up and control characters other than tab and newline keep class 0, which sends
// them to the slower checks in the callers.
constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0x20; c < 0x80; ++c) {
    classes[c] |= kPlainText | kPlainValue;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    if (letter) classes[c] |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') classes[c] |= kNameChar;
  }
  classes['<'] &= ~(kPlainText | kPlainValue);
  classes['&'] &= ~(kPlainText | kPlainValue);
  classes[']'] &= ~kPlainText;
  // The table cannot know which quote opened the value, so neither is plain; SkipPlainValue lets
  // the other kind through itself.
  classes['"'] &= ~kPlainValue;
  classes['\''] &= ~kPlainValue;
  classes['\t'] |= kPlainText;
  classes['\n'] |= kPlainText;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

inline uint8_t ClassOf(char c) { return kClasses[static_cast<uint8_t>(c)]; }
inline bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The first byte of character data from p that needs a look of its own: markup, a reference, a
// bracket (of "]]>"), a control character or the first byte of a character that is not ASCII.
inline const char* SkipPlainText(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lessThan = _mm_set1_epi8('<');
  const __m128i ampersand = _mm_set1_epi8('&');
  const __m128i bracket = _mm_set1_epi8(']');
  const __m128i blank = _mm_set1_epi8(' ');
  // Only whole blocks of 16 are loaded, so nothing past end is read. The loop below takes the last
  // bytes and stops at the same ones, tab and newline included.
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // As signed bytes, everything from 0x80 up is below the blank too.
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lessThan), _mm_cmpeq_epi8(bytes, ampersand)),
                                         _mm_or_si128(_mm_cmpeq_epi8(bytes, bracket), _mm_cmplt_epi8(bytes, blank)));
    const int mask = _mm_movemask_epi8(special);
    // Bit i of the mask is byte i, so the lowest set bit is the first special byte: with "abc<" at
    // the front it is bit 3, and the result is p + 3.
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && (ClassOf(*p) & kPlainText) != 0 && *p != '\t' && *p != '\n') ++p;
  return p;
}

// The same for an attribute value between quotes of that kind.
inline const char* SkipPlainValue(const char* p, const char* end, char quote) {
#if defined(__SSE2__)
  const __m128i lessThan = _mm_set1_epi8('<');
  const __m128i ampersand = _mm_set1_epi8('&');
  // Of the two quotes only the one that ends the value is special. Tabs and line breaks, being
  // below the blank, stop the scan because the caller turns them into blanks.
  const __m128i closing = _mm_set1_epi8(quote);
  const __m128i blank = _mm_set1_epi8(' ');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lessThan), _mm_cmpeq_epi8(bytes, ampersand)),
                                         _mm_or_si128(_mm_cmpeq_epi8(bytes, closing), _mm_cmplt_epi8(bytes, blank)));
    const int mask = _mm_movemask_epi8(special);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && ((ClassOf(*p) & kPlainValue) != 0 || (*p != quote && (*p == '"' || *p == '\'')))) ++p;
  return p;
}

// One UTF-8 character at p that is not ASCII: its length, 0 when the bytes end inside it, -1
// when it is no character XML allows (a malformed or overlong sequence, a surrogate, U+FFFE,
// U+FFFF, or beyond U+10FFFF).
int DecodeWide(const char* p, const char* end, uint32_t& code) {
  const auto lead = static_cast<uint8_t>(*p);
  int length = 0;
  if (lead < 0xC2) return -1;  // a continuation byte, or the lead of an overlong pair
  if (lead < 0xE0) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead < 0xF0) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead < 0xF5) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return -1;
  }
  const int available = static_cast<int>(std::min<ptrdiff_t>(end - p, length));
  for (int i = 1; i < available; ++i) {
    const auto next = static_cast<uint8_t>(p[i]);
    if ((next & 0xC0) != 0x80) return -1;
    // E2 82 AC starts with 0x2, becomes 0x2 << 6 | 0x02 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
    code = code << 6 | (next & 0x3Fu);
  }
  if (available < length) {
    // Judge what is there already, so a fault is not put off: the second byte bounds the rest.
    if (available >= 2) {
      // These second bytes settle it already: after E0, below A0 gives a code under 0x800; after
      // ED, from A0 up a surrogate; after F0, below 90 a code under 0x10000; after F4, from 90 up
      // one beyond 0x10FFFF.
      const auto second = static_cast<uint8_t>(p[1]);
      if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
          (lead == 0xF4 && second >= 0x90))
        return -1;
    }
    return 0;
  }
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) || code >= 0xFFFE)) return -1;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return -1;
  return length;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A character a reference may stand for.
bool IsXmlChar(uint32_t code) {
  if (code < 0x20) return code == 0x9 || code == 0xA || code == 0xD;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// Text with every CR LF and every lone CR as LF.
std::string_view NormalisedLines(std::string_view text, std::string& scratch) {
  // Without a CR the input itself is returned and nothing is copied; otherwise the result lives in
  // scratch until that is next used. "a\r\nb\rc" comes out as "a\nb\nc".
  if (text.find('\r') == std::string_view::npos) return text;
  scratch.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      scratch += text[i];
      continue;
    }
    scratch += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return scratch;
}

}  // namespace

TXmlTokenizer::TXmlTokenizer(TXmlTokenSink& sink) : FSink(sink) {}

// Run looks at the state after each token, so a call from inside one of the sink's methods takes
// effect before the next token is read. A fault or finish already reached stays.
void TXmlTokenizer::Stop() {
  if (FState == TXmlTokenState::Going) FState = TXmlTokenState::Stopped;
}

// The first fault stays: a later one, or one after Stop, changes nothing. The result is always
// false; callers that need a pointer add it after a comma.
bool TXmlTokenizer::Fail(const char* at, const char* what) {
  if (FState == TXmlTokenState::Going) {
    FState = TXmlTokenState::Fault;
    FError = what;
    SetTokenStart(at);
  }
  return false;
}

TXmlTokenState TXmlTokenizer::Feed(std::string_view piece, bool last) {
  if (FState != TXmlTokenState::Going) return FState;
  FPiece = piece;
  std::string_view data = piece;
  if (!FPending.empty()) {
    FPending.append(piece);
    data = FPending;
    // Reading a cut token anew for each small piece would cost quadratic time, so the next try
    // waits until the bytes have doubled: with 1000 left over, nothing is read before 2000 are
    // there or last is set.
    if (!last && FPending.size() < FWaitFor) {
      if (!FRootSeen) FProlog.append(piece);
      return FState;
    }
  }
  FBase = data.data();
  const size_t used = Run(data.data(), data.data() + data.size(), last);
  // The method that set HandOver has put the piece into FProlog already; going on would add it
  // twice.
  if (FState == TXmlTokenState::HandOver) return FState;
  if (!FRootSeen) {
    FProlog.append(piece);
  } else if (!FProlog.empty()) {
    // Once the root's start tag is read no hand-over can follow, so the kept input is let go.
    FProlog.clear();
    FProlog.shrink_to_fit();
  }
  FBaseOffset += used;
  if (FState == TXmlTokenState::Going) {
    const std::string_view rest = data.substr(used);
    FWaitFor = 2 * rest.size();
    // The unread tail must outlive the caller's piece, so it is copied, unless it already lies in
    // FPending, where dropping the front is enough.
    if (data.data() == FPending.data())
      FPending.erase(0, used);
    else
      FPending.assign(rest);
  }
  return FState;
}

size_t TXmlTokenizer::Run(const char* begin, const char* end, bool last) {
  const char* p = begin;
  // Until Begin has passed the start no byte is used up, so each retry shows it the input from the
  // first byte again.
  if (!FBegun) {
    SetTokenStart(p);
    const char* next = Begin(p, end, last);
    if (!Going()) return 0;
    if (next == nullptr) {
      if (last) Fail(p, "no element found");
      return 0;
    }
    p = next;
  }
  while (p < end) {
    SetTokenStart(p);
    const char* next = nullptr;
    if (*p != '<') {
      next = FOpenStarts.empty() ? OutsideText(p, end) : Text(p, end, last);
    } else if (end - p >= 2) {
      switch (p[1]) {
        case '/': next = EndTag(p, end); break;
        case '!': next = Markup(p, end); break;
        case '?': next = Instruction(p, end); break;
        default: next = StartTag(p, end); break;
      }
    }
    // The state is looked at before next, because a token method may return either nullptr or p at
    // a fault.
    if (!Going()) return static_cast<size_t>(p - begin);
    // Text returns p itself when it cannot get past its first byte, such as a '&' whose reference
    // is cut.
    if (next == nullptr || next == p) {
      // The bytes end inside a token.
      if (last) Fail(p, "unclosed token");
      return static_cast<size_t>(p - begin);
    }
    p = next;
  }
  if (last) {
    SetTokenStart(p);
    if (!FOpenStarts.empty())
      Fail(p, "an element is not closed");
    else if (!FRootSeen)
      Fail(p, "no element found");
    else
      FState = TXmlTokenState::Finished;
  }
  return static_cast<size_t>(p - begin);
}

// The byte-order mark and the declaration. A part in another encoding goes to a full parser, and
// so does a declaration in any form but the usual one: that parser judges it.
TXmlTokenizer::TStep TXmlTokenizer::Begin(const char* p, const char* end, bool last) {
  const auto available = static_cast<size_t>(end - p);
  if (available == 0) return nullptr;
  const auto first = static_cast<uint8_t>(p[0]);
  // FE or FF starts a UTF-16 byte-order mark, and a zero among the first two bytes shows ASCII
  // written in wider units: '<' in little-endian UTF-16 is 3C 00.
  if (first == 0xFE || first == 0xFF || first == 0) {
    FState = TXmlTokenState::HandOver;
    FProlog.append(FPiece);
    return p;
  }
  if (available < 2 && !last) return nullptr;
  if (available >= 2 && p[1] == 0) {
    FState = TXmlTokenState::HandOver;
    FProlog.append(FPiece);
    return p;
  }
  const char* q = p;
  if (first == 0xEF) {
    // On the last piece a cut mark is passed on as it is, and OutsideText refuses it.
    if (available < 3) return last ? p : nullptr;
    if (static_cast<uint8_t>(p[1]) == 0xBB && static_cast<uint8_t>(p[2]) == 0xBF) q += 3;
  }
  constexpr std::string_view kXml = "<?xml";
  const auto rest = static_cast<size_t>(end - q);
  if (rest <= kXml.size()) {
    // Waits while the bytes could still become "<?xml": "<?x" waits, "<a" goes on. Even all five
    // wait, since the sixth tells a declaration from "<?xml-stylesheet".
    if (!last && std::string_view(q, rest) == kXml.substr(0, rest)) return nullptr;
  } else if (std::string_view(q, kXml.size()) == kXml && (IsSpace(q[5]) || q[5] == '?')) {
    q = Declaration(q, end, last);
    if (q == nullptr || !Going()) return q;
  }
  FBegun = true;
  return q;
}

TXmlTokenizer::TStep TXmlTokenizer::Declaration(const char* p, const char* end, bool last) {
  const char* close = nullptr;
  for (const char* q = p + 5; q + 1 < end; ++q) {
    if (q[0] == '?' && q[1] == '>') {
      close = q;
      break;
    }
  }
  const auto handOver = [&] {
    FState = TXmlTokenState::HandOver;
    FProlog.append(FPiece);
    return p;
  };
  if (close == nullptr) return last ? handOver() : nullptr;
  const std::string_view text(p + 5, static_cast<size_t>(close - p - 5));
  size_t at = 0;
  const auto spaces = [&] {
    const size_t from = at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at > from;
  };
  // Reads white space, the name, '=' and a quoted value. On a miss, at goes back to where it was,
  // so the next name can be tried there: with no encoding given, the blank before standalone is
  // unread again.
  const auto pseudo = [&](std::string_view name, std::string_view& value) {
    const size_t from = at;
    if (spaces() && text.substr(at, name.size()) == name) {
      at += name.size();
      spaces();
      if (at < text.size() && text[at] == '=') {
        ++at;
        spaces();
        if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
          const size_t closing = text.find(text[at], at + 1);
          if (closing != std::string_view::npos) {
            value = text.substr(at + 1, closing - at - 1);
            at = closing + 1;
            return true;
          }
        }
      }
    }
    at = from;
    return false;
  };
  std::string_view version;
  std::string_view encoding;
  std::string_view standalone;
  if (!pseudo("version", version) || version != "1.0") return handOver();
  if (pseudo("encoding", encoding)) {
    // Or-ing with 0x20 makes a capital small, so "UTF-8" and "utf-8" both pass. A declaration that
    // names no encoding passes too.
    const bool utf8 = encoding.size() == 5 && (encoding[0] | 0x20) == 'u' && (encoding[1] | 0x20) == 't' &&
                      (encoding[2] | 0x20) == 'f' && encoding[3] == '-' && encoding[4] == '8';
    if (!utf8) return handOver();
  }
  if (pseudo("standalone", standalone) && standalone != "yes" && standalone != "no") return handOver();
  spaces();
  if (at != text.size()) return handOver();
  return close + 2;
}

// White space before or after the root; anything else there is a fault.
TXmlTokenizer::TStep TXmlTokenizer::OutsideText(const char* p, const char* end) {
  const char* q = p;
  while (q < end && IsSpace(*q)) ++q;
  if (q < end && *q != '<') {
    Fail(q, FRootClosed ? "junk after document element" : "text before the root element");
    return p;
  }
  return q;
}

// Walks to the next '<' and reports in runs: plain bytes and wide characters stay in the current
// run, while a reference or a CR ends it and is reported as its replacement. One stretch of text
// may thus reach the sink in several calls.
TXmlTokenizer::TStep TXmlTokenizer::Text(const char* p, const char* end, bool last) {
  const char* start = p;
  const char* run = p;  // the plain bytes not yet reported begin here
  const auto flush = [&](const char* to) {
    if (to > run) FSink.Text(std::string_view(run, static_cast<size_t>(to - run)));
    run = to;
    return Going();
  };
  for (;;) {
    p = SkipPlainText(p, end);
    if (p == end) break;
    const char c = *p;
    if (c == '<') break;
    if (c == '\t' || c == '\n') {
      ++p;
      continue;
    }
    if (c == ']') {
      // With three bytes in sight "]]>" can be told at once. One bracket is passed at a time, so
      // that in "]]]>" the second try finds the terminator.
      if (end - p >= 3 || last) {
        if (end - p >= 3 && p[1] == ']' && p[2] == '>') {
          flush(p);
          Fail(p, "']]>' in character data");
          return start;
        }
        ++p;
        continue;
      }
      // Two bytes are enough when the second is no bracket; a final "]" or "]]" is left unread
      // until the next piece shows whether '>' follows.
      if (end - p == 2 && p[1] != ']') {
        ++p;
        continue;
      }
      break;  // more bytes tell
    }
    if (static_cast<uint8_t>(c) >= 0x80) {
      uint32_t code = 0;
      const int length = DecodeWide(p, end, code);
      if (length > 0) {
        p += length;
        continue;
      }
      if (length == 0) break;
      flush(p);
      Fail(p, "not a character of XML");
      return start;
    }
    if (!flush(p)) return p;
    if (c == '&') {
      FScratch.clear();
      const char* next = Reference(p, end, FScratch);
      if (!Going() || next == nullptr) return p;
      FSink.Text(FScratch);
      // Reading goes on after the ';', so the '<' that "&lt;" stands for is text and does not open
      // a tag.
      p = run = next;
      if (!Going()) return p;
      continue;
    }
    if (c == '\r') {
      // A CR as the last byte waits, since a LF at the start of the next piece belongs to it;
      // otherwise the pair would give two newlines.
      if (p + 1 == end && !last) return p;
      FSink.Text("\n");
      p += p + 1 < end && p[1] == '\n' ? 2 : 1;
      run = p;
      if (!Going()) return p;
      continue;
    }
    Fail(p, "not a character of XML");
    return start;
  }
  flush(p);
  return p;
}

// Appends the character to out, which may hold text already, as FValues does for an attribute
// value. "&#x41;" gives 4 * 16 + 1 = 65, 'A'.
TXmlTokenizer::TStep TXmlTokenizer::Reference(const char* p, const char* end, std::string& out) {
  const char* q = p + 1;
  if (q == end) return nullptr;
  if (*q == '#') {
    ++q;
    if (q == end) return nullptr;
    const bool hex = *q == 'x';
    if (hex) ++q;
    uint32_t code = 0;
    const char* digits = q;
    for (; q < end && *q != ';'; ++q) {
      const char c = *q;
      uint32_t digit = 0;
      if (c >= '0' && c <= '9')
        digit = static_cast<uint32_t>(c - '0');
      else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        digit = static_cast<uint32_t>((c | 0x20) - 'a' + 10);
      else
        return Fail(q, "not a character reference"), p;
      code = code * (hex ? 16 : 10) + digit;
      // Checked at every digit, so code is at most 0x10FFFF before the next multiplication and
      // cannot overflow 32 bits, however many digits come.
      if (code > 0x10FFFF) return Fail(p, "a reference to no character"), p;
    }
    if (q == end) return nullptr;
    if (q == digits) return Fail(p, "not a character reference"), p;
    if (!IsXmlChar(code)) return Fail(p, "a reference to no character"), p;
    AppendUtf8(out, code);
    return q + 1;
  }
  const char* name = q;
  const char* nameEnd = Name(q, end);
  if (!Going()) return p;
  if (nameEnd == nullptr) return nullptr;
  if (*nameEnd != ';') return Fail(nameEnd, "not a reference"), p;
  const std::string_view entity(name, static_cast<size_t>(nameEnd - name));
  // Only the five predefined names: others would need a document type declaration, and a document
  // with one has gone to HandOver.
  if (entity == "amp")
    out += '&';
  else if (entity == "lt")
    out += '<';
  else if (entity == "gt")
    out += '>';
  else if (entity == "quot")
    out += '"';
  else if (entity == "apos")
    out += '\'';
  else
    return Fail(p, "undefined entity"), p;
  return nameEnd + 1;
}

// Returns the first byte after the name. A name that reaches the end of the bytes gives nullptr,
// as more of it may follow, so the byte at any other result can be read. At a fault the result may
// be p, hence callers look at Going() first.
const char* TXmlTokenizer::Name(const char* p, const char* end) {
  const char* q = p;
  if (q == end) return nullptr;
  if (static_cast<uint8_t>(*q) < 0x80) {
    if ((ClassOf(*q) & kNameStart) == 0) return Fail(q, "not a name"), p;
    ++q;
  } else {
    uint32_t code = 0;
    const int length = DecodeWide(q, end, code);
    if (length == 0) return nullptr;
    if (length < 0 || !IsXmlNameStartChar(code)) return Fail(q, "not a name"), p;
    q += length;
  }
  while (q < end) {
    if (static_cast<uint8_t>(*q) < 0x80) {
      if ((ClassOf(*q) & kNameChar) == 0) return q;
      ++q;
      continue;
    }
    uint32_t code = 0;
    const int length = DecodeWide(q, end, code);
    if (length == 0) return nullptr;
    if (length < 0) return Fail(q, "not a character of XML"), p;
    if (!IsXmlNameChar(code)) return q;
    q += length;
  }
  return nullptr;
}

// Nothing is reported until the '>' is found and the attributes are checked, so a cut tag can
// simply be read again; the lists are cleared below for that new start.
TXmlTokenizer::TStep TXmlTokenizer::StartTag(const char* p, const char* end) {
  const char* q = Name(p + 1, end);
  if (!Going() || q == nullptr) return nullptr;
  if (FRootClosed) return Fail(p, "junk after document element"), p;
  const std::string_view name(p + 1, static_cast<size_t>(q - p - 1));
  FAttrs.clear();
  FRewritten.clear();
  FValues.clear();
  bool empty = false;
  for (;;) {
    // Shows later whether white space was passed. It must come before an attribute but not before
    // '>' or "/>", so those are tested first; in b="1"c="2" the c is refused.
    const char* before = q;
    while (q < end && IsSpace(*q)) ++q;
    if (q == end) return nullptr;
    if (*q == '>') {
      ++q;
      break;
    }
    if (*q == '/') {
      if (q + 1 == end) return nullptr;
      if (q[1] != '>') return Fail(q, "not well-formed"), p;
      q += 2;
      empty = true;
      break;
    }
    if (q == before) return Fail(q, "no space before an attribute"), p;
    const char* attrName = q;
    q = Name(q, end);
    if (!Going() || q == nullptr) return nullptr;
    const std::string_view attr(attrName, static_cast<size_t>(q - attrName));
    while (q < end && IsSpace(*q)) ++q;
    if (q == end) return nullptr;
    if (*q != '=') return Fail(q, "not well-formed"), p;
    ++q;
    while (q < end && IsSpace(*q)) ++q;
    if (q == end) return nullptr;
    const char quote = *q;
    if (quote != '"' && quote != '\'') return Fail(q, "not well-formed"), p;
    ++q;
    const char* value = q;
    const char* run = q;
    bool rewritten = false;
    const size_t valueStart = FValues.size();
    // A value is used in place in the input until something in it must change; then the unchanged
    // bytes from run on and the replacements gather in FValues. For "x&amp;y" these are "x", "&"
    // and "y".
    const auto keep = [&](const char* to) {
      FValues.append(run, static_cast<size_t>(to - run));
      rewritten = true;
    };
    for (;;) {
      q = SkipPlainValue(q, end, quote);
      if (q == end) return nullptr;
      const char c = *q;
      if (c == quote) break;
      if (static_cast<uint8_t>(c) >= 0x80) {
        uint32_t code = 0;
        const int length = DecodeWide(q, end, code);
        if (length == 0) return nullptr;
        if (length < 0) return Fail(q, "not a character of XML"), p;
        q += length;
        continue;
      }
      if (c == '<') return Fail(q, "'<' in an attribute value"), p;
      if (c == '&') {
        keep(q);
        const char* next = Reference(q, end, FValues);
        if (!Going() || next == nullptr) return nullptr;
        q = run = next;
        continue;
      }
      // Literal tabs and line breaks become blanks, a CR LF pair just one; a newline written as a
      // reference was appended above and stays. A CR at the end waits for the byte after it.
      if (c == '\t' || c == '\n' || c == '\r') {
        if (c == '\r' && q + 1 == end) return nullptr;
        keep(q);
        FValues += ' ';
        q += c == '\r' && q[1] == '\n' ? 2 : 1;
        run = q;
        continue;
      }
      return Fail(q, "not a character of XML"), p;
    }
    if (rewritten) {
      keep(q);
      // Kept as offsets, since FValues may move while later attributes are read; the views are set
      // once the tag is complete.
      FRewritten.push_back(TRewritten{FAttrs.size(), valueStart, FValues.size() - valueStart});
    }
    FAttrs.push_back(TXmlTokenAttr{attr, std::string_view(value, static_cast<size_t>(q - value))});
    ++q;  // the closing quote
  }
  // No attribute twice.
  if (FAttrs.size() > 1) {
    bool twice = false;
    // Up to 16 names take at most 120 comparisons; for more, sorting brings equal names side by
    // side.
    if (FAttrs.size() <= 16) {
      for (size_t i = 1; i < FAttrs.size() && !twice; ++i)
        for (size_t j = 0; j < i && !twice; ++j) twice = FAttrs[i].Name == FAttrs[j].Name;
    } else {
      std::vector<std::string_view> names;
      names.reserve(FAttrs.size());
      for (const TXmlTokenAttr& a : FAttrs) names.push_back(a.Name);
      std::sort(names.begin(), names.end());
      twice = std::adjacent_find(names.begin(), names.end()) != names.end();
    }
    if (twice) return Fail(p, "duplicate attribute"), p;
  }
  for (const TRewritten& r : FRewritten) FAttrs[r.Attr].Value = std::string_view(FValues).substr(r.Start, r.Length);
  FRootSeen = true;
  if (empty) {
    // Never open: no name to keep.
    FSink.StartElement(name, FAttrs);
    if (!Going()) return q;
    FSink.EndElement(name);
    if (FOpenStarts.empty()) FRootClosed = true;
    return q;
  }
  // The name is copied, because the input it points into may be gone by the time the end tag is
  // read.
  OpenName(name);
  FSink.StartElement(name, FAttrs);
  return q;
}

// Names lie end to end: opening "ab" and then "c" gives starts 0 and 2 with 3 bytes used. The size
// of FOpenNames is only room; FOpenNamesUsed tells how much of it counts.
void TXmlTokenizer::OpenName(std::string_view name) {
  FOpenStarts.push_back(static_cast<uint32_t>(FOpenNamesUsed));
  if (FOpenNamesUsed + name.size() > FOpenNames.size()) FOpenNames.resize(std::max(2 * FOpenNames.size(), FOpenNamesUsed + name.size() + 256));
  char* to = FOpenNames.data() + FOpenNamesUsed;
  for (size_t i = 0; i < name.size(); ++i) to[i] = name[i];
  FOpenNamesUsed += name.size();
}

// At least one element must be open. Going back to the start of its name frees that room, and
// closing the outermost element closes the root.
void TXmlTokenizer::CloseName() {
  FOpenNamesUsed = FOpenStarts.back();
  FOpenStarts.pop_back();
  if (FOpenStarts.empty()) FRootClosed = true;
}

TXmlTokenizer::TStep TXmlTokenizer::EndTag(const char* p, const char* end) {
  if (!FOpenStarts.empty()) {
    // Most often the name of the open element, then '>' at once.
    const std::string_view open = InnermostName();
    const char* q = p + 2 + open.size();
    // The test of q against end comes first, so the bytes compared lie within the input. A tag
    // that is cut, has white space or bears another name takes the slower way below.
    if (q < end && *q == '>' && XmlSameBytes(p + 2, open.data(), open.size())) {
      FSink.EndElement(std::string_view(p + 2, open.size()));
      CloseName();
      return q + 1;
    }
  }
  const char* q = Name(p + 2, end);
  if (!Going() || q == nullptr) return nullptr;
  const std::string_view name(p + 2, static_cast<size_t>(q - p - 2));
  while (q < end && IsSpace(*q)) ++q;
  if (q == end) return nullptr;
  if (*q != '>') return Fail(q, "not well-formed"), p;
  if (FOpenStarts.empty()) return Fail(p, "an end tag outside the root"), p;
  if (InnermostName() != name) return Fail(p, "mismatched tag"), p;
  FSink.EndElement(name);
  CloseName();
  return q + 1;
}

// "<!": a comment, a CDATA section, or a document type declaration.
TXmlTokenizer::TStep TXmlTokenizer::Markup(const char* p, const char* end) {
  const std::string_view there(p, static_cast<size_t>(end - p));
  // Also true when the bytes are only the beginning of opening: "<!D" matches "<!DOCTYPE", and the
  // length tests below then wait for more.
  const auto opens = [&](std::string_view opening) {
    return there.substr(0, opening.size()) == opening.substr(0, std::min(opening.size(), there.size()));
  };
  if (opens("<!--")) return there.size() < 4 ? nullptr : CommentBody(p, end);
  if (opens("<![CDATA[")) {
    if (there.size() < 9) return nullptr;
    if (FOpenStarts.empty()) return Fail(p, "a CDATA section outside the root"), p;
    return CData(p, end);
  }
  if (opens("<!DOCTYPE")) {
    if (there.size() < 9) return nullptr;
    if (FRootSeen) return Fail(p, "a document type declaration after the root"), p;
    FState = TXmlTokenState::HandOver;
    FProlog.append(FPiece);
    return p;
  }
  return Fail(p, "not well-formed"), p;
}

// The characters from p up to the first byte stop: where it is, or nullptr when the bytes end
// first (or at a fault).
const char* TXmlTokenizer::CheckedUpTo(const char* p, const char* end, std::string_view terminator, bool& found) {
  found = false;
  // Only the first byte of terminator is looked for; the caller compares what follows it.
  const char stop = terminator.front();
  while (p < end) {
    const char c = *p;
    if (c == stop) {
      found = true;
      return p;
    }
    if (static_cast<uint8_t>(c) >= 0x80) {
      uint32_t code = 0;
      const int length = DecodeWide(p, end, code);
      if (length == 0) return nullptr;
      if (length < 0) return Fail(p, "not a character of XML"), nullptr;
      p += length;
      continue;
    }
    if (static_cast<uint8_t>(c) < 0x20 && !IsSpace(c)) return Fail(p, "not a character of XML"), nullptr;
    ++p;
  }
  return nullptr;
}

TXmlTokenizer::TStep TXmlTokenizer::CommentBody(const char* p, const char* end) {
  const char* body = p + 4;
  const char* q = body;
  for (;;) {
    bool found = false;
    q = CheckedUpTo(q, end, "-", found);
    if (!found) return nullptr;
    if (end - q < 2) return nullptr;
    if (q[1] != '-') {
      ++q;
      continue;
    }
    if (end - q < 3) return nullptr;
    // Two hyphens may stand only in the closing mark, so a body that ends in a hyphen is refused
    // as well.
    if (q[2] != '>') return Fail(q, "'--' in a comment"), p;
    FSink.Comment(NormalisedLines(std::string_view(body, static_cast<size_t>(q - body)), FScratch));
    return q + 3;
  }
}

TXmlTokenizer::TStep TXmlTokenizer::CData(const char* p, const char* end) {
  const char* body = p + 9;
  const char* q = body;
  for (;;) {
    bool found = false;
    q = CheckedUpTo(q, end, "]", found);
    if (!found) return nullptr;
    if (end - q < 3) return nullptr;
    // Moves on by one byte, so that "]]]>" ends the section with one bracket kept as text.
    if (q[1] != ']' || q[2] != '>') {
      ++q;
      continue;
    }
    const std::string_view text = NormalisedLines(std::string_view(body, static_cast<size_t>(q - body)), FScratch);
    if (!text.empty()) FSink.Text(text);
    return q + 3;
  }
}

TXmlTokenizer::TStep TXmlTokenizer::Instruction(const char* p, const char* end) {
  const char* q = Name(p + 2, end);
  if (!Going() || q == nullptr) return nullptr;
  const std::string_view target(p + 2, static_cast<size_t>(q - p - 2));
  // Refused in any mix of cases; "xml-stylesheet" is longer and passes.
  if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
    return Fail(p, "an XML declaration not at the start"), p;
  if (end - q < 2) return nullptr;
  if (q[0] == '?') {
    if (q[1] != '>') return Fail(q, "not well-formed"), p;
    // The sink learns that an instruction was there, not its target or content.
    FSink.Instruction();
    return q + 2;
  }
  if (!IsSpace(*q)) return Fail(q, "not well-formed"), p;
  for (;;) {
    bool found = false;
    q = CheckedUpTo(q, end, "?", found);
    if (!found) return nullptr;
    if (end - q < 2) return nullptr;
    if (q[1] == '>') {
      FSink.Instruction();
      return q + 2;
    }
    ++q;
  }
}
