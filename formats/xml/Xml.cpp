#include "formats/xml/Xml.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

#include "core/CodePages.h"
#include "platform/Utf8.h"

namespace {

constexpr size_t kElementsPerBlock = 256;
constexpr size_t kChildPointersPerBlock = 4096;
constexpr size_t kBytesPerBlock = 64 * 1024;

// UTF-16 as an attribute value is stored: every unit as its own UTF-8 sequence.
std::string StoredForm(std::u16string_view text) {
  // At most three bytes a unit; ASCII, the usual case, one.
  std::string bytes(3 * text.size(), '\0');
  char* out = bytes.data();
  for (const char16_t unit : text) {
    if (unit < 0x80)
      *out++ = static_cast<char>(unit);
    else
      out += EncodeUtf8(unit, out);
  }
  bytes.resize(static_cast<size_t>(out - bytes.data()));
  return bytes;
}

// A stored attribute value back to UTF-16: every sequence of one to three bytes is one unit.
void WidenStored(std::string_view bytes, WideString& out) {
  out.clear();
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    uint32_t unit = *p++;
    if (unit >= 0xE0 && end - p >= 2) {
      unit = (unit & 0x0F) << 12 | (p[0] & 0x3Fu) << 6 | (p[1] & 0x3Fu);
      p += 2;
    } else if (unit >= 0xC0 && end - p >= 1) {
      unit = (unit & 0x1F) << 6 | (p[0] & 0x3Fu);
      p += 1;
    }
    out.push_back(static_cast<char16_t>(unit));
  }
}

}  // namespace

// Raw room for elements, built in place one after another. Elements free nothing, so the block
// goes without destroying them.
static_assert(std::is_trivially_destructible_v<TXML>);
struct TXmlRun::TElementBlock {
  alignas(TXML) std::byte Storage[kElementsPerBlock * sizeof(TXML)];
  size_t Used = 0;
};

// The empty name is name 0, and the slots of the recent names start out holding it.
TXmlRun::TXmlRun() { FNames.push_back(FNameIds.emplace(std::string(), 0).first->first); }
TXmlRun::~TXmlRun() = default;

size_t TXmlRun::RecentSlot(std::string_view name) {
  // Length, ends and middle tell apart the few dozen names a part uses ("w:r", "w:rPr", "w:pPr").
  size_t hash = name.size();
  if (!name.empty()) {
    hash = hash * 31 + static_cast<unsigned char>(name.front());
    hash = hash * 31 + static_cast<unsigned char>(name.back());
    hash = hash * 31 + static_cast<unsigned char>(name[name.size() / 2]);
    hash = hash * 31 + static_cast<unsigned char>(name[name.size() - name.size() / 3 - 1]);
  }
  return (hash ^ hash >> 8) % kRecentNames;
}

TXmlName TXmlRun::Intern(std::string_view name) {
  TXmlName& recent = FRecentNames[RecentSlot(name)];
  if (recent.Text == name) return recent;
  auto found = FNameIds.find(name);
  if (found == FNameIds.end()) {
    found = FNameIds.emplace(std::string(name), static_cast<int32_t>(FNames.size())).first;
    FNames.push_back(found->first);  // map nodes never move
  }
  recent = TXmlName{found->first, found->second};
  return recent;
}

std::string_view TXmlRun::Store(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > kBytesPerBlock / 4) {
    // A long value gets room of its own, so the shared block is not cut short; it is kept at
    // the front so the shared block in use stays last.
    FLongByteBlocks.push_back(std::make_unique_for_overwrite<char[]>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), FLongByteBlocks.back().get());
    return {FLongByteBlocks.back().get(), bytes.size()};
  }
  if (FByteBlocks.empty() || FByteBlockUsed + bytes.size() > FByteBlockSize) {
    FByteBlocks.push_back(std::make_unique_for_overwrite<char[]>(kBytesPerBlock));
    FByteBlockSize = kBytesPerBlock;
    FByteBlockUsed = 0;
  }
  char* room = FByteBlocks.back().get() + FByteBlockUsed;
  std::copy(bytes.begin(), bytes.end(), room);
  FByteBlockUsed += bytes.size();
  return {room, bytes.size()};
}

std::string_view TXmlRun::StoreWide(std::u16string_view text) { return Store(StoredForm(text)); }

WideString TXmlText::Wide() const {
  WideString text;
  WidenStored(FBytes, text);
  return text;
}

TXmlText& TXmlText::operator=(std::u16string_view text) {
  if (FRun != nullptr) FBytes = FRun->StoreWide(text);
  return *this;
}

TXML& TXmlRun::NewElement(std::string_view name) { return NewElement(Intern(name)); }

