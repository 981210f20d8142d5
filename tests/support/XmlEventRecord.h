#pragma once
// The events of an XML document as our tokenizer reports them and as expat reports them, written
// one a line so that the two can be compared: "<name" and " attribute=value" for a start tag,
// ">name" for an end tag, "'text" for a run of character data (pieces joined), "!body" for a
// comment, "?" for a processing instruction. With the verdict: well-formed, not, or handed over.
#include <expat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xml/XmlTokenizer.h"

enum class TXmlVerdict { WellFormed, Malformed, HandedOver };

struct TXmlEventRecord {
  TXmlVerdict Verdict = TXmlVerdict::Malformed;
  std::string Events;
  std::string Error;  // our tokenizer's
  size_t Offset = 0;  // where our tokenizer found the fault
  size_t Elements = 0;  // start tags reported
};

class TXmlEventWriter {
public:
  std::string Events;

  void Start(std::string_view name) {
    EndText();
    Events.append("<").append(name).append("\n");
  }
  void Attr(std::string_view name, std::string_view value) {
    Events.append(" ").append(name).append("=").append(value).append("\n");
  }
  void End(std::string_view name) {
    EndText();
    Events.append(">").append(name).append("\n");
  }
  void Text(std::string_view text) { FText.append(text); }
  void Comment(std::string_view body) {
    EndText();
    Events.append("!").append(body).append("\n");
  }
  void Instruction() {
    EndText();
    Events.append("?\n");
  }
  void EndText() {
    if (FText.empty()) return;
    Events.append("'").append(FText).append("\n");
    FText.clear();
  }

private:
  std::string FText;
};

class TXmlTokenRecorder final : public TXmlTokenSink {
public:
  TXmlEventWriter Out;
  size_t Elements = 0;
  void StartElement(std::string_view name, std::span<const TXmlTokenAttr> attributes) override {
    ++Elements;
    Out.Start(name);
    for (const TXmlTokenAttr& a : attributes) Out.Attr(a.Name, a.Value);
  }
  void EndElement(std::string_view name) override { Out.End(name); }
  void Text(std::string_view text) override { Out.Text(text); }
  void Comment(std::string_view body) override { Out.Comment(body); }
  void Instruction() override { Out.Instruction(); }
};

// Our tokenizer, fed the document in pieces of the sizes given in turn (the last size repeating;
// none: in one piece).
inline TXmlEventRecord RecordTokens(std::string_view xml, const std::vector<size_t>& pieces = {}) {
  TXmlTokenRecorder recorder;
  TXmlTokenizer tokenizer(recorder);
  size_t at = 0;
  size_t turn = 0;
  TXmlTokenState state = TXmlTokenState::Going;
  do {
    size_t size = xml.size() - at;
    if (!pieces.empty()) size = std::min(size, std::max<size_t>(1, pieces[std::min(turn++, pieces.size() - 1)]));
    state = tokenizer.Feed(xml.substr(at, size), at + size == xml.size());
    at += size;
  } while (state == TXmlTokenState::Going && at < xml.size());
  if (state == TXmlTokenState::Going) state = tokenizer.Feed({}, true);
  recorder.Out.EndText();
  TXmlEventRecord record;
  record.Verdict = state == TXmlTokenState::Finished   ? TXmlVerdict::WellFormed
                   : state == TXmlTokenState::HandOver ? TXmlVerdict::HandedOver
                                                       : TXmlVerdict::Malformed;
  record.Events = std::move(recorder.Out.Events);
  record.Error = tokenizer.Error();
  record.Offset = tokenizer.Offset();
  record.Elements = recorder.Elements;
  return record;
}

// expat over the whole document, as the reader sets it up (no namespace processing).
inline TXmlEventRecord RecordExpat(std::string_view xml) {
  TXmlEventWriter out;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &out);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& w = *static_cast<TXmlEventWriter*>(data);
        w.Start(name);
        for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) w.Attr(a[0], a[1]);
      },
      [](void* data, const XML_Char* name) { static_cast<TXmlEventWriter*>(data)->End(name); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    static_cast<TXmlEventWriter*>(data)->Text(std::string_view(text, static_cast<size_t>(length)));
  });
  XML_SetCommentHandler(parser, [](void* data, const XML_Char* body) { static_cast<TXmlEventWriter*>(data)->Comment(body); });
  XML_SetProcessingInstructionHandler(
      parser, [](void* data, const XML_Char*, const XML_Char*) { static_cast<TXmlEventWriter*>(data)->Instruction(); });
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  out.EndText();
  TXmlEventRecord record;
  record.Verdict = ok ? TXmlVerdict::WellFormed : TXmlVerdict::Malformed;
  record.Events = std::move(out.Events);
  return record;
}
