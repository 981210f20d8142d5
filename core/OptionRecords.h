#pragma once
// The one table of option keys: section, name, type, limits and default of every plain value
// of TOptions, in the order of loading. The option store reads and writes sections through
// it; the values with encodings of their own are handled by the store itself.
#include <cstdint>
#include <vector>

#include "core/Options.h"
#include "core/OptionsHost.h"

class TSettingsStorage;

enum class TOptionType : uint8_t {
  Int,
  Bool,
  String,
  NoteKind,  // stored as a boolean, held as 1 (false) or 2 (true)
};

enum : uint8_t {
  ofStoredPath = 1,  // kept in its stored short form in the settings
  ofNoTableSave = 2,  // written by the store's own save rule
  ofNoTableLoad = 4,  // read by the store's own load rule
};

struct TOptionLimits {
  int32_t Min = 0, Default = 0, Max = 0;
  AnsiString Text;  // default of a string value
};

struct TOptionRecord {
  const char* Section;  // key name as given to OpenKey
  const char* Name;
  TOptionType Type;
  int32_t Min, Default, Max;
  const char* DefaultText;
  // Limits that depend on the screen, the date or the user; null for the constants above.
  void (*Computed)(const TOptionsEnvironment& env, TOptionLimits& limits);
  void* (*Field)(TOptions& options);
  uint8_t Flags;

  TOptionLimits Limits(const TOptionsEnvironment& env) const;
};

// A default that belongs to another part of the program and is not fixed yet.
// TODO(clipboard manager): its default paste-special format.
inline constexpr int32_t kDefaultPasteSpecialFormat = 0;
// The filters of the "Save Picture As" dialog: bmp, emf, wmf, jpg, gif, png, tif.
inline constexpr int32_t kPictureSaveFormatCount = 7;

const std::vector<TOptionRecord>& OptionRecords();

// Reads (or writes) every table value of one section; the caller opens the key first.
void LoadOptionSection(TSettingsStorage& storage, const char* section, TOptions& options, const TOptionsEnvironment& env);
void SaveOptionSection(TSettingsStorage& storage, const char* section, const TOptions& options);
// Sets every table value to its default.
void ResetOptions(TOptions& options, const TOptionsEnvironment& env);

// The day number of the current local date.
int32_t TodayDayNumber();
// The stand-in environment: screen 1024 x 768, today's day number, the login name and the
// user locale's measuring system.
TOptionsEnvironment DefaultOptionsEnvironment();
