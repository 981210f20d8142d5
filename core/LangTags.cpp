/*
 * Converts between language tags such as "de-DE" and numeric locale identifiers, and fetches a
 * locale's display name. Two constant tables hold the data: whole tags with their identifiers, and
 * language codes with their primary language numbers. LangTagToLcid searches the first table and
 * falls back to the second, while LcidToLangTag scans the first by number. An identifier without a
 * tag is written as a decimal number, which LangTagToLcid accepts, so an identifier turned into
 * text by LcidToLangTag reads back unchanged.
 */
#include "core/LangTags.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

// Must stay sorted by strcmp order of the text, because FindCode searches it by halves and an
// entry out of place may not be found. The hyphen sorts before digits and letters, so "ko-KR"
// precedes "kok-IN"; digits sort before capitals, so "en-029" precedes "en-AU".
const TLangStrAndIntCode LocaleTags[] = {
    {"af-ZA", 1078}, {"am-ET", 1118}, {"ar-AE", 14337}, {"ar-BH", 15361}, {"ar-DZ", 5121},
    {"ar-EG", 3073}, {"ar-IQ", 2049}, {"ar-JO", 11265}, {"ar-KW", 13313}, {"ar-LB", 12289},
    {"ar-LY", 4097}, {"ar-MA", 6145}, {"ar-OM", 8193}, {"ar-QA", 16385}, {"ar-SA", 1025},
    {"ar-SY", 10241}, {"ar-TN", 7169}, {"ar-YE", 9217}, {"arn-CL", 1146}, {"as-IN", 1101},
    {"az-AZ-Cyrl", 2092}, {"az-AZ-Latn", 1068}, {"ba-RU", 1133}, {"be-BY", 1059}, {"bg-BG", 1026},
    {"bn-BD", 2117}, {"bn-IN", 1093}, {"bo-CN", 1105}, {"br-FR", 1150}, {"bs-BA-Cyrl", 8218},
    {"bs-BA-Latn", 5146}, {"ca-ES", 1027}, {"co-FR", 1155}, {"cs-CZ", 1029}, {"cy-GB", 1106},
    {"da-DK", 1030}, {"de-AT", 3079}, {"de-CH", 2055}, {"de-DE", 1031}, {"de-LI", 5127},
    {"de-LU", 4103}, {"dsb-DE", 2094}, {"dv-MV", 1125}, {"el-GR", 1032}, {"en-029", 9225},
    {"en-AU", 3081}, {"en-BZ", 10249}, {"en-CA", 4105}, {"en-GB", 2057}, {"en-IE", 6153},
    {"en-IN", 16393}, {"en-JM", 8201}, {"en-MY", 17417}, {"en-NZ", 5129}, {"en-PH", 13321},
    {"en-SG", 18441}, {"en-TT", 11273}, {"en-US", 1033}, {"en-ZA", 7177}, {"en-ZW", 12297},
    {"es-AR", 11274}, {"es-BO", 16394}, {"es-CL", 13322}, {"es-CO", 9226}, {"es-CR", 5130},
    {"es-DO", 7178}, {"es-EC", 12298}, {"es-ES", 3082}, {"es-ES-ts", 1034}, {"es-GT", 4106},
    {"es-HN", 18442}, {"es-MX", 2058}, {"es-NI", 19466}, {"es-PA", 6154}, {"es-PE", 10250},
    {"es-PR", 20490}, {"es-PY", 15370}, {"es-SV", 17418}, {"es-US", 21514}, {"es-UY", 14346},
    {"es-VE", 8202}, {"et-EE", 1061}, {"eu-ES", 1069}, {"fa-IR", 1065}, {"fi-FI", 1035},
    {"fil-PH", 1124}, {"fo-FO", 1080}, {"fr-BE", 2060}, {"fr-CA", 3084}, {"fr-CH", 4108},
    {"fr-FR", 1036}, {"fr-LU", 5132}, {"fr-MC", 6156}, {"fy-NL", 1122}, {"ga-IE", 2108},
    {"gl-ES", 1110}, {"gsw-FR", 1156}, {"gu-IN", 1095}, {"ha-NG-Latn", 1128}, {"he-IL", 1037},
    {"hi-IN", 1081}, {"hr-BA", 4122}, {"hr-HR", 1050}, {"hsb-DE", 1070}, {"hu-HU", 1038},
    {"hy-AM", 1067}, {"id-ID", 1057}, {"ig-NG", 1136}, {"ii-CN", 1144}, {"is-IS", 1039},
    {"it-CH", 2064}, {"it-IT", 1040}, {"iu-CA-Cans", 1117}, {"iu-CA-Latn", 2141}, {"ja-JP", 1041},
    {"ka-GE", 1079}, {"kk-KZ", 1087}, {"kl-GL", 1135}, {"km-KH", 1107}, {"kn-IN", 1099},
    {"ko-KR", 1042}, {"kok-IN", 1111}, {"ky-KG", 1088}, {"lb-LU", 1134}, {"lo-LA", 1108},
    {"lt-LT", 1063}, {"lv-LV", 1062}, {"mi-NZ", 1153}, {"mk-MK", 1071}, {"ml-IN", 1100},
    {"mn-CN-Mong", 2128}, {"mn-MN", 1104}, {"moh-CA", 1148}, {"mr-IN", 1102}, {"ms-BN", 2110},
    {"ms-MY", 1086}, {"mt-MT", 1082}, {"nb-NO", 1044}, {"ne-NP", 1121}, {"nl-BE", 2067},
    {"nl-NL", 1043}, {"nn-NO", 2068}, {"nso-ZA", 1132}, {"oc-FR", 1154}, {"or-IN", 1096},
    {"pa-IN", 1094}, {"pl-PL", 1045}, {"prs-AF", 1164}, {"ps-AF", 1123}, {"pt-BR", 1046},
    {"pt-PT", 2070}, {"qut-GT", 1158}, {"quz-BO", 1131}, {"quz-EC", 2155}, {"quz-PE", 3179},
    {"rm-CH", 1047}, {"ro-RO", 1048}, {"ru-RU", 1049}, {"rw-RW", 1159}, {"sa-IN", 1103},
    {"sah-RU", 1157}, {"se-FI", 3131}, {"se-NO", 1083}, {"se-SE", 2107}, {"si-LK", 1115},
    {"sk-SK", 1051}, {"sl-SI", 1060}, {"sma-NO", 6203}, {"sma-SE", 7227}, {"smj-NO", 4155},
    {"smj-SE", 5179}, {"smn-FI", 9275}, {"sms-FI", 8251}, {"sq-AL", 1052}, {"sr-BA-Cyrl", 7194},
    {"sr-BA-Latn", 6170}, {"sr-SP-Cyrl", 3098}, {"sr-SP-Latn", 2074}, {"sv-FI", 2077}, {"sv-SE", 1053},
    {"sw-KE", 1089}, {"syr-SY", 1114}, {"ta-IN", 1097}, {"te-IN", 1098}, {"tg-TJ-Cyrl", 1064},
    {"th-TH", 1054}, {"tk-TM", 1090}, {"tn-ZA", 1074}, {"tr-TR", 1055}, {"tt-RU", 1092},
    {"tzm-DZ-Latn", 2143}, {"ug-CN", 1152}, {"uk-UA", 1058}, {"ur-PK", 1056}, {"uz-UZ-Cyrl", 2115},
    {"uz-UZ-Latn", 1091}, {"vi-VN", 1066}, {"wo-SN", 1160}, {"xh-ZA", 1076}, {"yo-NG", 1130},
    {"zh-CN", 2052}, {"zh-HK", 3076}, {"zh-MO", 5124}, {"zh-SG", 4100}, {"zh-TW", 1028},
    {"zu-ZA", 1077},
};
const size_t LocaleTagCount = sizeof(LocaleTags) / sizeof(LocaleTags[0]);

