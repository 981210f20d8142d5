// Reading a part into a TXML tree. Our own tokenizer reads the parts of packages (UTF-8, checked
// for well-formedness as it goes); a part it hands over (another encoding, a document type
// declaration) goes to expat, which decodes every encoding a part may use. The handlers below
// resolve each name's namespace from the declarations in scope and build the tree. A part with a
// document type declaration is refused before anything in it is read, so no entity is ever
// declared, expanded or fetched.
#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <fstream>
#include <string_view>

#include "formats/xml/Xml.h"
#include "formats/xml/XmlNamespaces.h"
#include "formats/xml/XmlTokenizer.h"

namespace {

// How many of the first count bytes are printable ASCII (0x20 to 0x7F), eight at a time while
// they all are.
size_t PrintableAsciiLength(const uint8_t* bytes, size_t count) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  constexpr uint64_t kLift = 0x6060606060606060u;  // takes 0x20..0x7F, and only those, to 0x80..0xDF
  size_t length = 0;
  while (length + 8 <= count) {
    uint64_t word;
    std::memcpy(&word, bytes + length, 8);
    if ((word & kHigh) != 0 || ((word + kLift) & kHigh) != kHigh) break;
    length += 8;
  }
  while (length < count && bytes[length] >= 0x20 && bytes[length] < 0x80) ++length;
  return length;
}

// Appends UTF-8 as UTF-16, dropping control characters (TAB, LF and CR included): they never
// reach element text or attribute values. Under the OpenDocument spacing rule TAB, LF and CR in
// text are white space like a blank, so words on two lines of a part stay two words. Characters
// above U+FFFF become surrogate pairs.
void AppendUtf8Bytes(WideString& out, const char* data, size_t length, size_t limit, bool whiteSpaceAsBlank = false) {
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  const auto* end = p + length;
  while (p < end && out.size() < limit) {
    // Printable ASCII, the bulk of most parts, is widened a run at a time.
    const size_t room = std::min(limit - out.size(), static_cast<size_t>(end - p));
    size_t plain = PrintableAsciiLength(p, room);
    if (plain != 0) {
      const size_t at = out.size();
      out.resize(at + plain);
      char16_t* to = out.data() + at;
      for (size_t i = 0; i < plain; ++i) to[i] = p[i];
      p += plain;
      continue;
    }
    uint32_t code = *p;
    int extra = 0;
    if (code < 0x80) {
      extra = 0;
    } else if ((code & 0xE0) == 0xC0) {
      code &= 0x1F;
      extra = 1;
    } else if ((code & 0xF0) == 0xE0) {
      code &= 0x0F;
      extra = 2;
    } else if ((code & 0xF8) == 0xF0) {
      code &= 0x07;
      extra = 3;
    } else {
      ++p;  // expat hands over valid UTF-8 only; be safe all the same
      continue;
    }
    if (end - p <= extra) break;
    for (int i = 1; i <= extra; ++i) code = code << 6 | (p[i] & 0x3F);
    p += extra + 1;
    if (whiteSpaceAsBlank && (code == 9 || code == 10 || code == 13)) code = ' ';
    if (code < 0x20) continue;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
}

void TrimSpaces(WideString& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == WideString::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(u' ') + 1);
  text.erase(0, first);
}

// Under the OpenDocument spacing rule, the elements whose text keeps its spaces.
bool KeepsOdfSpaces(std::string_view name) {
  if (name == "text:p" || name == "text:h" || name == "text:a" || name == "text:span" || name == "text:bookmark" ||
      name == "number:text")
    return true;
  if (name.starts_with("text:bookmark-s") || name.starts_with("text:bookmark-e")) return true;
  return name.size() >= 14 && name.starts_with("text:ref-poin");
}

