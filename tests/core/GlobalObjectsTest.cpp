/*
 * Exercises the life cycle of the process-wide managers and buffers: CreateGlobalManagers builds
 * the set, FreeGlobalManagers takes it down and nulls the global pointers. Settings such as the
 * colour scheme and the user's locale are put in place before the set is created, and the tests
 * then read them back through the created objects and globals. Because this state is shared by the
 * whole process, each test frees its set and resets the trace, scheme or locale it changed. The
 * core library's counted initialisation is tested last.
 */
#include "core/GlobalObjects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/CaretBitmap.h"
#include "core/Colors.h"
#include "core/KeyboardLayouts.h"
#include "core/LangManager.h"
#include "core/Memory.h"
#include "core/TabTables.h"
#include "platform/Locale.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// Set only in builds with AddressSanitizer whose leak-checking header is available; elsewhere the
// leak check is compiled out.
#define QUILLORA_LEAK_CHECK 1
#endif

namespace {

TEST(GlobalObjects, FreedInExactlyTheReverseOrderOfCreation) {
  std::vector<std::string> trace;
  SetGlobalObjectTrace(&trace);
  CreateGlobalManagers();
  CreateGlobalManagers();  // a second call while the set exists changes nothing
  FreeGlobalManagers();
  // The trace is a local vector, so its pointer is withdrawn before the vector goes out of scope.
  SetGlobalObjectTrace(nullptr);

  const std::vector<std::string> steps = GlobalObjectSteps();
  // One create and one free entry per step. A second creation that did anything would make the
  // trace longer.
  ASSERT_EQ(trace.size(), 2 * steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(trace[i], "create " + steps[i]);
    // Reading from the back pairs the last free with the first create: with n steps, entry 2n - 1
    // frees step 0.
    EXPECT_EQ(trace[trace.size() - 1 - i], "free " + steps[i]);
  }
  auto at = [&](const char* name) { return std::find(steps.begin(), steps.end(), name) - steps.begin(); };
  EXPECT_LT(at("ServiceBitmap"), at("FontManager"));
  EXPECT_LT(at("FontManager"), at("ColorManager"));
  EXPECT_LT(at("TabManager"), at("KeyboardLayouts"));
}

TEST(GlobalObjects, ObjectsLiveExactlyBetweenCreateAndFree) {
  // The second round shows that the set can be built again after being freed.
  for (int round = 0; round < 2; ++round) {
    CreateGlobalManagers();
    ASSERT_TRUE(GlobalManagersExist());
    ASSERT_NE(ColorManager, nullptr);
    ASSERT_NE(TabManager, nullptr);
    ASSERT_NE(WavePoints, nullptr);
    EXPECT_EQ(WavePoints->Size(), kWavePointsSize);
    ASSERT_NE(LinePaintBuffer, nullptr);
    for (TMemory* buffer : LineLayoutBuffers) ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(&ScratchMemory(), LineLayoutBuffers[0]);
    ASSERT_NE(KeyboardLayouts, nullptr);
    ASSERT_NE(CaretBitmap, nullptr);
    CaretBitmap->SetShape(2, 18);
    EXPECT_TRUE(KeyboardLayouts->Layouts.empty());  // loaded by its owner before use
    // Only the second round touches the language manager, so the set is freed once without it
    // having been used here and once with it.
    if (round == 1) LangManager().AddToHistory(1031);  // made on first use, freed with the set

    // Use them, so that freeing has something to free.
    TTabTable table;
    table.AddTab(PackTabStop(720, 0, 0));
    EXPECT_GE(TabManager->FindOrAdd(table), 0);
    LineLayoutBuffers[0]->AppendInt(7);
    void* block = nullptr;
    int32_t capacity = 0;
    // A request for 300 bytes yields a capacity of 512. The block belongs to the caller, who
    // releases it with free below.
    TMemory::GrowBuffer(block, capacity, 300);
    EXPECT_EQ(capacity, 512);
    // Four bytes are the single int32_t appended above.
    EXPECT_EQ(LineLayoutBuffers[0]->Size(), 4);  // the borrowed scratch kept its own bytes
    std::free(block);

    FreeGlobalManagers();
    EXPECT_FALSE(GlobalManagersExist());
    EXPECT_EQ(ColorManager, nullptr);
    EXPECT_EQ(TabManager, nullptr);
    EXPECT_EQ(KeyboardLayouts, nullptr);
    EXPECT_EQ(CaretBitmap, nullptr);
    EXPECT_EQ(WavePoints, nullptr);
    EXPECT_EQ(LinePaintBuffer, nullptr);
    for (TMemory* buffer : LineLayoutBuffers) EXPECT_EQ(buffer, nullptr);
    EXPECT_NE(&ScratchMemory(), nullptr);  // the standby serves again
  }
#ifdef QUILLORA_LEAK_CHECK
  // The call returns nonzero when it finds leaked memory, so anything the two rounds left
  // unreachable fails the test.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST(GlobalObjects, ColorManagerReadsTheRegisteredScheme) {
  TColorScheme scheme;
  scheme.Colors[cePageBackground] = RgbColor(1, 2, 3);
  // The scheme is registered by pointer, so it is unregistered before this local object ends.
  SetCurrentColorScheme(&scheme);
  CreateGlobalManagers();
  EXPECT_EQ(ColorManager->SchemePalette()[cePageBackground], RgbColor(1, 2, 3));
  FreeGlobalManagers();
  SetCurrentColorScheme(nullptr);
  CreateGlobalManagers();
  // With no scheme registered, the palette shows the colours of a default-constructed
  // TColorScheme.
  EXPECT_EQ(ColorManager->SchemePalette()[cePageBackground], TColorScheme().GetColor(cePageBackground));
  FreeGlobalManagers();
}

TEST(GlobalObjects, UserCodePageFollowsTheUsersLocale) {
  const struct {
    uint32_t Lcid;
    int32_t CodePage, Charset;
  } cases[] = {{1033, 1252, 0}, {1049, 1251, 204}, {1032, 1253, 161}, {1041, 932, 128}};
  for (const auto& c : cases) {
    // The locale is set before creation, and each case builds a fresh set: 1049, for instance,
    // must give code page 1251 and charset 204.
    SetUserDefaultLcid(c.Lcid);
    CreateGlobalManagers();
    EXPECT_EQ(UserAnsiCodePage, c.CodePage) << c.Lcid;
    EXPECT_EQ(UserCharset, c.Charset) << c.Lcid;
    FreeGlobalManagers();
  }
  SetUserDefaultLcid(0);
}

TEST(GlobalObjects, StartingUpGoesFromTrueToFalseOnce) {
  InitializeCoreLibrary("/usr/bin/quillora");
  EXPECT_TRUE(StartingUp());
  EndStartingUp();
  // The count is now two, so two finalisations are needed. The repeated call must not turn
  // StartingUp back to true.
  InitializeCoreLibrary("/usr/bin/quillora");  // only counted
  EXPECT_FALSE(StartingUp());
  CreateGlobalManagers();
  FinalizeCoreLibrary();
  EXPECT_TRUE(GlobalManagersExist());  // the first initialisation is still open
  FinalizeCoreLibrary();
  EXPECT_FALSE(GlobalManagersExist());  // the last one frees what is left
}

}  // namespace
