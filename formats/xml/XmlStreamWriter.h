#pragma once
// Writing XML as it is made, without a tree: elements are opened and closed in order, attributes
// go to the element last opened, text and attribute values are escaped as the tree writer
// (AppendXmlText) escapes them, so a part written either way is the same text. The text gathers
// in a buffer that is handed to a sink whenever it passes a size, so a part of any length needs
// only that much room; without a sink the buffer holds the whole text.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where a writer's text goes. False when it could not be taken.
class TXmlTextSink {
public:
  virtual ~TXmlTextSink() = default;
  virtual bool Put(std::string_view text) = 0;
};

class TXmlStreamWriter {
public:
  // Without a sink the text stays in Text() until taken.
  explicit TXmlStreamWriter(TXmlTextSink* sink = nullptr) : FSink(sink) {}
  TXmlStreamWriter(const TXmlStreamWriter&) = delete;
  TXmlStreamWriter& operator=(const TXmlStreamWriter&) = delete;

  // Where the text goes from now on (nullptr: it stays in Text()).
  void SetSink(TXmlTextSink* sink) { FSink = sink; }

  // xml:space="preserve" on an element whose text begins or ends with a space.
  bool MarkPreserveSpace = false;

  // Text outside the elements (the declaration before the root).
  void Prolog(std::string_view text);
  // Opens an element, the child of the one open.
  void Start(std::string_view name);
  // Opens "w:"+name.
  void WStart(std::string_view name);
  // An attribute of the element just opened (before its text or any child). The 8-bit value is
  // taken byte for byte as characters U+0000 to U+00FF.
  void Attr(std::string_view name, std::string_view value);
  void Attr(std::string_view name, int64_t value);
  void AttrWide(std::string_view name, std::u16string_view value);
  // "w:"+name.
  void WAttr(std::string_view name, std::string_view value);
  void WAttr(std::string_view name, int64_t value);
  // The text of the element just opened (before any child); empty text writes nothing.
  void Text(std::u16string_view text);
  // A private value: the comment "<!-- name=value -->" as a child of the open element.
  void Comment(std::string_view name, std::string_view value);
  // Whole elements written elsewhere, as children of the open element.
  void Raw(std::string_view xml);
  // Closes the open element: "/>" when it has neither text nor children.
  void End();

  // A place in the text not yet handed on, to go back to or to put text in at.
  struct TMark {
    size_t Size = 0;
    size_t Depth = 0;
    size_t Names = 0;
    int32_t Children = 0;  // of the element open at the mark
    bool TagOpen = false;
  };
  TMark Mark() const;
  // Forgets everything written since the mark, which must not have been handed on since.
  void Rewind(const TMark& mark);
  // Puts text in at an offset of the text not yet handed on (as given by Size()).
  void Insert(size_t at, std::string_view text);
  size_t Size() const { return FText.Size; }

  // How many elements are open, and how many children the innermost has so far.
  size_t Depth() const { return FOpen.size(); }
  int32_t Children() const { return FOpen.empty() ? FTopChildren : FOpen.back().Children; }

  // The text not yet handed on.
  std::string_view Text() const { return {FText.Data.get(), FText.Size}; }
  // Takes the text not yet handed on (for a writer without a sink).
  std::string Take();
  // Clears the writer for another element or part (the buffer's room is kept).
  void Reset();
  // Hands the text on to the sink; false when the sink failed, now or before.
  bool Flush();
  bool Failed() const { return FFailed; }

private:
  struct TOpen {
    size_t NameStart = 0;  // in FNames
    size_t NameLength = 0;
    int32_t Children = 0;
  };
  // The text, grown by doubling; appends check only the room.
  struct TBuffer {
    std::unique_ptr<char[]> Data;
    size_t Size = 0;
    size_t Capacity = 0;

    void Grow(size_t more);
    [[gnu::always_inline]] char* Room(size_t more) {
      if (Capacity - Size < more) Grow(more);
      return Data.get() + Size;
    }
    [[gnu::always_inline]] void Put(std::string_view bytes) {
      const size_t count = bytes.size();
      char* to = Room(count);
      // Names and the bits between them are short: copied in place rather than by a call.
      if (count <= 16) {
        for (size_t i = 0; i < count; ++i) to[i] = bytes[i];
      } else {
        std::memcpy(to, bytes.data(), count);
      }
      Size += count;
    }
    [[gnu::always_inline]] void Put(char c) {
      *Room(1) = c;
      ++Size;
    }
    bool Empty() const { return Size == 0; }
    char Back() const { return Data[Size - 1]; }
  };

  // Ends the start tag of the open element, when still open, before its content.
  void CloseStartTag() {
    if (FTagOpen) {
      FText.Put('>');
      FTagOpen = false;
    }
  }
  void StartChild();
  void MaybeFlush() {
    if (FSink != nullptr && FText.Size >= kFlushSize) Flush();
  }
  // Escaped text of the place; an 8-bit value taken byte for byte.
  void PutEscaped(std::u16string_view text, int place);
  void PutLatin1Escaped(std::string_view value, int place);
  static constexpr size_t kFlushSize = 64 * 1024;

  TXmlTextSink* FSink;
  TBuffer FText;
  std::string FScratch;  // escapes of text other than plain ASCII
  TBuffer FNames;  // the open elements' names one after another
  std::vector<TOpen> FOpen;
  int32_t FTopChildren = 0;
  bool FTagOpen = false;
  bool FFailed = false;
};
