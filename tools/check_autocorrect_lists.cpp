// Build-time check of the built-in AutoCorrect lists (resources/TXT): no list holds the
// front-coding bytes 0x0E..0x1F (the lists are kept plain), and in each replacement list of a
// language whose hunspell dictionary is installed every left text is a word the dictionary does
// not know and every word of a right text one it knows. A language without its dictionary is
// reported and passed over. Writes the stamp file when every list passes; exits 1 otherwise.
//
//   check_autocorrect_lists <resources/TXT folder> <hunspell folder> <stamp file>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Windows-1252 0x80..0x9F (0 where undefined).
constexpr char16_t kHigh1252[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Utf8Of1252(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    char32_t code = c;
    if (c >= 0x80 && c < 0xA0) code = kHigh1252[c - 0x80];
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

bool HasLetter(const std::string& text) {
  for (const unsigned char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return true;
  return false;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The dictionary of a language number, when one is installed.
std::unique_ptr<Hunspell> Dictionary(const fs::path& folder, int language) {
  const char* name = language == 9 ? "en_US" : language == 7 ? "de_DE" : language == 12 ? "fr_FR" : language == 10 ? "es_ES" : nullptr;
  if (!name) return nullptr;
  const fs::path aff = folder / (std::string(name) + ".aff"), dic = folder / (std::string(name) + ".dic");
  if (!fs::exists(aff) || !fs::exists(dic)) return nullptr;
  return std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
}

// The text in the dictionary's encoding (the lists are Windows-1252).
std::string ForDictionary(Hunspell& dictionary, const std::string& text) {
  const std::string encoding = dictionary.get_dict_encoding();
  return encoding == "UTF-8" ? Utf8Of1252(text) : text;
}

// The words of a right text: "^s^" a space, the superscript mark dropped, split at spaces, outer
// punctuation taken off.
std::vector<std::string> Words(std::string right) {
  for (size_t at; (at = right.find("^s^")) != std::string::npos;) right.replace(at, 3, " ");
  for (size_t at; (at = right.find("^^")) != std::string::npos;) right.erase(at, 2);
  std::vector<std::string> words;
  std::istringstream in(right);
  std::string word;
  const std::string outer = ".,;:!?()\"";
  while (in >> word) {
    while (!word.empty() && outer.find(word.back()) != std::string::npos) word.pop_back();
    while (!word.empty() && outer.find(word.front()) != std::string::npos) word.erase(word.begin());
    if (HasLetter(word)) words.push_back(word);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: check_autocorrect_lists <TXT folder> <hunspell folder> <stamp file>\n";
    return 2;
  }
  const fs::path folder = argv[1], dictionaries = argv[2];
  int faults = 0;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    const bool pairs = name.rfind("RPLCTXT_", 0) == 0;
    if (!pairs && name.rfind("CAPSENTEX_", 0) != 0 && name.rfind("OTHEREX_", 0) != 0 && name.rfind("ORDINALS_", 0) != 0 &&
        name.rfind("LIGATUREEX_", 0) != 0)
      continue;
    const std::vector<std::string> lines = Lines(file);
    for (size_t i = 0; i < lines.size(); ++i)
      for (const unsigned char c : lines[i])
        if (c >= 0x0E && c <= 0x1F) {
          std::cerr << file.filename().string() << ":" << i + 1 << ": front-coding byte " << int(c) << "\n";
          ++faults;
          break;
        }
    if (!pairs) continue;
    const std::string suffix = name.substr(8);
    if (suffix == "DEF") continue;
    const int language = std::stoi(suffix);
    std::unique_ptr<Hunspell> dictionary = Dictionary(dictionaries, language);
    if (!dictionary) {
      std::cout << file.filename().string() << ": no hunspell dictionary of language " << language << ", not checked\n";
      continue;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t tab = lines[i].find('\t');
      if (tab == std::string::npos) continue;
      const std::string left = lines[i].substr(0, tab), right = lines[i].substr(tab + 1);
      if (!HasLetter(left)) continue;  // the signs of the default pairs
      if (dictionary->spell(ForDictionary(*dictionary, left))) {
        std::cerr << file.filename().string() << ":" << i + 1 << ": the left text \"" << Utf8Of1252(left)
                  << "\" is a word of the dictionary\n";
        ++faults;
      }
      for (const std::string& word : Words(right))
        if (!dictionary->spell(ForDictionary(*dictionary, word))) {
          std::cerr << file.filename().string() << ":" << i + 1 << ": the right text's \"" << Utf8Of1252(word)
                    << "\" is no word of the dictionary\n";
          ++faults;
        }
    }
  }
  if (faults) return 1;
  std::ofstream(argv[3]) << "checked\n";
  return 0;
}