TXML& TXmlRun::NewElement(TXmlName name) {
  if (FElementBlocks.empty() || FElementBlocks.back()->Used == kElementsPerBlock)
    FElementBlocks.push_back(std::unique_ptr<TElementBlock>(new TElementBlock));  // storage left uninitialised
  TElementBlock& block = *FElementBlocks.back();
  TXML* element = new (block.Storage + block.Used * sizeof(TXML)) TXML(this, name);
  ++block.Used;
  return *element;
}

TXML** TXmlRun::NewChildList(size_t count) {
  if (count == 0) return nullptr;
  if (count > kChildPointersPerBlock / 4) {
    // A long list gets room of its own, so the shared block is not cut short.
    FLongChildLists.push_back(std::make_unique<TXML*[]>(count));
    return FLongChildLists.back().get();
  }
  if (FChildBlocks.empty() || FChildBlockUsed + count > FChildBlockSize) {
    FChildBlocks.push_back(std::make_unique<TXML*[]>(kChildPointersPerBlock));
    FChildBlockSize = kChildPointersPerBlock;
    FChildBlockUsed = 0;
  }
  TXML** list = FChildBlocks.back().get() + FChildBlockUsed;
  FChildBlockUsed += count;
  return list;
}

size_t TXmlRun::TextSizeHint() const {
  // An element takes its name twice and five marks, an attribute its name and four more; a
  // stored value is written as itself or, escaped, a little longer. The shared blocks count
  // whole, a long value at least a quarter block.
  const size_t elements = FElementBlocks.empty() ? 0 : (FElementBlocks.size() - 1) * kElementsPerBlock + FElementBlocks.back()->Used;
  const size_t stored = (FByteBlocks.size() + FLongByteBlocks.size() / 4) * kBytesPerBlock;
  return elements * 24 + XmlAttrs.size() * 16 + stored + stored / 4;
}

TXmlRun::TMark TXmlRun::Mark() const {
  TMark mark;
  mark.ElementBlocks = FElementBlocks.size();
  mark.ElementsUsed = FElementBlocks.empty() ? 0 : FElementBlocks.back()->Used;
  mark.ChildBlocks = FChildBlocks.size();
  mark.ChildBlockUsed = FChildBlockUsed;
  mark.LongChildLists = FLongChildLists.size();
  mark.ByteBlocks = FByteBlocks.size();
  mark.ByteBlockUsed = FByteBlockUsed;
  mark.LongByteBlocks = FLongByteBlocks.size();
  mark.Attrs = XmlAttrs.size();
  return mark;
}

void TXmlRun::Release(const TMark& mark) {
  if (FElementBlocks.size() >= mark.ElementBlocks) {
    FElementBlocks.resize(mark.ElementBlocks);
    if (!FElementBlocks.empty()) FElementBlocks.back()->Used = mark.ElementsUsed;
  }
  if (FChildBlocks.size() >= mark.ChildBlocks) {
    FChildBlocks.resize(mark.ChildBlocks);
    FChildBlockUsed = mark.ChildBlockUsed;
    FChildBlockSize = FChildBlocks.empty() ? 0 : kChildPointersPerBlock;
  }
  if (FLongChildLists.size() >= mark.LongChildLists) FLongChildLists.resize(mark.LongChildLists);
  if (FByteBlocks.size() >= mark.ByteBlocks) {
    FByteBlocks.resize(mark.ByteBlocks);
    FByteBlockUsed = mark.ByteBlockUsed;
    FByteBlockSize = FByteBlocks.empty() ? 0 : kBytesPerBlock;
  }
  if (FLongByteBlocks.size() >= mark.LongByteBlocks) FLongByteBlocks.resize(mark.LongByteBlocks);
  if (XmlAttrs.size() >= mark.Attrs) XmlAttrs.resize(mark.Attrs);
}

TXML& TXmlRun::AddTree(std::string_view name) { return Keep(NewElement(name)); }

TXML& TXmlRun::Keep(TXML& root) {
  ++FTreeCount;
  return root;
}

TXML::TXML(TXmlRun* run, TXmlName name) : Name(name.Text), NameId(name.Id), Text(run), FRun(run) {}

void TXML::SetFileName(std::string_view name) {
  if (FRun != nullptr) FileName = FRun->Store(name);
}

const TXML& XmlNull() {
  static const TXML& null = []() -> const TXML& {
    static TXML element(nullptr);
    element.Related = &element;
    return element;
  }();
  return null;
}

bool TXML::IsNull() const { return this == &XmlNull(); }

TXML& TXML::AddChild(std::string_view name) { return Adopt(FRun->NewElement(name)); }

