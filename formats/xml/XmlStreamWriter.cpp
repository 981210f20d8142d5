/*
 * Appends XML straight to a growing byte buffer, beside a stack that holds each open element's
 * child count and name position. A start tag is left without its '>' until text or a child
 * arrives, so attributes can still be added and End can choose between "/>" and a closing tag.
 * With a sink set, End and Raw hand the text on once it is long enough, after which offsets and
 * marks taken earlier no longer fit.
 */
#include "formats/xml/XmlStreamWriter.h"

#include <algorithm>
#include <charconv>

#include "formats/xml/Xml.h"

namespace {

// A unit that stands for itself in text and attribute values: printable ASCII but markup.
inline bool PlainUnit(uint32_t unit) {
  return unit >= 0x20 && unit <= 0x7E && unit != '&' && unit != '<' && unit != '>' && unit != '"' && unit != '\'';
}

}  // namespace

// With 256 bytes of room, 250 used and 10 more wanted, this allocates 512. The bytes move, so a
// pointer got from Room earlier is no good afterwards.
void TXmlStreamWriter::TBuffer::Grow(size_t more) {
  const size_t capacity = std::max({Capacity * 2, Size + more, size_t{256}});
  std::unique_ptr<char[]> data(new char[capacity]);
  if (Size > 0) std::memcpy(data.get(), Data.get(), Size);
  Data = std::move(data);
  Capacity = capacity;
}

// As AppendXmlEscaped escapes it; stretches of plain units are copied at once. In a comment
// every unit goes through the escape (hyphens are kept apart there); the text before a
// comment's name and value ("<!-- ", "=") never ends in a hyphen, so the escape may start afresh.
void TXmlStreamWriter::PutEscaped(std::u16string_view text, int place) {
  const auto where = static_cast<TXmlEscape>(place);
  size_t i = 0;
  const size_t count = text.size();
  while (i < count) {
    if (where != TXmlEscape::Comment) {
      // Plain units copied as they are checked, until the first that is not.
      char* to = FText.Room(count - i);
      size_t k = i;
      for (; k < count && PlainUnit(text[k]); ++k) *to++ = static_cast<char>(text[k]);
      FText.Size += k - i;
      i = k;
    }
    // Runs to the next plain unit, so both halves of a surrogate pair, neither of them plain,
    // reach the escape in one call. In "a<b" the 'a' is copied, '<' escaped, and 'b' copied on the
    // next turn.
    size_t other = i;
    while (other < count && (where == TXmlEscape::Comment || !PlainUnit(text[other]))) ++other;
    if (other > i) {
      FScratch.clear();
      AppendXmlEscaped(FScratch, text.substr(i, other - i), where);
      FText.Put(FScratch);
      i = other;
    }
  }
}

void TXmlStreamWriter::PutLatin1Escaped(std::string_view value, int place) {
  if (static_cast<TXmlEscape>(place) != TXmlEscape::Comment) {
    // Plain bytes copied as they are checked; the rest, if any, escaped from there on.
    char* to = FText.Room(value.size());
    size_t k = 0;
    for (; k < value.size() && PlainUnit(static_cast<unsigned char>(value[k])); ++k) to[k] = value[k];
    FText.Size += k;
    if (k == value.size()) return;
    value.remove_prefix(k);
  }
  std::u16string wide(value.size(), u'\0');
  // Through unsigned char first: where char is signed, byte 0xE9 would otherwise widen to 0xFFE9
  // instead of U+00E9.
  for (size_t i = 0; i < value.size(); ++i) wide[i] = static_cast<unsigned char>(value[i]);
  PutEscaped(wide, place);
}

void TXmlStreamWriter::Prolog(std::string_view text) { FText.Put(text); }

// Must run before a new element is pushed, so that the child is counted for its parent and the '>'
// ends the parent's tag.
void TXmlStreamWriter::StartChild() {
  CloseStartTag();
  if (FOpen.empty())
    ++FTopChildren;
  else
    ++FOpen.back().Children;
}

void TXmlStreamWriter::Start(std::string_view name) {
  StartChild();
  FText.Put('<');
  FText.Put(name);
  FOpen.push_back(TOpen{FNames.Size, name.size(), 0});
  FNames.Put(name);
  FTagOpen = true;
}

void TXmlStreamWriter::WStart(std::string_view name) {
  StartChild();
  FText.Put(std::string_view("<w:", 3));
  FText.Put(name);
  // Two more for "w:": WStart("p") keeps the three bytes "w:p" for the closing tag.
  FOpen.push_back(TOpen{FNames.Size, name.size() + 2, 0});
  FNames.Put(std::string_view("w:", 2));
  FNames.Put(name);
  FTagOpen = true;
}

void TXmlStreamWriter::Attr(std::string_view name, std::string_view value) {
  FText.Put(' ');
  FText.Put(name);
  FText.Put(std::string_view("=\"", 2));
  PutLatin1Escaped(value, static_cast<int>(TXmlEscape::Attribute));
  FText.Put('"');
}

