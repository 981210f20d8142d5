#pragma once
// Document information in scripts no Western code page holds, for the readers' and writers'
// round trips: Greek, Japanese and a mix with the characters each format must escape, a
// character beyond the 16-bit range and one above U+7FFF (a negative number in RTF).
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "document/Doc.h"

namespace testsupport {

struct TPropertiesSample {
  const char* What;
  TDocProperties Properties;
};

inline std::vector<TPropertiesSample> ScriptPropertiesSamples() {
  const auto sample = [](const char* what, std::u16string title, std::u16string subject, std::u16string author,
                         std::u16string lastSavedBy, std::u16string keywords, std::u16string comments) {
    TPropertiesSample s{what, {}};
    s.Properties.Title = std::move(title);
    s.Properties.Subject = std::move(subject);
    s.Properties.Author = std::move(author);
    s.Properties.LastSavedBy = std::move(lastSavedBy);
    s.Properties.Keywords = std::move(keywords);
    s.Properties.Comments = std::move(comments);
    return s;
  };
  return {
      sample("Greek", u"Καλημέρα", u"Καλημέρα κόσμε", u"Γιώργος Παπαδόπουλος", u"Ελένη", u"Καλημέρα, ελληνικά",
             u"Σχόλια για το έγγραφο"),
      sample("Japanese", u"文書のタイトル", u"件名", u"山田太郎", u"鈴木花子", u"文書, タイトル",
             u"これはコメントです。"),
      sample("mixed", u"Καλημέρα 文書のタイトル café", u"{braces} \\ <tag> & \"quoted\" 'apostrophe'",
             u"Ann 한국어", u"𝄞 clef", u"a, b; Καλημέρα", u"plain ASCII only"),
  };
}

// Empty when the six texts agree; else the first that differs, both sides in UTF-8.
inline std::string PropertiesTextDifference(const TDocProperties& expected, const TDocProperties& actual) {
  const struct {
    const char* Name;
    WideString TDocProperties::*Field;
  } fields[] = {
      {"title", &TDocProperties::Title},           {"subject", &TDocProperties::Subject},
      {"author", &TDocProperties::Author},         {"last saved by", &TDocProperties::LastSavedBy},
      {"keywords", &TDocProperties::Keywords},     {"comments", &TDocProperties::Comments},
  };
  for (const auto& field : fields)
    if (expected.*field.Field != actual.*field.Field)
      return std::string(field.Name) + ": expected \"" + WideToUtf8String(expected.*field.Field) + "\", got \"" +
             WideToUtf8String(actual.*field.Field) + "\"";
  return {};
}

}  // namespace testsupport
