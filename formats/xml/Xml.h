#pragma once
// The XML element tree of the package formats (DOCX, OpenDocument, EPUB). A reader loads a part
// into a tree of TXML elements and walks it with name lookups; a writer builds a tree with the
// add operations and writes it out behind a header line.
//
// Element and attribute names are interned in the run: an element's Name views the run's one copy
// of it, and NameId numbers it (0 is the empty name), so a reader may keep facts per name in a
// table indexed by it. The attributes of every element of a run live in the run's attribute list
// (TXmlRun), and an element holds only the index range of its own: FirstAttr..LastAttr. The
// attributes of one element are always added one after another, with none of another element in
// between. Attribute values are kept as bytes in the run and widened to UTF-16 when asked for.
//
// Lookups never fail: a missing element gives XmlNull(), which answers every lookup with itself,
// so lookups chain and callers test for absence with IsNull().
//
// Names carry the prefixes the readers and writers use ("w:p", "text:span", "office:body"): an
// element or attribute in a namespace the program knows gets its usual prefix whatever prefix
// the file declared; names in other namespaces keep the file's prefix.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Types.h"

class TXML;
class TXmlRun;

// An interned name of a run and its number there.
struct TXmlName {
  std::string_view Text;
  int32_t Id = 0;
};

// An element's text: kept in the run in the form attribute values are kept in (see
// TXML::AttrBytes) and widened to UTF-16 when asked.
class TXmlText {
public:
  explicit TXmlText(TXmlRun* run = nullptr) : FRun(run) {}

  bool empty() const { return FBytes.empty(); }
  // The stored form: printable ASCII reads as itself.
  std::string_view Bytes() const { return FBytes; }
  WideString Wide() const;
  operator WideString() const { return Wide(); }  // NOLINT: text reads as UTF-16 where it is asked for so

  TXmlText& operator=(std::u16string_view text);
  // Takes bytes that are already in the stored form and kept by the run.
  void SetStored(std::string_view bytes) { FBytes = bytes; }

  friend bool operator==(const TXmlText& text, std::u16string_view other) { return text.Wide() == other; }

private:
  TXmlRun* FRun;
  std::string_view FBytes;
};

// An attribute of an element: its interned name and its value as stored (see TXML::AttrBytes).
struct TXmlAttr {
  std::string_view Name;
  std::string_view Value;
};

// One reader's or writer's XML work: the names and attribute list shared by all its trees, the
// switches that shape reading and writing, and the trees it loaded or made. The elements, their
// child lists, names and attribute values live in blocks the run owns and frees with it, so a
// part of many thousand elements costs a few large allocations instead of several per element.
class TXmlRun {
public:
  TXmlRun();
  ~TXmlRun();
  TXmlRun(const TXmlRun&) = delete;
  TXmlRun& operator=(const TXmlRun&) = delete;

  std::vector<TXmlAttr> XmlAttrs;

  // Writer: a CR LF before every element and before the end tag of an element with children.
  bool XmlLineBreaks = false;
  // Writer: xml:space="preserve" on an element whose text begins or ends with a space.
  bool XmlMarkPreserveSpace = false;
  // Reader: every run of character data becomes a child "content:qrw" holding that run, so text
  // and child elements keep their order.
  bool XmlMixedContent = false;
  // Reader: spaces are trimmed by fixed OpenDocument element names instead of xml:space.
  bool XmlOdfSpaces = false;

  // A new empty tree owned by the run.
  TXML& AddTree(std::string_view name);
  // Counts a loaded root as one of the run's trees.
  TXML& Keep(TXML& root);
  int TreeCount() const { return FTreeCount; }

  // The run's one copy of a name, and its number; the same name always gives the same pair.
  TXmlName Intern(std::string_view name);
  // How many names the run holds: every NameId is below it.
  int32_t NameCount() const { return static_cast<int32_t>(FNames.size()); }
  // Bytes kept as long as the run lives.
  std::string_view Store(std::string_view bytes);
  // UTF-16 kept as an attribute value is (see TXML::AttrBytes).
  std::string_view StoreWide(std::u16string_view text);

  // A new element owned by the run, in no tree yet.
  TXML& NewElement(std::string_view name);
  TXML& NewElement(TXmlName name);
  // Room for count child pointers, owned by the run.
  TXML** NewChildList(size_t count);

  // What the run holds at one moment: Release gives back everything made after it (elements,
  // child lists, stored bytes, attributes), so that a streamed part keeps only the elements it
  // has not yet handed on. Interned names stay.
  struct TMark {
    size_t ElementBlocks = 0;
    size_t ElementsUsed = 0;
    size_t ChildBlocks = 0;
    size_t ChildBlockUsed = 0;
    size_t LongChildLists = 0;
    size_t ByteBlocks = 0;
    size_t ByteBlockUsed = 0;
    size_t LongByteBlocks = 0;
    size_t Attrs = 0;
  };
  TMark Mark() const;
  void Release(const TMark& mark);