// Needs the same strcmp order as LocaleTags. The numbers are primary languages without a
// sublanguage: "de" is 7, and "de-DE" above is 1024 + 7 = 1031. Numbers may repeat, as 26 does for
// "hr" and "sh", since the search goes by text.
const TLangStrAndIntCode LanguageCodes[] = {
    {"af", 54}, {"ar", 1}, {"as", 77}, {"az", 44}, {"be", 35}, {"bg", 2}, {"bn", 69}, {"ca", 3},
    {"cs", 5}, {"da", 6}, {"de", 7}, {"el", 8}, {"en", 9}, {"es", 10}, {"et", 37}, {"eu", 45},
    {"fa", 41}, {"fi", 11}, {"fo", 56}, {"fr", 12}, {"gl", 86}, {"gu", 71}, {"he", 13}, {"hi", 57},
    {"hr", 26}, {"hu", 14}, {"hy", 43}, {"id", 33}, {"is", 15}, {"it", 16}, {"ja", 17}, {"ka", 55},
    {"kk", 63}, {"kn", 75}, {"ko", 18}, {"ks", 96}, {"ky", 64}, {"lt", 39}, {"lv", 38}, {"mk", 47},
    {"ml", 76}, {"mn", 80}, {"mr", 78}, {"ms", 62}, {"ne", 97}, {"nl", 19}, {"no", 20}, {"or", 72},
    {"pl", 21}, {"pt", 22}, {"ro", 24}, {"ru", 25}, {"sa", 79}, {"sd", 89}, {"sh", 26}, {"sk", 27},
    {"sl", 36}, {"sq", 28}, {"sv", 29}, {"sw", 65}, {"ta", 73}, {"te", 74}, {"th", 30}, {"tr", 31},
    {"tt", 68}, {"uk", 34}, {"ur", 32}, {"uz", 67}, {"vi", 42}, {"zh", 4},
};
const size_t LanguageCodeCount = sizeof(LanguageCodes) / sizeof(LanguageCodes[0]);

