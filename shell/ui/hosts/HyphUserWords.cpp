/*
 * Copies one language's user words between the hyphenation manager's data and the record the
 * dialogs edit, with the modified mark carried both ways.
 */
#include "shell/ui/hosts/HyphUserWords.h"

#include "language/HyphManager.h"

THyphUserWords THyphUserWordsHost::LoadUserWords(int32_t language) {
  const TLangHyphData& data = HyphManager().GetLangHyphData(language);
  THyphUserWords words;
  for (const TLangHyphData::TUserWord& word : data.UserWords) words.Keys.push_back(word.Word);
  words.Lines = data.UserPatterns;
  words.Modified = data.UserWordsModified;
  return words;
}

void THyphUserWordsHost::StoreUserWords(int32_t language, const THyphUserWords& words) {
  TLangHyphData& data = HyphManager().GetLangHyphData(language);
  data.UserWords.clear();
  data.UserPatterns.clear();
  // Keys and lines pair by position, and the shorter list ends the loop: 3 keys with 2 lines store
  // 2 words. Both target lists start empty, so i is also the index of the word's pattern.
  for (size_t i = 0; i < words.Keys.size() && i < words.Lines.size(); ++i) {
    data.UserWords.push_back({words.Keys[i], static_cast<int32_t>(i)});
    data.UserPatterns.push_back(words.Lines[i]);
  }
  data.UserWordsModified = words.Modified;
}
