/*
 * Takes URLs apart into TURLComponents, merges a relative one with its base, and judges from the
 * spelling whether a text is an address. ResolveUrl runs SplitUrl on both texts, fills the gaps of
 * the reference from the base and hands the result to BuildUrl. IsUrl looks at dots, schemes and
 * the last extension, and asks the rules object behind gRules about that extension. gRules is the
 * one piece of changeable state; it starts at a built-in object and is exchanged through
 * SetUrlTextRules.
 */
#include "core/Url.h"

#include <algorithm>

// Entries must be lower case and without the colon: SplitUrl stores them as the Scheme and
// compares them exactly with "file".
const std::array<std::string_view, 11> UrlSchemes = {
    "ftp", "http", "https", "gopher", "mailto", "news", "nntp", "telnet", "wais", "file", "prospero",
};

namespace {

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass unaltered whatever the
// locale.
char UrlLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (UrlLowerChar(text[i]) != UrlLowerChar(prefix[i])) return false;
  return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// One left-to-right pass; replaced text is not scanned again.
void ReplaceEvery(AnsiString& text, std::string_view from, std::string_view to) {
  // An empty from would be found at the same place for ever, so callers must pass at least one
  // character.
  AnsiString out;
  size_t at = 0;
  for (size_t hit = text.find(from); hit != AnsiString::npos; hit = text.find(from, at)) {
    out.append(text, at, hit - at);
    out.append(to);
    at = hit + from.size();
  }
  out.append(text, at, AnsiString::npos);
  text = std::move(out);
}

std::string_view TrimUrlBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Cuts text at the first separator: what follows goes to part, text keeps what precedes.
void CutAtFirst(AnsiString& text, char separator, AnsiString& part) {
  const size_t at = text.find(separator);
  if (at == AnsiString::npos) return;
  part = text.substr(at + 1);
  text.erase(at);
}

class TStandInRules : public TUrlTextRules {
public:
  bool IsTopLevelDomain(std::string_view extension) const override {
    static constexpr std::string_view kDomains[] = {"au",  "com", "de", "edu", "fr", "gov",
                                                    "net", "nz",  "org", "tv", "uk"};
    return std::any_of(std::begin(kDomains), std::end(kDomains),
                       [&](std::string_view d) { return EqualIgnoringCase(d, extension); });
  }
  // Parts are cut at blanks, apostrophes and hyphens; one capitalised part is enough.
  bool IsCapitalizedWord(std::string_view word) const override {
    size_t start = 0;
    // Runs one step past the last character, so that the final part is closed without a separator
    // behind it.
    for (size_t i = 0; i <= word.size(); ++i) {
      if (i < word.size() && word[i] != ' ' && word[i] != '\'' && word[i] != '-') continue;
      const std::string_view part = word.substr(start, i - start);
      // "Com" counts as capitalised, "COM" does not because of its further capitals.
      if (!part.empty() && IsAsciiUpper(part[0]) &&
          std::none_of(part.begin() + 1, part.end(), IsAsciiUpper))
        return true;
      start = i + 1;
    }
    return false;
  }
};

const TStandInRules kStandInRules;
const TUrlTextRules* gRules = &kStandInRules;

// Removes, from the segment before position at (back to the previous "/") up to end.
void RemoveWithSegmentBefore(AnsiString& path, size_t at, size_t end) {
  size_t start = 0;
  // At position 0 there is no segment before, and at - 1 would wrap round. For "a/b/../c" with at
  // 3 and end 7 the cut starts at 2 and leaves "a/c".
  if (at > 0) {
    const size_t previous = path.rfind('/', at - 1);
    start = previous == AnsiString::npos ? 0 : previous + 1;
  }
  path.erase(start, end - start);
}

void NormalizeMergedPath(AnsiString& path, bool hasHost) {
  for (;;) {
    // Only a "./" that forms a whole segment may go; the test of the character before it spares
    // "../" and names ending in a dot, such as "a./b".
    size_t at = path.find("./");
    while (at != AnsiString::npos && at != 0 && path[at - 1] != '/') at = path.find("./", at + 1);
    if (at == AnsiString::npos) break;
    path.erase(at, 2);
  }
  if (path == ".")
    path.clear();
  else if (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0)
    path.pop_back();

  // Each round removes one ".." with the segment before it, so "a/../c.png" becomes "c.png". The
  // search restarts from the front because the cut joins new neighbours.
  for (size_t at = path.find("/../"); at != AnsiString::npos; at = path.find("/../")) {
    RemoveWithSegmentBefore(path, at, at + 4);
    if (path.empty() && hasHost) path.push_back('/');
  }
  if (path.size() > 2 && path.compare(path.size() - 3, 3, "/..") == 0) {
    RemoveWithSegmentBefore(path, path.size() - 3, path.size());
    if (path.empty() && hasHost) path.push_back('/');
  }
  while (path.compare(0, 3, "../") == 0) path.erase(0, 3);
}

AnsiString BuildUrl(const TURLComponents& parts) {
  AnsiString result;
  if (!parts.Scheme.empty()) result += parts.Scheme + ":";
  if (!parts.Host.empty()) result += "//" + parts.Host;
  // A lone "/" comes from NormalizeMergedPath and stands for the root; the general branch would
  // write it twice.
  if (parts.Path == "/")
    result += "/";
  else if (!parts.Path.empty())
    result += "/" + parts.Path;
  if (!parts.Params.empty()) result += ";" + parts.Params;
  if (!parts.Query.empty()) result += "?" + parts.Query;
  if (!parts.Fragment.empty()) result += "#" + parts.Fragment;
  return result;
}

}  // namespace

