#include "core/GlobalObjects.h"

#include <cstring>
#include <memory>

#include "core/CaretBitmap.h"
#include "core/Colors.h"
#include "core/DataLocations.h"
#include "core/FontManager.h"
#include "core/FontSubstitutes.h"
#include "core/KerningPairs.h"
#include "core/KeyboardLayouts.h"
#include "core/LangManager.h"
#include "core/Memory.h"
#include "core/TabTables.h"
#include "platform/CodePage.h"
#include "platform/FontSystem.h"
#include "platform/Locale.h"
#include "platform/ServiceBitmap.h"

std::array<TMemory*, kLineLayoutBuffers> LineLayoutBuffers = {};
TMemory* LinePaintBuffer = nullptr;
TMemory* WavePoints = nullptr;
TServiceBitmap* ServiceBitmap = nullptr;
TCanvas* ServiceDC = nullptr;
int32_t UserCharset = 0;
int32_t UserAnsiCodePage = 1252;

namespace {

int gInitCount = 0;
bool gStartingUp = false;
bool gManagersExist = false;
size_t gCreatedSteps = 0;
std::vector<std::string>* gTrace = nullptr;

const TColorScheme* gRegisteredScheme = nullptr;
std::unique_ptr<TColorScheme> gStandInScheme;
// TMemory::GrowBuffer borrows this one while the set exists.
TMemory* gGrowScratch = nullptr;

template <typename T>
void Release(T*& object) {
  delete object;
  object = nullptr;
}

void CreateBuffers(int first, int count) {
  for (int i = first; i < first + count; ++i) LineLayoutBuffers[i] = new TMemory;
}
void FreeBuffers(int first, int count) {
  for (int i = first + count - 1; i >= first; --i) Release(LineLayoutBuffers[i]);
}

void CreateUserCodePage() {
  const int codePage = LcidAnsiCodePage(UserDefaultLcid());
  // Locales that Windows serves with Unicode only have no ANSI page: Western European stands in.
  UserAnsiCodePage = codePage > 0 && codePage != kCodePageUtf8 && IsValidCodePage(codePage) ? codePage : 1252;
  const int charset = CodePageCharset(UserAnsiCodePage);
  UserCharset = charset < 0 ? 0 : charset;
}

// Its pixels come with the first paint, at the size that paint asks for: a process that never
// paints (the tools, batch work) never holds them.
void CreateServiceBitmap() {
  ServiceBitmap = new TServiceBitmap(TServiceBitmap::LargestScreenWidth(), TServiceBitmap::LargestScreenHeight());
}

void CreateFontManager() {
  TFontSystem& system = ProcessFontSystem();
  system.SetUserCharset(static_cast<uint8_t>(UserCharset));
  TFontManager::TOptions options;
  options.FontSystem = &system;
  options.Substitutes = FontSubstitutes;
  options.UserCharset = UserCharset;
  // Portable mode: the font files beside the program are used for this run.
  if (ProgramLocation().PortableMode) options.PortableFontFolder = GetDataFolder(0);
  FontManager = new TFontManager(options);
}

void CreateColorManager() {
  if (!gRegisteredScheme) gStandInScheme = std::make_unique<TColorScheme>();
  ColorManager = new TColorManager(gRegisteredScheme ? *gRegisteredScheme : *gStandInScheme);
}
void FreeColorManager() {
  Release(ColorManager);
  gStandInScheme.reset();
}

struct TStep {
  const char* Name;
  void (*Create)();
  void (*Free)();
};

// The fixed order of creation; freeing runs it backwards. A step without functions is a place
// kept for an object that its subsystem adds here when it exists.
const TStep kSteps[] = {
    // The font-substitute table (font names and their substitutes): the font subsystem.
    {"FontSubstitutes", [] { FontSubstitutes = new TFontSubstituteTable; }, [] { Release(FontSubstitutes); }},
    {"LineLayoutBuffers 0-2", [] { CreateBuffers(0, 3); gGrowScratch = LineLayoutBuffers[0]; },
     [] { gGrowScratch = nullptr; FreeBuffers(0, 3); }},
    {"WavePoints", [] { WavePoints = new TMemory; WavePoints->SetSize(kWavePointsSize); }, [] { Release(WavePoints); }},
    {"LinePaintBuffer", [] { LinePaintBuffer = new TMemory; }, [] { Release(LinePaintBuffer); }},
    {"ServiceBitmap", CreateServiceBitmap, [] { Release(ServiceBitmap); }},
    {"ServiceDC", [] { ServiceDC = ServiceBitmap->Canvas(); }, [] { ServiceDC = nullptr; }},
    {"UserCharset", CreateUserCodePage, [] { UserCharset = 0; UserAnsiCodePage = 1252; }},
    {"CaretBitmap", [] { CaretBitmap = new TCaretBitmap; }, [] { Release(CaretBitmap); }},
    {"LineLayoutBuffers 3-5", [] { CreateBuffers(3, 3); }, [] { FreeBuffers(3, 3); }},
    {"FontManager", CreateFontManager, [] { Release(FontManager); }},
    {"ColorManager", CreateColorManager, FreeColorManager},
    {"KerningManager", [] { KerningManager = new TKerningManager; }, [] { Release(KerningManager); }},
    // The style manager: the style subsystem.
    {"StyleManager", nullptr, nullptr},
    {"TabManager", [] { TabManager = new TTabManager; }, [] { Release(TabManager); }},
    {"KeyboardLayouts", [] { KeyboardLayouts = new TKeyboardLayouts; }, [] { Release(KeyboardLayouts); }},
    {"LineLayoutBuffers 6", [] { CreateBuffers(6, 1); }, [] { FreeBuffers(6, 1); }},
    // The two lists of line layout: the line formatter.
    {"LineLayoutLists", nullptr, nullptr},
    // Made on first use, freed here whether made or not.
    {"StatusBarIcons", nullptr, nullptr},
    {"LangManager", nullptr, FreeLangManager},
};

constexpr size_t kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);
// Functions registered for steps that higher libraries provide.
std::array<TStep, kStepCount> gRegistered = {};

