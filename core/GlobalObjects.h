#pragma once
// The core library's process-wide objects and start-up state.
//
// CreateGlobalManagers makes the objects in one fixed order and FreeGlobalManagers frees them in
// exactly the reverse order, so an object may use every object made before it (the font manager
// measures on the service bitmap) for its whole life. The set can be made and freed again, which
// tests use to start from a fresh set. Objects made on first use (LangManager) are freed with the
// set whether or not they were ever made.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TMemory;
class TColorScheme;
class TServiceBitmap;
class TCanvas;

// ---- start-up state

// Once, before the main block runs (a second call only counts): records where the program file
// is (the running executable when empty) and whether it runs portable, and sets StartingUp.
void InitializeCoreLibrary(const std::filesystem::path& programFile = {});
// Once, at the very end: the matching call frees whatever is still alive.
void FinalizeCoreLibrary();

// True from the core library's initialisation until the main window has finished starting up.
bool StartingUp();
// Called by the main window when start-up is done; StartingUp never becomes true again.
void EndStartingUp();

// ---- process-wide objects

void CreateGlobalManagers();
void FreeGlobalManagers();
bool GlobalManagersExist();

// The colour scheme the colour manager reads: the option store's current scheme. It registers
// it before the managers are made; until it does, a scheme of only default colours stands in.
void SetCurrentColorScheme(const TColorScheme* scheme);

// Scratch buffers of line layout and painting (what they hold is the line formatter's business);
// null outside CreateGlobalManagers ... FreeGlobalManagers.
inline constexpr int kLineLayoutBuffers = 7;
extern std::array<TMemory*, kLineLayoutBuffers> LineLayoutBuffers;
extern TMemory* LinePaintBuffer;
// The point array of wavy lines: 253440 bytes from the start.
extern TMemory* WavePoints;
inline constexpr int32_t kWavePointsSize = 253440;

// The one off-screen bitmap, in which text is measured and composed. It gets its pixels when
// something first paints, at the size asked (growing up to the largest screen); painting takes
// its canvas from it (ServiceBitmap->Canvas()). ServiceDC, the canvas made with the global
// objects, is nullptr: the bitmap has no pixels then.
extern TServiceBitmap* ServiceBitmap;
extern TCanvas* ServiceDC;

// The GDI charset and the ANSI code page of the user's default locale, fixed at start-up.
extern int32_t UserCharset;
extern int32_t UserAnsiCodePage;

// A step whose object lives in a library above the core (the style manager sits with the format
// records it reads): that library registers the step's functions before the set is made. An
// unknown name is ignored; nullptr functions make the step empty again.
void RegisterGlobalObjectStep(const char* name, void (*create)(), void (*free)());

// Names of the creation steps in order (those still provided by no subsystem included), for
// diagnostics and tests; the trace, when set, receives "create <name>" and "free <name>".
std::vector<std::string> GlobalObjectSteps();
void SetGlobalObjectTrace(std::vector<std::string>* trace);
