#pragma once
// Tab stops. A paragraph's stops are not stored in the paragraph: every distinct table is kept
// once by the process-wide tab manager, and a paragraph format holds only its number (-1 for no
// explicit stops), so equal tab settings compare as equal integers.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A stop packed in 32 bits: position in twips (bits 0-23, at least 15), kind (bits 24-27) and
// leader (bits 28-31).
using TTabStop = uint32_t;

enum TTabKind : int { tkLeft = 0, tkCenter = 1, tkRight = 2, tkDecimal = 3, tkBar = 4 };
enum TTabLeader : int { tlNone = 0, tlDots = 1, tlHyphens = 2, tlUnderline = 3 };

// The most stops one table takes; the tab dialog and the ruler refuse more.
inline constexpr int kMaxTabStops = 50;
inline constexpr int32_t kMinTabPosition = 15;
// The message that refuses a stop beyond kMaxTabStops.
std::string TabTableFullMessage();

TTabStop PackTabStop(int32_t position, int kind, int leader);
inline int32_t TabPosition(TTabStop stop) { return static_cast<int32_t>(stop & 0xFFFFFF); }
inline int TabKind(TTabStop stop) { return static_cast<int>((stop >> 24) & 15); }
inline int TabLeader(TTabStop stop) { return static_cast<int>(stop >> 28); }

// The stop that NextTabStop answers when no stop follows.
inline constexpr TTabStop kFarTabStop = 0xFFFFFF;

class TTabTable {
public:
  std::vector<TTabStop> Stops;  // in insertion order until sorted

  int Count() const { return static_cast<int>(Stops.size()); }
  // Index of the last stop at the position, -1 when none.
  int IndexOfPos(int32_t position) const;
  bool HasTabAt(int32_t position) const { return IndexOfPos(position) != -1; }
  void Assign(const TTabTable& other) { Stops = other.Stops; }
  // Appends a stop unless an equal one is present or the table is full; a position below 15
  // becomes 15.
  void AddTab(TTabStop stop);
  void DeleteTabAt(int32_t position);
  void Sort();
  // The first stop in table order that is not a bar and lies after the position (or at it when
  // inclusive); kFarTabStop when none.
  TTabStop NextTabStop(int32_t position, bool inclusive) const;

private:
  friend class TTabManager;
  void AddTabUnlimited(TTabStop stop);
};

class TTabManager {
public:
  TTabManager();
  ~TTabManager();
  TTabManager(const TTabManager&) = delete;
  TTabManager& operator=(const TTabManager&) = delete;

  // The number of the shared table equal to this one (same stops in the same order), appending
  // a copy when there is none; -1 for a table without stops.
  int32_t FindOrAdd(const TTabTable& table);
  // The shared table of a number; nullptr for -1 or a number that names no table.
  const TTabTable* GetTable(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(FTables.size()); }

  // Fills the working table for formatting a paragraph: its explicit stops (bars left out) below
  // the limit 31680 - right indent, then left stops every default width up to the limit; never
  // fewer than one stop. Nothing is rebuilt while the arguments stay the same.
  const TTabTable& BuildWorkTable(int32_t tabTableIndex, int32_t rightIndent, int32_t defaultTabWidth);
  const TTabTable& WorkTable() const { return FWorkTable; }

private:
  std::vector<std::unique_ptr<TTabTable>> FTables;
  std::map<std::vector<TTabStop>, int32_t> FIndex;
  TTabTable FWorkTable;
  int32_t FCachedIndex;
  int32_t FCachedWidth;
  int32_t FCachedRightIndent;
};

// The process-wide tab manager: made and freed with the other global managers; nullptr outside
// that time.
extern TTabManager* TabManager;
