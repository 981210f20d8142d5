#pragma once
// TIniFile: the settings storage as "Quillora.ini", in the layout Windows versions of the
// program read and write: "[" + key prefix + section + "]" lines followed by name=text lines,
// CR LF line ends. A TIniFile is opened either for reading or for writing, never both; a
// writing one builds the file from scratch and replaces the old file only on Commit (or
// destruction), atomically.
//
// Files are written in UTF-8. A file that is not valid UTF-8 was made on Windows and is read
// as Windows-1252.
#include <filesystem>
#include <memory>
#include <vector>

#include "core/SettingsStorage.h"
#include "core/StringList.h"

// The values of one section: names sorted (ignoring case), each pointing at its text.
class TIniFileGroup {
public:
  TStringList Names;   // object = index into Texts
  TStringList Texts;
  // Index of the text of a name, or -1.
  int Find(const AnsiString& name) const;
};

class TIniFile : public TSettingsStorage {
public:
  enum TMode : uint8_t { ReadMode = 0, WriteMode = 1 };

  TIniFile(const std::filesystem::path& fileName, TMode mode);
  // A writing file is committed here when Commit was not called; failures are then lost, so
  // callers that care call Commit themselves.
  ~TIniFile() override;

  bool KeyExists(const AnsiString& name) override;
  void OpenKey(const AnsiString& name) override;
  bool ReadBool(const AnsiString& name, bool defaultValue) override;
  int32_t ReadInteger(const AnsiString& name, int32_t minValue, int32_t maxValue, int32_t defaultValue) override;
  AnsiString ReadString(const AnsiString& name, const AnsiString& defaultValue) override;
  void WriteBool(const AnsiString& name, bool value) override;
  void WriteInteger(const AnsiString& name, int32_t value) override;
  void WriteString(const AnsiString& name, const AnsiString& value) override;
  bool ValueExists(const AnsiString& name) override;
  int Commit() override;

  TMode Mode() const { return FMode; }
  const std::filesystem::path& FileName() const { return FFileName; }
  // The file's bytes as a writing TIniFile will save them.
  AnsiString Text() const;

  // Splits file bytes into lines at CR LF, CR or LF, decoding Windows-1252 when the bytes
  // are not UTF-8. Exposed for tests.
  static std::vector<AnsiString> DecodeLines(const std::string& bytes);

private:
  void Load();
  const AnsiString* FindText(const AnsiString& name) const;

  std::filesystem::path FFileName;
  TMode FMode;
  // Reading mode: sorted section names, each with its group as object (owned by FGroups).
  TStringList FSections;
  std::vector<std::unique_ptr<TIniFileGroup>> FGroups;
  // Writing mode: the lines of the file being built.
  std::vector<AnsiString> FLines;
  TIniFileGroup* FCurrent = nullptr;
  bool FDirty = false;
};

// Parses a decimal integer as the ini reader accepts it: optional blanks, an optional sign
// and digits, within 32 bits. False for anything else.
bool ParseIniInteger(const AnsiString& text, int32_t& value);
