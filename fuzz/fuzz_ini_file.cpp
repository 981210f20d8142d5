// "Quillora.ini", the settings of a portable copy, lies on removable media that anything may have
// written. Reading it (UTF-8 or Windows-1252 text, any line ends) must neither crash nor loop;
// every section and value it names can be opened and read, and a number read is always within
// the range the caller gives, whatever the text holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const std::string file = [] {
    char name[] = "/tmp/fuzz_ini_file_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  TIniFile ini(file, TIniFile::ReadMode);
  const std::vector<AnsiString> lines = TIniFile::DecodeLines(bytes);
  for (const AnsiString& line : lines) {
    size_t characters = 0;  // the reader passes over lines of two characters or fewer
    for (const char c : line) characters += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
    if (characters <= 2) continue;
    if (line[0] == '[') {
      AnsiString section = line.substr(1, line.size() - 2);
      if (section.compare(0, ini.KeyPrefix.size(), ini.KeyPrefix) == 0) section.erase(0, ini.KeyPrefix.size());
      if (!ini.KeyExists(section)) __builtin_trap();
      ini.OpenKey(section);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == AnsiString::npos) continue;
    const AnsiString name = line.substr(0, eq);
    (void)ini.ValueExists(name);
    (void)ini.ReadString(name, "default");
    (void)ini.ReadBool(name, false);
    const int32_t number = ini.ReadInteger(name, -100, 100, 7);
    if (number < -100 || number > 100) __builtin_trap();
    int32_t parsed = 0;
    (void)ParseIniInteger(line.substr(eq + 1), parsed);
  }
  return 0;
}