class TTreeBuilder final : public TXmlTokenSink {
public:
  TTreeBuilder(TXmlRun& run, bool namespaces)
      : FRun(run), FNamespaces(namespaces), FTokenizer(*this), FXmlSpaceId(run.Intern("xml:space").Id) {}
  ~TTreeBuilder() {
    if (FParser != nullptr) XML_ParserFree(FParser);  // a streamed parse left before its end
  }
  TTreeBuilder(const TTreeBuilder&) = delete;
  TTreeBuilder& operator=(const TTreeBuilder&) = delete;

  // Streaming: the children of the root's children named parentName go to taken as they end.
  void Stream(std::string_view parentName, std::string fileName, const TXmlRootStarted* started,
              const TXmlElementTaken* taken) {
    FStreamParent = parentName;
    FFileName = std::move(fileName);
    FStarted = started;
    FTaken = taken;
  }
  std::exception_ptr Failure;  // what taken threw

  TXML* Root = nullptr;
  TXmlLoadStatus Status = TXmlLoadStatus::Ok;
  bool UnboundPrefix = false;

  void Parse(std::string_view data) {
    if (!Begin()) return;
    Feed(data, true);
    End();
  }

  // A parse in pieces: Begin, Feed for each piece (the last one final), End.
  bool Begin() { return true; }

  // False once the parse has stopped.
  bool Feed(std::string_view data, bool final) {
    if (FStopped) return false;
    FFed += data.size();
    if (FParser != nullptr) return FeedExpat(data, final);
    switch (FTokenizer.Feed(data, final)) {
      case TXmlTokenState::Going:
      case TXmlTokenState::Finished:
        return true;
      case TXmlTokenState::Fault:
        if (Status == TXmlLoadStatus::Ok) Status = TXmlLoadStatus::Malformed;
        FStopped = true;
        return false;
      case TXmlTokenState::Stopped:
        FStopped = true;
        return false;
      case TXmlTokenState::HandOver:
        break;
    }
    // Nothing has been reported yet but comments and instructions before the root, which leave
    // no trace: expat reads the part from its start.
    if (!BeginExpat()) {
      FStopped = true;
      return false;
    }
    return FeedExpat(FTokenizer.FedBytes(), final);
  }

  void End() {
    FlushText();
    if (FParser != nullptr) {
      XML_ParserFree(FParser);
      FParser = nullptr;
    }
    // A part that stopped early keeps what was read, each open element closed where it stands.
    while (!FStack.empty()) CloseElement();
  }

  void StartElement(std::string_view name, std::span<const TXmlTokenAttr> attributes) override {
    Start(name, attributes);
  }
  void EndElement(std::string_view) override { Finish(); }
  void Text(std::string_view text) override {
    if (Status != TXmlLoadStatus::Ok || FStack.empty() || text.empty()) return;
    FHasText = true;
    if (FText.size() < kXmlMaxTextLength * 4) FText.append(text);
  }
  void Comment(std::string_view body) override { CommentRead(body); }
  void Instruction() override { FlushText(); }

private:
  // Raw names already mapped: open addressing over a power-of-two number of slots, at most
  // half of them used.
  struct TNameSlot {
    std::string Raw;
    uint64_t Hash = 0;
    TXmlName Name;
    bool Used = false;
  };
  struct TRecentName {
    std::string Raw;  // empty: none yet
    TXmlName Name;
  };
  struct TNameTable {
    std::vector<TNameSlot> Slots;
    size_t Used = 0;
    std::array<TRecentName, 128> Recent;
  };

  static TTreeBuilder& Self(void* data) { return *static_cast<TTreeBuilder*>(data); }

  bool BeginExpat() {
    FParser = XML_ParserCreate(nullptr);
    if (FParser == nullptr) {
      Status = TXmlLoadStatus::Refused;
      return false;
    }
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(FParser, &TTreeBuilder::OnStart, &TTreeBuilder::OnEnd);
    XML_SetCharacterDataHandler(FParser, &TTreeBuilder::OnText);
    XML_SetCommentHandler(FParser, &TTreeBuilder::OnComment);
    XML_SetProcessingInstructionHandler(FParser, &TTreeBuilder::OnInstruction);
    XML_SetStartDoctypeDeclHandler(FParser, &TTreeBuilder::OnDoctype);
    XML_SetEntityDeclHandler(FParser, &TTreeBuilder::OnEntityDecl);
    XML_SetParamEntityParsing(FParser, XML_PARAM_ENTITY_PARSING_NEVER);
    return true;
  }

