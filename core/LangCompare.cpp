#include "core/LangCompare.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace {

std::vector<uint32_t>& LocaleStack() {
  static std::vector<uint32_t> stack;
  return stack;
}

template <typename Ch>
Ch FoldAscii(Ch c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Ch>(c + ('a' - 'A')) : c;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Compares at most n units of two texts; n < 0 means "up to the terminating zero".
template <typename Ch>
int CompareUnits(const Ch* a, const Ch* b, int n, bool ignoreCase) {
  for (int i = 0; n < 0 || i < n; ++i) {
    auto ca = static_cast<std::make_unsigned_t<Ch>>(ignoreCase ? FoldAscii(a[i]) : a[i]);
    auto cb = static_cast<std::make_unsigned_t<Ch>>(ignoreCase ? FoldAscii(b[i]) : b[i]);
    if (ca != cb) return Sign(static_cast<int>(ca) - static_cast<int>(cb));
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace

int LangStrComp(const char* p1, const char* p2) { return CompareUnits(p1, p2, -1, false); }
int LangStrIComp(const char* p1, const char* p2) { return CompareUnits(p1, p2, -1, true); }
int LangStrLComp(const char* p1, const char* p2, int n) { return CompareUnits(p1, p2, n, false); }
int LangStrLIComp(const char* p1, const char* p2, int n) { return CompareUnits(p1, p2, n, true); }

void PushLangLocale(uint32_t locale) { LocaleStack().push_back(locale); }
void PopLangLocale() {
  if (!LocaleStack().empty()) LocaleStack().pop_back();
}

int LangCompareLocaleW(uint32_t /*locale*/, const WideString& s1, const WideString& s2, bool ignoreCase) {
  const size_t n = std::min(s1.size(), s2.size());
  const int r = CompareUnits(s1.data(), s2.data(), static_cast<int>(n), ignoreCase);
  if (r != 0) return r;
  return s1.size() < s2.size() ? -1 : (s1.size() > s2.size() ? 1 : 0);
}