  // Room enough, as a rule, for the text of all the run's trees together: a writer reserves it
  // once instead of growing its buffer step by step (room never written costs no memory).
  size_t TextSizeHint() const;

private:
  struct TElementBlock;
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::vector<std::unique_ptr<TElementBlock>> FElementBlocks;
  std::vector<std::unique_ptr<TXML*[]>> FChildBlocks;
  std::vector<std::unique_ptr<TXML*[]>> FLongChildLists;
  size_t FChildBlockUsed = 0;
  size_t FChildBlockSize = 0;
  std::vector<std::unique_ptr<char[]>> FByteBlocks;
  std::vector<std::unique_ptr<char[]>> FLongByteBlocks;  // values too long for a shared block
  size_t FByteBlockUsed = 0;
  size_t FByteBlockSize = 0;
  std::unordered_map<std::string, int32_t, TNameHash, std::equal_to<>> FNameIds;
  std::vector<std::string_view> FNames;
  // The names asked for last, by a cheap hash of their bytes: a part asks for the same few dozen
  // names again and again, and most of them are answered here without the map. An empty slot
  // holds the empty name, which is name 0.
  static constexpr size_t kRecentNames = 256;
  static size_t RecentSlot(std::string_view name);
  std::array<TXmlName, kRecentNames> FRecentNames{};
  int FTreeCount = 0;
};

class TXML {
public:
  explicit TXML(TXmlRun* run, TXmlName name = {});
  ~TXML() = default;  // nothing to free: the run holds everything an element refers to
  TXML(const TXML&) = delete;
  TXML& operator=(const TXML&) = delete;

  std::string_view Name;  // the run's copy
  int32_t NameId = 0;
  int32_t FirstAttr = -1;
  int32_t LastAttr = -1;
  bool PreserveSpace = false;
  bool IsComment = false;            // written as a private-value comment
  TXmlText Text;
  std::string_view FileName;         // roots: the file read from or to be written to (SetFileName)
  const TXML* Related = nullptr;     // another tree (a part's relationships); not owned

  bool IsNull() const;
  TXmlRun* Run() const { return FRun; }
  // Keeps a copy of the name in the run.
  void SetFileName(std::string_view name);

  int Count() const { return FChildCount; }
  const TXML& Child(int index) const { return *FChildren[index]; }
  TXML& Child(int index) { return *FChildren[index]; }
  std::span<TXML* const> Children() const { return {FChildren, static_cast<size_t>(FChildCount)}; }

  // A new child with that name, no attributes and empty text, appended last.
  TXML& AddChild(std::string_view name);
  TXML& AddWChild(std::string_view name);
  // Appends an element of the same run as the last child.
  TXML& Adopt(TXML& child);
  // Replaces the children at once (the reader, when an element ends); the list is the run's.
  void SetChildren(TXML** children, int count);

  // Appends an attribute; an 8-bit value is widened through the user's ANSI code page.
  void AddAttr(std::string_view name, std::string_view value);
  void AddWAttr(std::string_view name, std::string_view value);
  void AddAttrWide(std::string_view name, WideString value);
  // Appends an attribute whose 8-bit value is taken byte for byte as characters U+0000 to U+00FF
  // (numbers, identifiers); plain ASCII is stored without a detour through UTF-16.
  void AddAttrLatin1(std::string_view name, std::string_view value);

  int AttrCount() const { return FirstAttr < 0 ? 0 : LastAttr - FirstAttr + 1; }
  std::string_view AttrName(int index) const;
  WideString AttrValue(int index) const;
  // The value as the run keeps it: each UTF-16 unit as its UTF-8 sequence (a surrogate pair as
  // two), so a value of printable ASCII reads as itself and any other widens back unchanged.
  std::string_view AttrBytes(int index) const;

  // The position of the first attribute of exactly that name; -1 when there is none.
  int FindAttr(std::string_view name) const;
  // The first attribute of exactly that name: true and value set, or false and value unchanged.
  bool GetAttr(std::string_view name, WideString& value) const;
  // "w:"+name narrowed to 8-bit: true and value set, or false and value emptied.
  bool GetWAttr(std::string_view name, std::string& value) const;
  // The attribute's value as UTF-16, empty when absent.
  WideString Attr(std::string_view name) const;
  bool HasAttr(std::string_view name) const;