  bool FeedExpat(std::string_view data, bool final) {
    const XML_Status result = XML_Parse(FParser, data.data(), static_cast<int>(data.size()), final ? XML_TRUE : XML_FALSE);
    if (result == XML_STATUS_ERROR && Status == TXmlLoadStatus::Ok) Status = TXmlLoadStatus::Malformed;
    if (result != XML_STATUS_OK) FStopped = true;
    return !FStopped;
  }

  void Stop(TXmlLoadStatus status) {
    if (Status == TXmlLoadStatus::Ok) Status = status;
    if (FParser != nullptr)
      XML_StopParser(FParser, XML_FALSE);
    else
      FTokenizer.Stop();
  }

  // Where the parse stands in the bytes fed.
  size_t Offset() const {
    if (FParser != nullptr) return static_cast<size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(FParser)));
    return FTokenizer.Offset();
  }

  // Names repeat throughout a part: each name is mapped once while the same prefixes are bound.
  TXmlName NameOf(std::string_view key, bool element) {
    TNameTable& table = element ? FElementNames : FAttributeNames;
    // A part uses a few dozen names again and again: most are found among the recent ones by
    // their length, ends and middle, without hashing every byte.
    TRecentName* recent = nullptr;
    if (!key.empty()) {
      recent = &table.Recent[(key.size() * 31 + static_cast<uint8_t>(key.front()) * 7 +
                              static_cast<uint8_t>(key[key.size() / 2]) * 3 + static_cast<uint8_t>(key.back())) %
                             table.Recent.size()];
      if (recent->Raw.size() == key.size() && XmlSameBytes(recent->Raw.data(), key.data(), key.size()))
        return recent->Name;
    }
    const TXmlName found = LookUpName(table, key, element);
    if (recent != nullptr) {
      recent->Raw.assign(key);
      recent->Name = found;
    }
    return found;
  }

  TXmlName LookUpName(TNameTable& table, std::string_view key, bool element) {
    uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a
    for (const char c : key) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3u;
    if (table.Slots.empty()) table.Slots.resize(64);
    size_t mask = table.Slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      TNameSlot& slot = table.Slots[at];
      if (!slot.Used) break;
      if (slot.Hash == hash && slot.Raw.size() == key.size() && XmlSameBytes(slot.Raw.data(), key.data(), key.size()))
        return slot.Name;
    }
    const TXmlName name = FRun.Intern(MapName(key, element));
    if ((table.Used + 1) * 2 > table.Slots.size()) {
      std::vector<TNameSlot> old(table.Slots.size() * 2);
      old.swap(table.Slots);
      mask = table.Slots.size() - 1;
      for (TNameSlot& entry : old) {
        if (!entry.Used) continue;
        size_t at = entry.Hash & mask;
        while (table.Slots[at].Used) at = (at + 1) & mask;
        table.Slots[at] = std::move(entry);
      }
    }
    size_t at = hash & mask;
    while (table.Slots[at].Used) at = (at + 1) & mask;
    table.Slots[at] = TNameSlot{std::string(key), hash, name, true};
    ++table.Used;
    return name;
  }

  // An attribute value as the run keeps it, with what AppendUtf8Bytes leaves of it.
  std::string_view StoreValue(std::string_view value) {
    const size_t length = value.size();
    if (length <= kXmlMaxTextLength && PrintableAsciiLength(reinterpret_cast<const uint8_t*>(value.data()), length) == length) return FRun.Store(value);
    WideString wide;
    AppendUtf8Bytes(wide, value.data(), length, kXmlMaxTextLength);
    return FRun.StoreWide(wide);
  }

  // "prefix:local" as the program names it: a known namespace gives its usual prefix, another
  // keeps the file's; an element without a prefix is in the default namespace, an attribute in
  // none. A prefix bound nowhere sets UnboundPrefix and stops the parse.
  std::string MapName(std::string_view raw, bool element) {
    if (!FNamespaces) return std::string(raw);
    const size_t colon = raw.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : raw.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? raw : raw.substr(colon + 1);
    if (colon == std::string_view::npos && !element) return std::string(raw);
    const std::string* uri = BoundUri(prefix);
    if (uri == nullptr) {
      if (prefix.empty()) return std::string(raw);  // no default namespace
      if (prefix == "xml") return std::string(raw);
      UnboundPrefix = true;
      if (FTaken != nullptr) return std::string(raw);  // nothing taken can be read again
      Stop(TXmlLoadStatus::Malformed);
      return std::string(raw);
    }
    if (uri->empty()) return std::string(local);  // the default namespace undeclared
    std::string_view mapped = prefix;
    if (const char* known = KnownNamespacePrefix(*uri)) mapped = known;
    std::string name;
    if (!mapped.empty()) {
      name.reserve(mapped.size() + 1 + local.size());
      name += mapped;
      name += ':';
    }
    name += local;
    return name;
  }

  const std::string* BoundUri(std::string_view prefix) const {
    for (auto it = FBindings.rbegin(); it != FBindings.rend(); ++it)
      if (it->Prefix == prefix) return &it->Uri;
    return nullptr;
  }

  // The namespace declarations among an element's attributes take effect for the element itself.
  static bool IsDeclaration(std::string_view name) {
    return name.starts_with("xmlns") && (name.size() == 5 || name[5] == ':');
  }

  void Declare(std::span<const TXmlTokenAttr> attributes) {
    bool declared = false;
    for (const TXmlTokenAttr& a : attributes) {
      if (!IsDeclaration(a.Name)) continue;
      FBindings.push_back(TBinding{a.Name.size() > 5 ? std::string(a.Name.substr(6)) : std::string(), std::string(a.Value), FStack.size()});
      declared = true;
    }
    if (declared) ForgetNames();
  }

  void Undeclare() {
    bool undeclared = false;
    while (!FBindings.empty() && FBindings.back().Depth >= FStack.size()) {
      FBindings.pop_back();
      undeclared = true;
    }
    if (undeclared) ForgetNames();
  }

  void ForgetNames() {
    FElementNames = {};
    FAttributeNames = {};
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    TTreeBuilder& self = Self(data);
    std::vector<TXmlTokenAttr>& list = self.FExpatAttrs;
    list.clear();
    for (const XML_Char** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2) list.push_back(TXmlTokenAttr{a[0], a[1]});
    self.Start(name, list);
  }

  void Start(std::string_view name, std::span<const TXmlTokenAttr> attributes) {
    TTreeBuilder& self = *this;
    if (self.Status != TXmlLoadStatus::Ok) return;
    self.FlushText();
    if (static_cast<int>(self.FStack.size()) >= kXmlMaxDepth || self.FElements >= kXmlMaxElements) {
      self.Stop(TXmlLoadStatus::TooDeep);
      return;
    }
    ++self.FElements;
    TXML* parent = self.FStack.empty() ? nullptr : self.FStack.back().Element;
    if (parent == nullptr && self.Root) {
      self.Stop(TXmlLoadStatus::Malformed);  // expat never reports a second root; be sure
      return;
    }
    if (self.FTaken != nullptr && !self.FTaking && self.FStack.size() == 2 && parent->Name == self.FStreamParent) {
      // An element to hand on: what is made from here to its end goes again once it is taken.
      self.FTaking = true;
      self.FTakenDepth = self.FStack.size();
      self.FTakenMark = self.FRun.Mark();
      self.FTakenElements = self.FElements - 1;
    }
    if (self.FNamespaces) self.Declare(attributes);
    TXML& element = self.FRun.NewElement(self.NameOf(name, true));
    element.PreserveSpace = parent != nullptr && parent->PreserveSpace;
    int count = 0;
    std::vector<TXmlAttr>& list = self.FRun.XmlAttrs;
    for (const TXmlTokenAttr& a : attributes) {
      if (self.FNamespaces && IsDeclaration(a.Name)) continue;
      if (++count > kXmlMaxAttributes) break;
      const TXmlName attrName = self.NameOf(a.Name, false);
      const std::string_view value = self.StoreValue(a.Value);
      if (attrName.Id == self.FXmlSpaceId && !self.FRun.XmlOdfSpaces) element.PreserveSpace = value != "default";
      list.push_back(TXmlAttr{attrName.Text, value});
      element.LastAttr = static_cast<int32_t>(list.size()) - 1;
      if (element.FirstAttr < 0) element.FirstAttr = element.LastAttr;
    }
    if (parent != nullptr)
      self.FChildren.push_back(&element);
    else
      self.Root = &element;
    self.FStack.push_back(TOpenElement{&element, self.FChildren.size()});
    if (parent == nullptr && self.FTaken != nullptr) {
      element.SetFileName(self.FFileName);
      if (self.FStarted != nullptr && *self.FStarted) self.Hand([&] { (*self.FStarted)(element); });
    }
  }

  // Runs a call of the caller's; an exception stops the parse and is kept for the caller.
  template <typename TCall>
  void Hand(const TCall& call) {
    if (Failure) return;
    try {
      call();
    } catch (...) {
      Failure = std::current_exception();
      Stop(TXmlLoadStatus::Malformed);
    }
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) { Self(data).Finish(); }

  // The innermost open element ends.
  void Finish() {
    FlushText();
    if (!FStack.empty()) CloseElement();
    if (FNamespaces) Undeclare();
  }

  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    if (length > 0) Self(data).Text(std::string_view(text, static_cast<size_t>(length)));
  }

  // A private value written as "<!-- qrw:name=value -->" becomes the element "qrw:name" with the
  // text "value"; other comments are dropped.
  static void XMLCALL OnComment(void* data, const XML_Char* body) { Self(data).CommentRead(body); }

  void CommentRead(std::string_view text) {
    TTreeBuilder& self = *this;
    if (self.Status != TXmlLoadStatus::Ok) return;
    self.FlushText();
    if (self.FStack.empty()) return;
    if (text.size() < 6 || text.substr(1, 4) != "qrw:") return;
    const std::string_view inner = text.substr(1, text.size() - 2);
    const size_t equals = inner.find('=');
    if (equals == std::string_view::npos) return;
    TXML& child = self.FRun.NewElement(inner.substr(0, equals));
    self.FChildren.push_back(&child);
    const std::string_view value = inner.substr(equals + 1);
    WideString wide;
    AppendUtf8Bytes(wide, value.data(), value.size(), kXmlMaxTextLength);
    child.Text = wide;
  }

  static void XMLCALL OnInstruction(void* data, const XML_Char*, const XML_Char*) { Self(data).FlushText(); }

  static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Self(data).Stop(TXmlLoadStatus::Refused);
  }

  static void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
    Self(data).Stop(TXmlLoadStatus::Refused);
  }

  // One run of character data, ended by the next tag, comment or instruction.
  void FlushText() {
    if (!FHasText || FStack.empty()) {
      FText.clear();
      FHasText = false;
      return;
    }
    TXML& element = *FStack.back().Element;
    const bool trim = FRun.XmlOdfSpaces ? !KeepsOdfSpaces(element.Name) : !element.PreserveSpace;
    TXmlText* target = &element.Text;
    if (FRun.XmlMixedContent) {
      if (FElements >= kXmlMaxElements) {
        FText.clear();
        FHasText = false;
        return;
      }
      ++FElements;
      if (FContentName.Text.empty()) FContentName = FRun.Intern("content:qrw");
      TXML& piece = FRun.NewElement(FContentName);
      FChildren.push_back(&piece);
      target = &piece.Text;
    }
    std::string_view plain(FText);
    if (target->empty() && plain.size() <= kXmlMaxTextLength &&
        PrintableAsciiLength(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()) == plain.size()) {
      // Printable ASCII, most text, is kept as it stands.
      if (trim) {
        const size_t first = plain.find_first_not_of(' ');
        plain = first == std::string_view::npos ? std::string_view() : plain.substr(first, plain.find_last_not_of(' ') - first + 1);
      }
      target->SetStored(FRun.Store(plain));
    } else {
      WideString text = target->Wide();
      AppendUtf8Bytes(text, FText.data(), FText.size(), kXmlMaxTextLength, FRun.XmlOdfSpaces);
      if (trim) TrimSpaces(text);
      *target = text;
    }
    FText.clear();
    FHasText = false;
  }

  // An element being read, and where its children begin in FChildren.
  struct TOpenElement {
    TXML* Element;
    size_t FirstChild;
  };

  // The innermost open element ends: its children move from FChildren into a list of the run.
  void CloseElement() {
    const TOpenElement open = FStack.back();
    FStack.pop_back();
    const size_t count = FChildren.size() - open.FirstChild;
    TXML** list = FRun.NewChildList(count);
    std::copy(FChildren.begin() + static_cast<std::ptrdiff_t>(open.FirstChild), FChildren.end(), list);
    open.Element->SetChildren(list, static_cast<int>(count));
    FChildren.resize(open.FirstChild);
    if (FTaking && FStack.size() == FTakenDepth) {
      // The element ends: handed on, then forgotten with everything made for it.
      FChildren.pop_back();
      const size_t offset = Offset();
      Hand([&] { (*FTaken)(*open.Element, offset); });
      FRun.Release(FTakenMark);
      FElements = FTakenElements;
      FTaking = false;
    }
  }


  TXmlRun& FRun;
  bool FNamespaces;
  TXmlTokenizer FTokenizer;
  int32_t FXmlSpaceId;  // the name xml:space, whatever namespaces are declared (it keeps its prefix)
  XML_Parser FParser = nullptr;  // a part handed over
  std::vector<TXmlTokenAttr> FExpatAttrs;
  std::vector<TOpenElement> FStack;
  // The children of every open element, innermost last.
  std::vector<TXML*> FChildren;
  TNameTable FElementNames;
  TNameTable FAttributeNames;
  struct TBinding {
    std::string Prefix;
    std::string Uri;
    size_t Depth;  // of the element that declared it
  };
  std::vector<TBinding> FBindings;
  TXmlName FContentName;
  size_t FFed = 0;  // bytes given to the parser
  bool FStopped = false;
  // Streaming (see Stream).
  std::string_view FStreamParent;
  std::string FFileName;
  const TXmlRootStarted* FStarted = nullptr;
  const TXmlElementTaken* FTaken = nullptr;
  bool FTaking = false;
  size_t FTakenDepth = 0;
  TXmlRun::TMark FTakenMark;
  int64_t FTakenElements = 0;
  std::string FText;
  bool FHasText = false;
  int64_t FElements = 0;
};

}  // namespace

