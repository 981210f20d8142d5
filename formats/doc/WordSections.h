#pragma once
// Section properties of Word binary documents: the record a SEPX fills, slot by slot in the order
// of the section defaults, with the column records.
#include <cstdint>

#include "formats/doc/WordDateTime.h"

inline constexpr int kWordColumnRecords = 64;

struct TWordSectProps {
  int32_t Slots[kWordSectionSlots];
  int32_t ColumnWidths[kWordColumnRecords];   // kUndefined where not given
  int32_t ColumnSpacings[kWordColumnRecords];

  // Every slot and column record not given.
  void Clear();
  // The defaults in every slot not given.
  void FillDefaults();
};

// Applies one section sprm (size readable bytes); sprms of other kinds change nothing.
void ApplyWordSectionSprm(const uint8_t* sprm, int32_t size, bool isWord97, TWordSectProps& props);