void SetUrlTextRules(const TUrlTextRules* rules) { gRules = rules ? rules : &kStandInRules; }

void SplitUrl(std::string_view url, TURLComponents& parts) {
  // The copy is taken before parts is reset, so url may view a string inside parts.
  AnsiString rest(url);
  ReplaceEvery(rest, "///", "//");
  parts = TURLComponents{};
  rest = AnsiString(TrimUrlBlanks(rest));

  // A single character before the colon is taken as a drive letter: "C:\a" gives Scheme "C" and
  // leaves "\a".
  if (rest.size() > 1 && rest[1] == ':') {
    parts.Scheme = rest.substr(0, 1);
    rest.erase(0, 2);
  } else {
    for (std::string_view scheme : UrlSchemes) {
      // Requiring the colon right behind the name keeps "http" from matching "https:".
      if (rest.size() > scheme.size() && rest[scheme.size()] == ':' && StartsWithIgnoringCase(rest, scheme)) {
        parts.Scheme = AnsiString(scheme);
        rest.erase(0, scheme.size() + 1);
        if (scheme == "file") {
          parts.IsFileUrl = true;
          std::replace(rest.begin(), rest.end(), '\\', '/');
        }
        break;
      }
    }
  }

  // The order matters: cutting the fragment first leaves a "?" inside it alone, and "a;p?q#f"
  // yields "f", then "q", then "p". The host search below then cannot trip over a "//" in a query.
  CutAtFirst(rest, '#', parts.Fragment);
  CutAtFirst(rest, '?', parts.Query);
  CutAtFirst(rest, ';', parts.Params);

  const size_t slashes = rest.find("//");
  if (slashes != AnsiString::npos) {
    size_t end = rest.find('/', slashes + 2);
    if (end == AnsiString::npos) end = rest.size();
    parts.Host = rest.substr(slashes + 2, end - slashes - 2);
    rest.erase(slashes, end - slashes);
  }

  if (!rest.empty() && rest[0] == '/') {
    rest.erase(0, 1);
    parts.PathRooted = true;
  }
  parts.Path = std::move(rest);
}

AnsiString ResolveUrl(std::string_view base, std::string_view url, TURLComponents& parts) {
  base = TrimUrlBlanks(base);
  url = TrimUrlBlanks(url);
  SplitUrl(url, parts);
  if (base.empty()) return AnsiString(url);
  if (url.empty()) {
    // The split of the (empty) reference, as for the other two early cases.
    return AnsiString(base);
  }
  // An absolute URL needs nothing from the base and comes back as written, not rebuilt. A drive
  // letter counts as a scheme here.
  if (!parts.Scheme.empty()) return AnsiString(url);

  TURLComponents baseParts;
  SplitUrl(base, baseParts);
  parts.Scheme = baseParts.Scheme;
  parts.IsFileUrl = baseParts.IsFileUrl;
  if (parts.Host.empty()) {
    parts.Host = baseParts.Host;
    if (!parts.PathRooted) {
      if (!parts.Path.empty()) {
        // The base's last segment is a file name and is dropped: "a/b.htm" leaves "a/", so
        // "../c.png" merges to "a/../c.png" and normalizes to "c.png".
        AnsiString directory = baseParts.Path;
        while (!directory.empty() && directory.back() != '/') directory.pop_back();
        parts.Path = directory + parts.Path;
        NormalizeMergedPath(parts.Path, !parts.Host.empty());
      } else {
        parts.Path = baseParts.Path;
        // Parts are inherited only up to the first one the reference gives itself: "?x" keeps the
        // base's path and params, ";p" also drops its query, and "#x" keeps all three.
        if (parts.Params.empty()) {
          parts.Params = baseParts.Params;
          if (parts.Query.empty()) parts.Query = baseParts.Query;
        }
      }
      // The result always writes a path behind a "/".
      parts.PathRooted = !parts.Path.empty();
    }
  }
  return BuildUrl(parts);
}

bool HasUrlScheme(std::string_view text) {
  if (StartsWithIgnoringCase(text, "www")) return true;
  for (std::string_view scheme : UrlSchemes)
    if (text.size() > scheme.size() && text[scheme.size()] == ':' && StartsWithIgnoringCase(text, scheme))
      return true;
  return false;
}

bool IsUrl(std::string_view text) {
  if (text.empty()) return false;
  bool dotted = false;
  for (size_t i = 0; i + 1 < text.size() && !dotted; ++i) {
    if (text[i] != '.') continue;
    // A digit or two letters must follow the dot, so "readme.c" already fails here.
    dotted = IsAsciiDigit(text[i + 1]) ||
             (i + 2 < text.size() && IsAsciiLetter(text[i + 1]) && IsAsciiLetter(text[i + 2]));
  }
  if (!dotted) return false;
  if (HasUrlScheme(text) || text.find('@') != std::string_view::npos) return true;

  const size_t dot = text.rfind('.');
  const size_t delimiter = text.find_last_of("\\:");
  // A backslash or colon behind the last dot means that the text does not end in an extension.
  if (dot == std::string_view::npos || (delimiter != std::string_view::npos && delimiter > dot)) return false;
  const std::string_view extension = text.substr(dot + 1);
  // "word.COM" can pass, but "word.Com" fails because its extension reads as a capitalised word.
  return !extension.empty() && !gRules->IsCapitalizedWord(extension) && gRules->IsTopLevelDomain(extension);
}

AnsiString AddHttpPrefix(std::string_view url) {
  return HasUrlScheme(url) ? AnsiString(url) : "http://" + AnsiString(url);
}