  // The first child of that name (with that attribute value), else XmlNull().
  const TXML& FindChild(std::string_view name) const;
  const TXML& FindChildByAttr(std::string_view name, std::string_view attrName, const WideString& attrValue) const;

private:
  friend class TXmlRun;
  TXmlRun* FRun;
  TXML** FChildren = nullptr;
  int32_t FChildCount = 0;
  int32_t FChildCapacity = 0;
};

// The shared empty element every failed lookup returns.
const TXML& XmlNull();

// Limits on a part, so a hostile file cannot exhaust memory or the stack.
inline constexpr int64_t kXmlMaxPartSize = 64 * 1024 * 1024;
inline constexpr int kXmlMaxDepth = 1000;
inline constexpr int kXmlMaxAttributes = 1024;
inline constexpr size_t kXmlMaxTextLength = 8 * 1024 * 1024;
inline constexpr int64_t kXmlMaxElements = 4 * 1024 * 1024;

// Why a load gave what it gave.
enum class TXmlLoadStatus : uint8_t {
  Ok,
  Empty,      // no element (or no file)
  Malformed,  // read up to a fault: the tree holds what came before it, closed where it stood
  Refused,    // a document type declaration, or a part over the size limit: nothing is read
  TooDeep,    // nesting or element count over the limits: read up to there
};

// Parses a part held in memory (UTF-8, UTF-16 with a byte-order mark, or the encoding its
// declaration names). Returns the root, kept in the run with fileName set, or XmlNull().
const TXML& LoadXmlBuffer(TXmlRun& run, std::string_view data, std::string fileName = {},
                          TXmlLoadStatus* status = nullptr);

// Parses a part as LoadXmlBuffer does, but streams the children of the root's children named
// parentName (a document's body): each such element, whole, goes to taken as soon as it ends,
// with the offset in data the parse has reached, and is then forgotten, so the part is never held
// as one tree. The root and its other children stay in the run; started gets the root (its
// attributes read, fileName set) before any element is taken. The element limit counts the
// elements held at once. A prefix bound nowhere keeps the name as written (the whole-tree load
// reads such a part again without namespaces). An exception from taken stops the parse and goes
// on to the caller.
using TXmlRootStarted = std::function<void(TXML& root)>;
using TXmlElementTaken = std::function<void(const TXML& element, size_t offset)>;
const TXML& LoadXmlBufferStreamed(TXmlRun& run, std::string_view data, std::string fileName,
                                  std::string_view parentName, const TXmlRootStarted& started,
                                  const TXmlElementTaken& taken, TXmlLoadStatus* status = nullptr);

// The same parse fed piece by piece (a part inflated as it is read), so the part's text is never
// held whole either; no limit on the part's size applies (its source sets one).
class TXmlStream {
public:
  TXmlStream(TXmlRun& run, std::string fileName, std::string_view parentName, TXmlRootStarted started,
             TXmlElementTaken taken);
  ~TXmlStream();
  TXmlStream(const TXmlStream&) = delete;
  TXmlStream& operator=(const TXmlStream&) = delete;

  // Parses the next piece; false once the parse has stopped (a fault, or taken threw).
  bool Feed(std::string_view piece);
  // Ends the part: the root as it stays, or XmlNull(). Throws what taken threw.
  const TXML& Finish(TXmlLoadStatus* status = nullptr);

private:
  struct TParse;
  std::unique_ptr<TParse> FParse;
};
// Reads a file whole and parses it; XmlNull() when it does not exist or is not readable.
const TXML& LoadXmlFile(TXmlRun& run, const std::filesystem::path& fileName, TXmlLoadStatus* status = nullptr);

// Where text is written, for its escapes.
enum class TXmlEscape : uint8_t { Text, Attribute, Comment };
// UTF-16 as UTF-8 with the escapes of the place the text goes to. A surrogate pair becomes one
// character, a lone half U+FFFD; control characters other than TAB, LF and CR are dropped (XML
// cannot hold them), and those three are written as references where a reader would change them.
// In a comment no two hyphens stand together (a blank goes between, out's last byte counting).
void AppendXmlEscaped(std::string& out, std::u16string_view text, TXmlEscape place);
// True when the bytes need no escaping anywhere: printable ASCII without markup characters.
bool XmlPlainBytes(std::string_view bytes);

// The header, then the tree as UTF-8. Surrogate pairs become one four-byte character, a lone
// surrogate U+FFFD; control characters other than TAB, LF and CR are dropped.
std::string XmlToText(const TXML& root, std::string_view header);
// The same appended to out, so that a writer of many parts can use one buffer for all of them.
void AppendXmlText(std::string& out, const TXML& root, std::string_view header);
// Writes XmlToText to root.FileName (missing folders made). False when it cannot be written.
bool SaveXmlFile(const TXML& root, std::string_view header);