const TXML& LoadXmlBuffer(TXmlRun& run, std::string_view data, std::string fileName, TXmlLoadStatus* status) {
  TXmlLoadStatus result = TXmlLoadStatus::Empty;
  const TXML* root = &XmlNull();
  if (static_cast<int64_t>(data.size()) > kXmlMaxPartSize) {
    result = TXmlLoadStatus::Refused;
  } else if (!data.empty()) {
    const size_t attributesBefore = run.XmlAttrs.size();
    // Room for about one attribute per 32 bytes of markup, so the list rarely moves while growing
    // (reserved room is not touched until used).
    run.XmlAttrs.reserve(attributesBefore + data.size() / 32);
    auto builder = std::make_unique<TTreeBuilder>(run, true);
    builder->Parse(data);
    if (builder->UnboundPrefix) {
      // Prefixes used without a declaration: read the names as they stand.
      run.XmlAttrs.resize(attributesBefore);
      builder = std::make_unique<TTreeBuilder>(run, false);
      builder->Parse(data);
    }
    result = builder->Status;
    if (result == TXmlLoadStatus::Refused) {
      run.XmlAttrs.resize(attributesBefore);
    } else if (builder->Root) {
      builder->Root->SetFileName(fileName);
      root = &run.Keep(*builder->Root);
    } else if (result == TXmlLoadStatus::Ok) {
      result = TXmlLoadStatus::Empty;
    }
  }
  if (status != nullptr) *status = result;
  return *root;
}

