#pragma once
// E-books of small RTF documents, built in memory or written as files, and the outside checkers
// (epubcheck, pandoc) when they are installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/epub/EpubBuilder.h"
#include "formats/html/HtmlTestSupport.h"

namespace epubtest {

inline const char* kFontTable =
    "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\ftech\\fcharset2 Symbol;}{\\f3\\fnil\\fcharset2 Wingdings;}{\\f4\\fnil\\fcharset2 Webdings;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 heading 2;}{\\s3 heading 3;}}";

// The document of an RTF body (font table and styles above), read from a scratch file.
inline std::unique_ptr<TDoc> DocOfRtf(const std::string& body, const std::string& header = "") {
  const std::filesystem::path folder = htmltest::ScratchFolder("epub");
  return htmltest::ReadRtf(std::string("{\\rtf1\\ansi\\deff0") + kFontTable + header + body + "}", folder / "doc.rtf");
}

inline TEpubSettings PlainSettings() {
  TEpubSettings settings;
  settings.Guid = [] { return std::string("01234567-89AB-4CDE-8F01-23456789ABCD"); };
  return settings;
}

inline TSaveDocAsEbook_Options Titled(const char16_t* title) {
  TSaveDocAsEbook_Options options;
  options.Title = title;
  return options;
}

// The files of the book of an RTF body, built once without a budget.
inline TEpubFiles BookOf(const std::string& body, const TEpubSettings& settings = PlainSettings(),
                         const std::string& header = "", int32_t budget = kEpubNoBudget) {
  auto doc = DocOfRtf(body, header);
  if (!doc) return {};
  return BuildEpub(*doc, Titled(u"Book"), settings, budget);
}

inline std::string EntryOf(const TEpubFiles& files, const std::string& name) {
  const std::string* text = files.Find(name);
  return text != nullptr ? *text : "#missing " + name;
}

// The body of a page: what stands between "<body>" and "</body>".
inline std::string BodyOf(const std::string& page) {
  const size_t start = page.find("<body>");
  const size_t end = page.find("</body>");
  if (start == std::string::npos || end == std::string::npos) return page;
  return page.substr(start + 6, end - start - 6);
}

inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Runs a command, its output (stdout and stderr) into output; the exit status.
inline int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HasTool(const char* name) {
  std::string output;
  return RunCommand(std::string("command -v ") + name, output) == 0;
}

// epubcheck as Debian installs it: a jar run by java.
inline const char* kEpubcheckJar = "/usr/share/java/epubcheck.jar";
inline bool HasEpubcheck() { return std::filesystem::exists(kEpubcheckJar) && HasTool("java"); }

// A path quoted for the shell of RunCommand.
inline std::string Quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (char c : path.string()) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// epubcheck's verdict on a book: empty when it reports no error, else its report.
inline std::string EpubcheckErrors(const std::filesystem::path& book) {
  std::string output;
  const int status = RunCommand(std::string("java -jar ") + kEpubcheckJar + " -q " + Quoted(book), output);
  if (status == 0 && output.find("ERROR") == std::string::npos && output.find("FATAL") == std::string::npos) return {};
  return output.empty() ? "exit status " + std::to_string(status) : output;
}

}  // namespace epubtest