namespace {

// Binary search with an ordinal, case-sensitive comparison; -1 when absent.
int FindCode(const TLangStrAndIntCode* table, size_t count, const std::string& text) {
  const TLangStrAndIntCode* end = table + count;
  const TLangStrAndIntCode* it = std::lower_bound(
      table, end, text, [](const TLangStrAndIntCode& e, const std::string& t) { return std::strcmp(e.Text, t.c_str()) < 0; });
  // lower_bound stops at the first entry not below text, which for an absent text is just a
  // neighbour: "de-XX" lands on "dsb-DE". Hence the check for equality.
  return (it != end && text == it->Text) ? it->Code : -1;
}

}  // namespace

// Returns 0 when nothing can be made of the tag. A leading digit selects the numeric form;
// anything else is looked up in the tables, spelled exactly as there.
uint32_t LangTagToLcid(const AnsiString& tag) {
  if (tag.empty()) return 0;
  if (tag[0] >= '0' && tag[0] <= '9') {
    uint64_t value = 0;
    for (char c : tag) {
      // Reading stops at the first non-digit, so "1033x" gives 1033.
      if (c < '0' || c > '9') break;
      value = value * 10 + static_cast<unsigned>(c - '0');
      // Testing after each digit keeps value small enough that the next multiplication cannot
      // overflow 64 bits. "4294967295" is still accepted, "4294967296" gives 0.
      if (value > 0xFFFFFFFFu) return 0;
    }
    return static_cast<uint32_t>(value);
  }
  const size_t dash = tag.find('-');
  // The part before the hyphen must have at least two characters. A bare "en" has no hyphen and
  // gives 0, although LanguageCodes lists it.
  if (dash == std::string::npos || dash < 2) return 0;
  const int lcid = FindCode(LocaleTags, LocaleTagCount, tag);
  if (lcid >= 0) return static_cast<uint32_t>(lcid);
  // Not a known culture: the language's default sub-language.
  const int primary = FindCode(LanguageCodes, LanguageCodeCount, tag.substr(0, dash));
  // Adding 1024 sets sublanguage 1. "no-NO" is not in LocaleTags, but "no" is 20, so the result is
  // 1044, the identifier listed for "nb-NO". A language missing from LanguageCodes, as in
  // "gsw-XX", gives 0.
  return primary >= 0 ? static_cast<uint32_t>(primary) + 1024 : 0;
}

// A linear scan, because the table is ordered by tag and not by number. An unlisted identifier
// such as 127 comes back as "127".
AnsiString LcidToLangTag(uint32_t lcid) {
  for (size_t i = 0; i < LocaleTagCount; ++i)
    if (static_cast<uint32_t>(LocaleTags[i].Code) == lcid) return LocaleTags[i].Text;
  return std::to_string(lcid);
}

// The name comes back in the user's ANSI code page, unlike the names in TLangManager, which are
// UTF-8, so the two must not be mixed or compared byte by byte. It is empty when the system has no
// name for the locale.
AnsiString GetLangNameOfLocale(uint32_t lcid) {
  std::u16string name;
  if (!GetLocaleInfoText(lcid, kLocaleSLanguage, name)) return {};
  return WideToCodePage(UserAnsiCodePage, name);
}
