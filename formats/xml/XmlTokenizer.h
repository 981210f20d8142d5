#pragma once
// The tokenizer of package parts: XML in UTF-8 (with or without a byte-order mark), read piece by
// piece as a part is inflated, checked for well-formedness as it goes and reported to a sink as
// start and end tags, character data and comments. Character and entity references are replaced,
// line ends and the white space of attribute values normalised as XML asks.
//
// It reads what package parts hold and nothing else: a part in another encoding, or one with a
// document type declaration, is handed over (TXmlTokenState::HandOver) before anything in it has
// been reported, with every byte fed kept, for a full parser to read from the start.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether count bytes at a and b are the same. Names are short: a loop is quicker than a call.
inline bool XmlSameBytes(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// An attribute of a start tag: its name as written and its value with references replaced and
// white space normalised. Both views are valid only during the call that reports them.
struct TXmlTokenAttr {
  std::string_view Name;
  std::string_view Value;
};

// What the tokenizer reports to. The views given are valid only during the call.
class TXmlTokenSink {
public:
  // An empty-element tag gives a start and an end.
  virtual void StartElement(std::string_view name, std::span<const TXmlTokenAttr> attributes) = 0;
  virtual void EndElement(std::string_view name) = 0;
  // Character data inside the root (CDATA sections included); a run between two tags may come in
  // several pieces.
  virtual void Text(std::string_view text) = 0;
  // A comment's body, between "<!--" and "-->".
  virtual void Comment(std::string_view body) = 0;
  virtual void Instruction() = 0;

protected:
  ~TXmlTokenSink() = default;
};

enum class TXmlTokenState : uint8_t {
  Going,     // more may be fed
  Finished,  // the last piece was read and the document is well-formed
  Fault,     // not well-formed: Error() says what and Offset() where
  Stopped,   // the sink called Stop
  HandOver,  // a part for a full parser: FedBytes() holds everything fed
};

class TXmlTokenizer {
public:
  explicit TXmlTokenizer(TXmlTokenSink& sink);
  TXmlTokenizer(const TXmlTokenizer&) = delete;
  TXmlTokenizer& operator=(const TXmlTokenizer&) = delete;

  // Reads the next piece (last: the part ends with it). Returns the state after it; once it is
  // not Going, further pieces are ignored.
  TXmlTokenState Feed(std::string_view piece, bool last);
  TXmlTokenState State() const { return FState; }
  // Called by the sink: no event follows the one being reported.
  void Stop();
  // Where, in the bytes fed, the token being reported (or the fault) begins.
  size_t Offset() const { return FTokenOffset; }
  const std::string& Error() const { return FError; }
  // After HandOver: every byte fed, the piece that was being read included.
  std::string_view FedBytes() const { return FProlog; }

private:
  // What a step over the bytes did: read on, or wait for more (nothing consumed).
  using TStep = const char*;

  size_t Run(const char* begin, const char* end, bool last);
  TStep Begin(const char* p, const char* end, bool last);
  TStep Declaration(const char* p, const char* end, bool last);
  TStep Text(const char* p, const char* end, bool last);
  TStep OutsideText(const char* p, const char* end);
  TStep StartTag(const char* p, const char* end);
  TStep EndTag(const char* p, const char* end);
  TStep Markup(const char* p, const char* end);
  TStep CommentBody(const char* p, const char* end);
  TStep CData(const char* p, const char* end);
  TStep Instruction(const char* p, const char* end);
  // A name at p: its end, p itself when none begins there (a fault is set), or nullptr when the
  // bytes end inside it.
  const char* Name(const char* p, const char* end);
  // A reference at p ('&'): its end with its character appended to out, nullptr when more
  // bytes are needed, or p on a fault.
  const char* Reference(const char* p, const char* end, std::string& out);
  // A character that is not ASCII at p: its end, nullptr when more bytes are needed, or p on a
  // fault.
  const char* WideChar(const char* p, const char* end);
  // Checks chars of a comment, instruction or CDATA section up to the terminator; see the .cpp.
  const char* CheckedUpTo(const char* p, const char* end, std::string_view terminator, bool& found);
  bool Fail(const char* at, const char* what);
  void SetTokenStart(const char* at) { FTokenOffset = FBaseOffset + static_cast<size_t>(at - FBase); }
  bool Going() const { return FState == TXmlTokenState::Going; }

  TXmlTokenSink& FSink;
  TXmlTokenState FState = TXmlTokenState::Going;
  std::string FError;
  bool FBegun = false;      // the byte-order mark and declaration are behind
  bool FRootSeen = false;
  bool FRootClosed = false;
  // The names of the open elements, one after another (the first FOpenNamesUsed bytes), and where
  // each begins.
  void OpenName(std::string_view name);
  void CloseName();
  std::string_view InnermostName() const {
    return {FOpenNames.data() + FOpenStarts.back(), FOpenNamesUsed - FOpenStarts.back()};
  }
  std::vector<char> FOpenNames;
  size_t FOpenNamesUsed = 0;
  std::vector<uint32_t> FOpenStarts;
  std::vector<TXmlTokenAttr> FAttrs;
  // Where a value rewritten into FValues lies: its attribute and its range there.
  struct TRewritten {
    size_t Attr;
    size_t Start;
    size_t Length;
  };
  std::vector<TRewritten> FRewritten;
  std::string FValues;
  std::string FScratch;
  // Bytes of a token not yet complete, kept for the next piece; a token read again only once the
  // kept bytes have doubled, so a long token over many pieces is not scanned again and again.
  std::string FPending;
  size_t FWaitFor = 0;
  // Everything fed while the root element has not begun, for a hand-over.
  std::string FProlog;
  std::string_view FPiece;
  const char* FBase = nullptr;
  size_t FBaseOffset = 0;
  size_t FTokenOffset = 0;
};
