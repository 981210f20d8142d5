// Writing a TXML tree as UTF-8 XML: text before children, no indentation, private values as
// comments.
#include <cstdio>
#include <system_error>

#include "formats/xml/Xml.h"
#include "platform/Utf8.h"

// NextUtf16Char moves i forward, so the loop has no step of its own. Text is appended to whatever
// out already holds, and the comment branch relies on that when it looks at the last byte written.
void AppendXmlEscaped(std::string& out, std::u16string_view text, TXmlEscape place) {
  for (size_t i = 0; i < text.size();) {
    char32_t code = NextUtf16Char(text.data(), text.size(), i);
    if (code == 0xFFFE || code == 0xFFFF) code = 0xFFFD;  // not characters XML allows
    // Other control characters are dropped, since XML 1.0 allows them neither raw nor as
    // references.
    if (code < 0x20 && code != 9 && code != 10 && code != 13) continue;
    // References are not recognised inside a comment, so & and < go out as they are and only
    // hyphens need care: "a--b" becomes "a- -b". Tabs and line breaks are dropped here too.
    if (place == TXmlEscape::Comment) {
      if (code < 0x20) continue;
      // "--" may not stand in a comment: keep hyphens apart.
      if (code == '-' && !out.empty() && out.back() == '-') out += ' ';
      AppendUtf8(out, code);
      continue;
    }
    switch (code) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        out += place == TXmlEscape::Attribute ? "&quot;" : "\"";
        break;
      case '\'':
        out += place == TXmlEscape::Attribute ? "&apos;" : "'";
        break;
      // A parser turns a raw tab or line feed in an attribute value into a space, so there they
      // are written as references. In element text they survive as they are.
      case 9:
        out += place == TXmlEscape::Attribute ? "&#9;" : "\t";
        break;
      case 10:
        out += place == TXmlEscape::Attribute ? "&#10;" : "\n";
        break;
      // A raw carriage return would be read back as a line feed, in text as well as in attributes.
      case 13: out += "&#13;"; break;
      default: AppendUtf8(out, code);
    }
  }
}

// Bytes of a multi-byte UTF-8 character fail whether char is signed (below 0x20) or unsigned
// (above 0x7E). Tabs and line ends fail too, which sends them to the escaping path.
bool XmlPlainBytes(std::string_view bytes) {
  for (const char c : bytes)
    if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
  return true;
}

namespace {

// Stored bytes that need no escaping: the stored form holds such text as the text itself. Most
// names, numbers and words are so.
bool PlainStored(std::string_view bytes) { return XmlPlainBytes(bytes); }

void WriteEscaped(std::string& out, const WideString& text, TXmlEscape place) { AppendXmlEscaped(out, text, place); }

void WriteElement(std::string& out, const TXML& element, const TXmlRun& run) {
  if (run.XmlLineBreaks) out += "\r\n";
  // A comment is written as name=text and returns before attributes and children are looked at.
  // The blank before "-->" keeps a trailing hyphen of the text from joining the terminator.
  if (element.IsComment) {
    out += "<!-- ";
    WriteEscaped(out, WideString(element.Name.begin(), element.Name.end()), TXmlEscape::Comment);
    out += '=';
    WriteEscaped(out, element.Text.Wide(), TXmlEscape::Comment);
    out += " -->";
    return;
  }
  out += '<';
  out += element.Name;
  for (int i = 0; i < element.AttrCount(); ++i) {
    // Attributes lie in an array shared by the run, starting at FirstAttr; one that would fall
    // past its end stops the list.
    if (element.FirstAttr + i >= static_cast<int>(run.XmlAttrs.size())) break;
    out += ' ';
    out += element.AttrName(i);
    out += "=\"";
    if (const std::string_view stored = element.AttrBytes(i); PlainStored(stored))
      out += stored;
    else
      WriteEscaped(out, element.AttrValue(i), TXmlEscape::Attribute);
    out += '"';
  }
  // A stored blank is the byte itself, and no other character's bytes include one.
  const std::string_view text = element.Text.Bytes();
  if (run.XmlMarkPreserveSpace && !text.empty() && (text.front() == ' ' || text.back() == ' '))
    out += " xml:space=\"preserve\"";
  if (element.Text.empty() && element.Count() == 0) {
    out += "/>";
    return;
  }
  out += '>';
  if (PlainStored(text))
    out += text;
  else
    WriteEscaped(out, element.Text.Wide(), TXmlEscape::Text);
  for (const auto& child : element.Children()) WriteElement(out, *child, run);
  // Only an element with children gets a break before its end tag; after plain text it would
  // become part of that text.
  if (run.XmlLineBreaks && element.Count() > 0) out += "\r\n";
  out += "</";
  out += element.Name;
  out += '>';
}

}  // namespace

// A root that belongs to no run yields the header alone.
void AppendXmlText(std::string& out, const TXML& root, std::string_view header) {
  out += header;
  if (root.Run() != nullptr) WriteElement(out, root, *root.Run());
}

std::string XmlToText(const TXML& root, std::string_view header) {
  std::string out;
  AppendXmlText(out, root, header);
  return out;
}

bool SaveXmlFile(const TXML& root, std::string_view header) {
  if (root.FileName.empty()) return false;
  const std::filesystem::path target(root.FileName);
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  if (error) return false;
  const std::string text = XmlToText(root, header);
  std::FILE* file = std::fopen(target.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write, and because buffered
  // bytes may fail only when flushed there.
  return std::fclose(file) == 0 && written;
}
