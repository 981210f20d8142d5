#include "formats/xml/Xml.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "core/CodePages.h"

namespace {

constexpr size_t kElementsPerBlock = 256;
constexpr size_t kChildPointersPerBlock = 4096;

}  // namespace

// Raw room for elements, built in place one after another and destroyed with the block.
struct TXmlRun::TElementBlock {
  alignas(TXML) std::byte Storage[kElementsPerBlock * sizeof(TXML)];
  size_t Used = 0;

  TXML* At(size_t index) { return std::launder(reinterpret_cast<TXML*>(Storage + index * sizeof(TXML))); }
  ~TElementBlock() {
    for (size_t i = Used; i > 0; --i) At(i - 1)->~TXML();
  }
};

TXmlRun::TXmlRun() = default;
TXmlRun::~TXmlRun() = default;

TXML& TXmlRun::NewElement(std::string name) {
  if (FElementBlocks.empty() || FElementBlocks.back()->Used == kElementsPerBlock)
    FElementBlocks.push_back(std::unique_ptr<TElementBlock>(new TElementBlock));  // storage left uninitialised
  TElementBlock& block = *FElementBlocks.back();
  TXML* element = new (block.Storage + block.Used * sizeof(TXML)) TXML(this, std::move(name));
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

TXML& TXmlRun::AddTree(std::string name) { return Keep(NewElement(std::move(name))); }

TXML& TXmlRun::Keep(TXML& root) {
  ++FTreeCount;
  return root;
}

TXML::TXML(TXmlRun* run, std::string name) : Name(std::move(name)), FRun(run) {}
TXML::~TXML() = default;

const TXML& XmlNull() {
  static const TXML& null = []() -> const TXML& {
    static TXML element(nullptr);
    element.Related = &element;
    return element;
  }();
  return null;
}

bool TXML::IsNull() const { return this == &XmlNull(); }

TXML& TXML::AddChild(std::string name) { return Adopt(FRun->NewElement(std::move(name))); }

TXML& TXML::AddWChild(std::string_view name) {
  std::string full = "w:";
  full += name;
  return AddChild(std::move(full));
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
  std::string full = "w:";
  full += name;
  AddAttr(full, value);
}

void TXML::AddAttrWide(std::string_view name, WideString value) {
  if (FRun == nullptr) return;
  FRun->XmlAttrNames.emplace_back(name);
  FRun->XmlAttrValues.push_back(std::move(value));
  LastAttr = static_cast<int32_t>(FRun->XmlAttrNames.size()) - 1;
  if (FirstAttr < 0) FirstAttr = LastAttr;
}

const std::string& TXML::AttrName(int index) const { return FRun->XmlAttrNames[FirstAttr + index]; }
const WideString& TXML::AttrValue(int index) const { return FRun->XmlAttrValues[FirstAttr + index]; }

bool TXML::GetAttr(std::string_view name, WideString& value) const {
  if (FirstAttr < 0 || FRun == nullptr) return false;
  // The range may outlive lists a run has since emptied; never index past them.
  const int32_t last = std::min<int32_t>(LastAttr, static_cast<int32_t>(FRun->XmlAttrNames.size()) - 1);
  for (int32_t i = FirstAttr; i <= last; ++i) {
    if (FRun->XmlAttrNames[i] == name) {
      value = FRun->XmlAttrValues[i];
      return true;
    }
  }
  return false;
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

bool TXML::HasAttr(std::string_view name) const {
  WideString value;
  return GetAttr(name, value);
}

const TXML& TXML::FindChild(std::string_view name) const {
  for (const TXML* child : Children())
    if (child->Name == name) return *child;
  return XmlNull();
}

const TXML& TXML::FindChildByAttr(std::string_view name, std::string_view attrName, const WideString& attrValue) const {
  WideString value;
  for (const TXML* child : Children()) {
    if (child->Name != name) continue;
    if (child->GetAttr(attrName, value) && value == attrValue) return *child;
  }
  return XmlNull();
}
