#pragma once
// URLs: splitting into parts, resolving a relative URL against a base (linked pictures,
// pasted HTML), and telling a web or mail address from a file name (hyperlinks, addresses
// found in the text). Texts are UTF-8.
#include <array>
#include <string_view>

#include "core/Types.h"

struct TURLComponents {
  AnsiString Scheme;    // without ":", in the table's lower-case form; a drive letter as given
  AnsiString Host;      // after "//" up to the next "/"
  AnsiString Path;      // the rest, without a leading "/"
  AnsiString Params;    // after ";"
  AnsiString Query;     // after "?"
  AnsiString Fragment;  // after "#"
  bool PathRooted = false;  // the path began with "/"
  bool IsFileUrl = false;   // Scheme is "file"
};

// The known schemes, in the order SplitUrl tries them.
extern const std::array<std::string_view, 11> UrlSchemes;

void SplitUrl(std::string_view url, TURLComponents& parts);
// The URL that url names when read relative to base; parts receives the parts of the result.
AnsiString ResolveUrl(std::string_view base, std::string_view url, TURLComponents& parts);

// Text begins with a known scheme and ":", or with "www" (case ignored).
bool HasUrlScheme(std::string_view text);
// Text is a web or mail address rather than a file name.
bool IsUrl(std::string_view text);
// url with "http://" in front unless HasUrlScheme holds.
AnsiString AddHttpPrefix(std::string_view url);

// What IsUrl asks of the option store (the user's list of top-level domain names) and of the
// text locale (capitalised words). Their owners register an implementation; until then the
// default list of domains and an ASCII-only capitalisation test stand in.
class TUrlTextRules {
public:
  virtual ~TUrlTextRules() = default;
  // The extension, without its dot, is in the list of domain names (compared without case).
  virtual bool IsTopLevelDomain(std::string_view extension) const = 0;
  virtual bool IsCapitalizedWord(std::string_view word) const = 0;
};
// nullptr restores the stand-in. The object must outlive its registration.
void SetUrlTextRules(const TUrlTextRules* rules);
