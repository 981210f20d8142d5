#include "core/FontSubstitutes.h"

#include <algorithm>

TFontSubstituteTable* FontSubstitutes = nullptr;

namespace {

// Each literal needs a comma between name and substitute, because the constructor splits there
// without checking. The order here is free, since the names are sorted later.
constexpr const char* kSubstitutePairs[] = {
    "Arial,Helvetica", "Arial Narrow,Helvetica-Narrow", "Avant Garde,Century Gothic",
    "AvantGarde,Avant Garde", "Book Antiqua,Palatino", "Bookman,Bookman Old Style",
    "Bookman Old Style,Bookman", "Century Gothic,AvantGarde", "Century Schoolbook,NewCenturySchlbk",
    "CG Times,CG Times (W1)", "CG Times (W1),Times New Roman", "CGTimes_Scale,CG Times",
    "Chicago,Arial", "Courier 10cpi,Roman 10cpi", "Courier 12cpi,Roman 12cpi",
    "Courier 5cpi,Roman 5cpi", "Courier 6cpi,Roman 6cpi", "Courier New,Courier",
    "Courier PS,Roman PS", "Courier,Courier New", "CourierPC,MS LineDraw", "Elite,Roman 12cpi",
    "EliteD,Roman 6cpi", "Garamond MT,Garamond", "Geneva,Arial", "Gothic,Century Gothic",
    "Helv,Helvetica", "Helvetica,Arial", "Helvetica Narrow,Arial Narrow",
    "Helvetica-Narrow,Helvetica Narrow", "HGGothicE-PRO,HGPGothicE", "Kafisma,Arial",
    "Letter Gothic,Courier New", "Linedraw,Courier New", "London,Old English Text MT",
    "Los Angeles,Onyx", "Meiryo,MS Gothic", "Monaco,Courier New", "Monotype Corsiva,ZapfChancery",
    "Monotype Sorts,ZapfDingbats", "MS LineDraw,Courier New", "MT Symbol,Symbol",
    "New Century Schlbk,Century Schoolbook", "New York,Times New Roman",
    "NewCenturySchlbk,New Century Schlbk", "NLQ,Roman 10cpi", "NLQDblHigh,NLQII 10cpi",
    "Palatino,Book Antiqua", "Pica,Roman 10cpi", "PicaD,Roman 5cpi", "PS,Roman PS",
    "PSD,Roman PX", "PSNLQ,Courier PS", "Roman 10cpi,Courier 10cpi", "Roman 12cpi,Courier 12cpi",
    "Roman 5cpi,Courier 5cpi", "Roman 6cpi,Courier 6cpi", "Roman PS,Courier PS",
    "StarSymbol,OpenSymbol", "Times,Times Roman", "Times New Roman,Times",
    "Times Roman,Times New Roman", "TimesNewRoman,Times New Roman", "Tms Rmn,Times Roman",
    "Univers,Univers (W1)", "Univers (W1),Arial", "Univers_Scale,Univers",
    "Zapf Chancery,Monotype Corsiva", "Zapf Dingbats,Monotype Sorts", "ZapfChancery,Zapf Chancery",
    "ZapfDingbats,Zapf Dingbats",
};
// A comma forgotten between two literals would silently join them into one string; the lower count
// then stops the build.
static_assert(std::size(kSubstitutePairs) == 71);

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int CompareFontNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
    const auto x = static_cast<unsigned char>(FoldCase(a[i])), y = static_cast<unsigned char>(FoldCase(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal common part the shorter name comes first: "Courier" before "Courier New".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TFontSubstituteTable::TFontSubstituteTable() {
  for (const char* pair : kSubstitutePairs) {
    const std::string text = pair;
    const size_t comma = text.find(',');
    // The size before the push is the row its substitute is about to take, 0 for "Arial". Sorting
    // moves the names only, so the stored row keeps the link.
    FNames.push_back({text.substr(0, comma), static_cast<int>(FSubstitutes.size())});
    FSubstitutes.push_back(text.substr(comma + 1));
  }
  std::stable_sort(FNames.begin(), FNames.end(),
                   [](const TName& a, const TName& b) { return CompareFontNames(a.Name, b.Name) < 0; });
}

const std::string* TFontSubstituteTable::Find(const std::string& name) const {
  auto it = std::lower_bound(FNames.begin(), FNames.end(), name,
                             [](const TName& a, const std::string& n) { return CompareFontNames(a.Name, n) < 0; });
  // lower_bound gives the first name not less than the one sought, which may be a different name
  // or the end.
  if (it == FNames.end() || CompareFontNames(it->Name, name) != 0) return nullptr;
  return &FSubstitutes[it->Row];
}