void (*CreateOf(size_t i))() { return kSteps[i].Create ? kSteps[i].Create : gRegistered[i].Create; }
void (*FreeOf(size_t i))() { return kSteps[i].Create ? kSteps[i].Free : gRegistered[i].Free; }

void Trace(const char* action, const TStep& step) {
  if (gTrace) gTrace->push_back(std::string(action) + " " + step.Name);
}

void FreeCreatedSteps() {
  while (gCreatedSteps > 0) {
    const size_t i = --gCreatedSteps;
    if (auto free = FreeOf(i)) free();
    Trace("free", kSteps[i]);
  }
  gManagersExist = false;
}

}  // namespace

void InitializeCoreLibrary(const std::filesystem::path& programFile) {
  if (gInitCount++ > 0) return;
  InitProgramLocation(programFile);
  gStartingUp = true;
}

void FinalizeCoreLibrary() {
  if (gInitCount == 0 || --gInitCount > 0) return;
  if (gManagersExist) FreeGlobalManagers();
}

bool StartingUp() { return gStartingUp; }
void EndStartingUp() { gStartingUp = false; }

void SetCurrentColorScheme(const TColorScheme* scheme) { gRegisteredScheme = scheme; }

void CreateGlobalManagers() {
  if (gManagersExist) return;
  gManagersExist = true;
  try {
    for (size_t i = 0; i < kStepCount; ++i) {
      if (auto create = CreateOf(i)) create();
      ++gCreatedSteps;
      Trace("create", kSteps[i]);
    }
  } catch (...) {
    // A half-made set is taken down again, so a failed start leaks nothing.
    FreeCreatedSteps();
    throw;
  }
}

void FreeGlobalManagers() { FreeCreatedSteps(); }

void RegisterGlobalObjectStep(const char* name, void (*create)(), void (*free)()) {
  for (size_t i = 0; i < kStepCount; ++i) {
    if (std::strcmp(kSteps[i].Name, name) == 0 && !kSteps[i].Create) gRegistered[i] = {kSteps[i].Name, create, free};
  }
}

bool GlobalManagersExist() { return gManagersExist; }

std::vector<std::string> GlobalObjectSteps() {
  std::vector<std::string> names;
  for (const TStep& step : kSteps) names.emplace_back(step.Name);
  return names;
}

void SetGlobalObjectTrace(std::vector<std::string>* trace) { gTrace = trace; }

TMemory& ScratchMemory() {
  // Outside the set's life (tools, tests of the buffer alone) a standby serves.
  static TMemory standby;
  return gGrowScratch ? *gGrowScratch : standby;
}