namespace {

// "w:" + name, passed to use; names of ordinary length are put together on the stack.
template <class TUse>
decltype(auto) WithWPrefix(std::string_view name, TUse&& use) {
  char joined[64];
  if (name.size() + 2 <= sizeof joined) {
    joined[0] = 'w';
    joined[1] = ':';
    std::copy(name.begin(), name.end(), joined + 2);
    return use(std::string_view(joined, name.size() + 2));
  }
  const std::string full = "w:" + std::string(name);
  return use(std::string_view(full));
}

}  // namespace

TXML& TXML::AddWChild(std::string_view name) {
  return WithWPrefix(name, [this](std::string_view full) -> TXML& { return AddChild(full); });
}

TXML& TXML::Adopt(TXML& child) {
  if (FChildCount == FChildCapacity) {
    const int32_t capacity = FChildCapacity == 0 ? 4 : FChildCapacity * 2;
    TXML** grown = FRun->NewChildList(static_cast<size_t>(capacity));
    std::copy(FChildren, FChildren + FChildCount, grown);
    FChildren = grown;
    FChildCapacity = capacity;
  }
  FChildren[FChildCount++] = &child;
  return child;
}

void TXML::SetChildren(TXML** children, int count) {
  FChildren = children;
  FChildCount = count;
  FChildCapacity = count;
}

void TXML::AddAttr(std::string_view name, std::string_view value) {
  WideString wide;
  AnsiToWideCP(AnsiString(value), 0, wide);
  AddAttrWide(name, std::move(wide));
}

void TXML::AddWAttr(std::string_view name, std::string_view value) {
  WithWPrefix(name, [&](std::string_view full) { AddAttr(full, value); });
}

void TXML::AddAttrLatin1(std::string_view name, std::string_view value) {
  if (FRun == nullptr) return;
  const bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    WideString wide;
    for (const char c : value) wide.push_back(static_cast<unsigned char>(c));
    AddAttrWide(name, std::move(wide));
    return;
  }
  FRun->XmlAttrs.push_back(TXmlAttr{FRun->Intern(name).Text, FRun->Store(value)});
  LastAttr = static_cast<int32_t>(FRun->XmlAttrs.size()) - 1;
  if (FirstAttr < 0) FirstAttr = LastAttr;
}

void TXML::AddAttrWide(std::string_view name, WideString value) {
  if (FRun == nullptr) return;
  FRun->XmlAttrs.push_back(TXmlAttr{FRun->Intern(name).Text, FRun->StoreWide(value)});
  LastAttr = static_cast<int32_t>(FRun->XmlAttrs.size()) - 1;
  if (FirstAttr < 0) FirstAttr = LastAttr;
}

std::string_view TXML::AttrName(int index) const { return FRun->XmlAttrs[FirstAttr + index].Name; }
std::string_view TXML::AttrBytes(int index) const { return FRun->XmlAttrs[FirstAttr + index].Value; }

WideString TXML::AttrValue(int index) const {
  WideString value;
  WidenStored(AttrBytes(index), value);
  return value;
}

int TXML::FindAttr(std::string_view name) const {
  if (FirstAttr < 0 || FRun == nullptr) return -1;
  // The range may outlive lists a run has since emptied; never index past them.
  const int32_t last = std::min<int32_t>(LastAttr, static_cast<int32_t>(FRun->XmlAttrs.size()) - 1);
  for (int32_t i = FirstAttr; i <= last; ++i)
    if (FRun->XmlAttrs[i].Name == name) return i - FirstAttr;
  return -1;
}

bool TXML::GetAttr(std::string_view name, WideString& value) const {
  const int index = FindAttr(name);
  if (index < 0) return false;
  WidenStored(AttrBytes(index), value);
  return true;
}

bool TXML::GetWAttr(std::string_view name, std::string& value) const {
  std::string full = "w:";
  full += name;
  WideString wide;
  value.clear();
  if (!GetAttr(full, wide)) return false;
  WideToAnsiCP(wide, 0, value);
  return true;
}

WideString TXML::Attr(std::string_view name) const {
  WideString value;
  GetAttr(name, value);
  return value;
}

bool TXML::HasAttr(std::string_view name) const { return FindAttr(name) >= 0; }

const TXML& TXML::FindChild(std::string_view name) const {
  for (const TXML* child : Children())
    if (child->Name == name) return *child;
  return XmlNull();
}

const TXML& TXML::FindChildByAttr(std::string_view name, std::string_view attrName, const WideString& attrValue) const {
  // Values compare as stored, which keeps every UTF-16 unit apart.
  const std::string wanted = StoredForm(attrValue);
  for (const TXML* child : Children()) {
    if (child->Name != name) continue;
    const int index = child->FindAttr(attrName);
    if (index >= 0 && child->AttrBytes(index) == wanted) return *child;
  }
  return XmlNull();
}
