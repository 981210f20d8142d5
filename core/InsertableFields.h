#pragma once
// The fields offered by the insert-field dialog, and the display names of field kinds.
#include <array>
#include <cstdint>
#include <string_view>

// What else the insert-field dialog offers for a field.
enum : uint32_t {
  kFieldNoCaseFormats = 1,
  kFieldNumberFormats = 2,
  kFieldDateFormats = 4,
  kFieldTimeFormats = 8,
  kFieldChooseStyle = 16,
  kFieldSearchDirection = 32,
  kFieldChooseBookmark = 64,
};

struct TInsertableFieldInfo {
  int32_t Kind;                 // a field-code keyword index
  std::string_view Switch;      // added to the instruction; empty for none
  uint32_t Flags;               // kField... bits
  std::string_view Caption;     // empty: the kind's FieldDisplayNames entry
  std::string_view Description; // shown under the list, followed by "."
};

// In the order of the dialog's list.
extern const std::array<TInsertableFieldInfo, 25> InsertableFields;

// By field kind; empty for kinds without a name of their own (their instruction's first word
// names them).
extern const std::array<std::string_view, 92> FieldDisplayNames;

// The caption the dialog shows for an entry.
std::string_view InsertableFieldCaption(const TInsertableFieldInfo& field);
