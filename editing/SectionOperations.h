#pragma once
// Sub-operations that exchange section state: page settings, section formats, note options,
// header/footer containers, page numbering and section breaks.
#include <cstdint>
#include <vector>

#include "document/CharFormat.h"
#include "document/Positions.h"
#include "document/Section.h"
#include "editing/Operation.h"

class TField;

// Which part of the page record a page-settings change exchanges.
enum TPageParamsField : int32_t {
  ppLeft = 0, ppRight = 1, ppTop = 2, ppBottom = 3, ppHeaderDistance = 4, ppFooterDistance = 5,
  ppOrientation = 6, ppWholeRecord = 7,
};

class TChangePageParamsOperation final : public TSubOperation {
public:
  // Saved holds one page record per section of the range, in order.
  TChangePageParamsOperation(TDoc& doc, const TDocRange& sections, int32_t field, std::vector<TPageParams> saved)
      : TSubOperation(doc), Sections(sections), Field(field), Saved(std::move(saved)) {}
  void Undo() override { Apply(true); }
  void Redo() override { Apply(false); }

  TDocRange Sections;
  int32_t Field;
  std::vector<TPageParams> Saved;

private:
  void Apply(bool undoing);
};

class TFormatSectOperation final : public TSubOperation {
public:
  TFormatSectOperation(TDoc& doc, const TDocRange& sections, std::vector<TSectFormat> saved)
      : TSubOperation(doc), Sections(sections), Saved(std::move(saved)) {}
  void Undo() override;
  TDocRange Sections;
  std::vector<TSectFormat> Saved;
};

// Everything two sections carry but their bounds.
class TExchangeSectFormattingOperation final : public TSubOperation {
public:
  TExchangeSectFormattingOperation(TDoc& doc, TSection& a, TSection& b) : TSubOperation(doc), A(a), B(b) {}
  void Undo() override;
  TSection& A;
  TSection& B;
};

class TFormatNotesOperation final : public TSubOperation {
public:
  struct TSaved {
    TNoteOptions Footnotes;
    TNoteOptions Endnotes;
  };
  TFormatNotesOperation(TDoc& doc, const TDocRange& sections, std::vector<TSaved> saved, const TCharFormat refFormats[2])
      : TSubOperation(doc), Sections(sections), Saved(std::move(saved)), RefFormats{refFormats[0], refFormats[1]} {}
  void Undo() override;
  TDocRange Sections;
  std::vector<TSaved> Saved;
  TCharFormat RefFormats[2];
};

// A section's whole state (but its bounds), as section merging copies it.
struct TSectionState {
  TSectFormat Format;
  TPageParams Page;
  TField* HeaderFooter[kHeaderFooterSlots] = {};
  uint8_t PageNumberFormat = 0;
  int32_t PageNumberRestart = -1;
  TNoteOptions Footnotes, Endnotes;
};
void GetSectionState(const TSection& section, TSectionState& state);
void SetSectionState(TSection& section, const TSectionState& state);

class TAssignSectOperation final : public TSubOperation {
public:
  TAssignSectOperation(TDoc& doc, TSection& target, TSection& source) : TSubOperation(doc), Target(target), Source(source) {}
  // Saves the target's state and copies the source's into it.
  void Redo() override;
  // Copies the saved state back.
  void Undo() override;
  TSection& Target;
  TSection& Source;
  TSectionState Saved;
};

class TChangeSectHeadersOperation final : public TSubOperation {
public:
  TChangeSectHeadersOperation(TDoc& doc, TSection& section, TField* const containers[kHeaderFooterSlots]);
  void Undo() override;
  TSection& Section;
  TField* Containers[kHeaderFooterSlots] = {};
};

class TFormatPageNumberOperation final : public TSubOperation {
public:
  struct TSaved {
    uint8_t Format = 0;
    int32_t Start = -1;
  };
  TFormatPageNumberOperation(TDoc& doc, const TDocRange& sections, std::vector<TSaved> saved)
      : TSubOperation(doc), Sections(sections), Saved(std::move(saved)) {}
  void Undo() override;
  TDocRange Sections;
  std::vector<TSaved> Saved;
};

class TChangeSectBreakOperation final : public TSubOperation {
public:
  TChangeSectBreakOperation(TDoc& doc, int32_t par, int32_t breakKind) : TSubOperation(doc), Par(par), BreakKind(breakKind) {}
  void Undo() override;
  int32_t Par;
  int32_t BreakKind;
};