void TXmlStreamWriter::Attr(std::string_view name, int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code is not looked at.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  FText.Put(' ');
  FText.Put(name);
  FText.Put(std::string_view("=\"", 2));
  FText.Put(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
  FText.Put('"');
}

void TXmlStreamWriter::AttrWide(std::string_view name, std::u16string_view value) {
  FText.Put(' ');
  FText.Put(name);
  FText.Put(std::string_view("=\"", 2));
  PutEscaped(value, static_cast<int>(TXmlEscape::Attribute));
  FText.Put('"');
}

void TXmlStreamWriter::WAttr(std::string_view name, std::string_view value) {
  FText.Put(std::string_view(" w:", 3));
  FText.Put(name);
  FText.Put(std::string_view("=\"", 2));
  PutLatin1Escaped(value, static_cast<int>(TXmlEscape::Attribute));
  FText.Put('"');
}

void TXmlStreamWriter::WAttr(std::string_view name, int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  FText.Put(std::string_view(" w:", 3));
  FText.Put(name);
  FText.Put(std::string_view("=\"", 2));
  FText.Put(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
  FText.Put('"');
}

void TXmlStreamWriter::Text(std::u16string_view text) {
  if (text.empty()) return;
  // The mark is an attribute, so it must go in before CloseStartTag; text that follows other
  // content finds FTagOpen false and gets none.
  if (FTagOpen && MarkPreserveSpace && (text.front() == u' ' || text.back() == u' '))
    FText.Put(std::string_view(" xml:space=\"preserve\""));
  CloseStartTag();
  PutEscaped(text, static_cast<int>(TXmlEscape::Text));
}

void TXmlStreamWriter::Comment(std::string_view name, std::string_view value) {
  StartChild();
  FText.Put(std::string_view("<!-- ", 5));
  PutLatin1Escaped(name, static_cast<int>(TXmlEscape::Comment));
  FText.Put('=');
  PutLatin1Escaped(value, static_cast<int>(TXmlEscape::Comment));
  FText.Put(std::string_view(" -->", 4));
}

void TXmlStreamWriter::Raw(std::string_view xml) {
  if (xml.empty()) return;
  StartChild();
  FText.Put(xml);
  MaybeFlush();
}

void TXmlStreamWriter::End() {
  if (FOpen.empty()) return;
  const TOpen open = FOpen.back();
  FOpen.pop_back();
  // FTagOpen still set means the element got no content. Otherwise its name is read from FNames
  // before that is cut back: with "w:p" and "w:r" open it holds "w:pw:r", and closing the inner
  // one leaves 3 bytes.
  if (FTagOpen) {
    FText.Put(std::string_view("/>", 2));
    FTagOpen = false;
  } else {
    FText.Put(std::string_view("</", 2));
    FText.Put(std::string_view(FNames.Data.get() + open.NameStart, open.NameLength));
    FText.Put('>');
  }
  FNames.Size = open.NameStart;
  MaybeFlush();
}

TXmlStreamWriter::TMark TXmlStreamWriter::Mark() const {
  return TMark{FText.Size, FOpen.size(), FNames.Size, Children(), FTagOpen};
}

// The stack is cut, not rebuilt, so the elements open at the mark must have stayed open. A mark
// beyond the present text or depth is ignored.
void TXmlStreamWriter::Rewind(const TMark& mark) {
  if (mark.Size > FText.Size || mark.Depth > FOpen.size()) return;
  FText.Size = mark.Size;
  FOpen.resize(mark.Depth);
  FNames.Size = mark.Names;
  if (FOpen.empty())
    FTopChildren = mark.Children;
  else
    FOpen.back().Children = mark.Children;
  // A '>' written since the mark went with the cut text, so the tag may be open again.
  FTagOpen = mark.TagOpen;
}

void TXmlStreamWriter::Insert(size_t at, std::string_view text) {
  if (at > FText.Size || text.empty()) return;
  // Room may move the buffer, so data is fetched after it, and text must not point into this
  // buffer.
  FText.Room(text.size());
  char* data = FText.Data.get();
  std::memmove(data + at + text.size(), data + at, FText.Size - at);
  std::memcpy(data + at, text.data(), text.size());
  FText.Size += text.size();
}

std::string TXmlStreamWriter::Take() {
  std::string text(Text());
  FText.Size = 0;
  return text;
}

void TXmlStreamWriter::Reset() {
  FText.Size = 0;
  FNames.Size = 0;
  FOpen.clear();
  FTopChildren = 0;
  FTagOpen = false;
  FFailed = false;
}

bool TXmlStreamWriter::Flush() {
  // After one failure the sink is not called again until Reset; the text is still dropped below,
  // so it does not pile up.
  if (FSink != nullptr && FText.Size > 0 && !FFailed) FFailed = !FSink->Put(Text());
  if (FSink != nullptr) FText.Size = 0;
  return !FFailed;
}