struct TXmlStream::TParse {
  TParse(TXmlRun& run, std::string fileName, std::string_view parentName, TXmlRootStarted started,
         TXmlElementTaken taken)
      : Run(run), Started(std::move(started)), Taken(std::move(taken)), Builder(run, true) {
    AttributesBefore = run.XmlAttrs.size();
    Builder.Stream(parentName, std::move(fileName), &Started, &Taken);
    Begun = Builder.Begin();
  }
  TXmlRun& Run;
  TXmlRootStarted Started;
  TXmlElementTaken Taken;
  TTreeBuilder Builder;
  size_t AttributesBefore = 0;
  bool Begun = false;
  bool Fed = false;
};

TXmlStream::TXmlStream(TXmlRun& run, std::string fileName, std::string_view parentName, TXmlRootStarted started,
                       TXmlElementTaken taken)
    : FParse(std::make_unique<TParse>(run, std::move(fileName), parentName, std::move(started), std::move(taken))) {}

TXmlStream::~TXmlStream() = default;

bool TXmlStream::Feed(std::string_view piece) {
  if (!FParse->Begun) return false;
  if (!piece.empty()) FParse->Fed = true;
  return FParse->Builder.Feed(piece, false);
}

const TXML& TXmlStream::Finish(TXmlLoadStatus* status) {
  TTreeBuilder& builder = FParse->Builder;
  TXmlLoadStatus result = TXmlLoadStatus::Empty;
  const TXML* root = &XmlNull();
  if (!FParse->Begun) {
    result = TXmlLoadStatus::Refused;
  } else if (FParse->Fed) {
    builder.Feed({}, true);
    builder.End();
    if (builder.Failure) std::rethrow_exception(builder.Failure);
    result = builder.Status;
    if (result == TXmlLoadStatus::Refused) {
      FParse->Run.XmlAttrs.resize(FParse->AttributesBefore);
    } else if (builder.Root) {
      root = &FParse->Run.Keep(*builder.Root);
    } else if (result == TXmlLoadStatus::Ok) {
      result = TXmlLoadStatus::Empty;
    }
  } else {
    builder.End();
  }
  if (status != nullptr) *status = result;
  return *root;
}

const TXML& LoadXmlBufferStreamed(TXmlRun& run, std::string_view data, std::string fileName,
                                  std::string_view parentName, const TXmlRootStarted& started,
                                  const TXmlElementTaken& taken, TXmlLoadStatus* status) {
  if (static_cast<int64_t>(data.size()) > kXmlMaxPartSize) {
    if (status != nullptr) *status = TXmlLoadStatus::Refused;
    return XmlNull();
  }
  TXmlStream stream(run, std::move(fileName), parentName, started, taken);
  stream.Feed(data);
  return stream.Finish(status);
}

const TXML& LoadXmlFile(TXmlRun& run, const std::filesystem::path& fileName, TXmlLoadStatus* status) {
  if (status != nullptr) *status = TXmlLoadStatus::Empty;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return XmlNull();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return XmlNull();
  if (size > kXmlMaxPartSize) {
    if (status != nullptr) *status = TXmlLoadStatus::Refused;
    return XmlNull();
  }
  std::string data(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(data.data(), size)) return XmlNull();
  return LoadXmlBuffer(run, data, fileName.string(), status);
}
