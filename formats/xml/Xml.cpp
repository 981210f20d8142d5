#include "formats/xml/Xml.h"

#include <algorithm>

#include "core/CodePages.h"

TXmlRun::TXmlRun() = default;
TXmlRun::~TXmlRun() = default;

TXML& TXmlRun::AddTree(std::string name) { return Keep(std::make_unique<TXML>(this, std::move(name))); }

TXML& TXmlRun::Keep(std::unique_ptr<TXML> root) {
  FTrees.push_back(std::move(root));
  return *FTrees.back();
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

TXML& TXML::AddChild(std::string name) { return Adopt(std::make_unique<TXML>(FRun, std::move(name))); }

TXML& TXML::AddWChild(std::string_view name) {
  std::string full = "w:";
  full += name;
  return AddChild(std::move(full));
}

TXML& TXML::Adopt(std::unique_ptr<TXML> child) {
  FChildren.push_back(std::move(child));
  return *FChildren.back();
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
  for (const auto& child : FChildren)
    if (child->Name == name) return *child;
  return XmlNull();
}

const TXML& TXML::FindChildByAttr(std::string_view name, std::string_view attrName, const WideString& attrValue) const {
  WideString value;
  for (const auto& child : FChildren) {
    if (child->Name != name) continue;
    if (child->GetAttr(attrName, value) && value == attrValue) return *child;
  }
  return XmlNull();
}
