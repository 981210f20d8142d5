#pragma once
// The New Style / Edit Style dialog's state: a copy of one style of a working style sheet, its
// name, base, next style and hot key changed by the dialog's rules, and the check at OK (names
// unique, no base derived from the style, hot keys settled with their other owners). Nothing
// reaches the sheet before Accept().
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Types.h"

class TAutoList;
class TDoc;
class TStyle;
class TStyleList;

inline constexpr const char* kDerivedBaseRefused =
    "Style \"%s\" is derived from style \"%s\" and cannot be specified as base style for style \"%s\".";
inline constexpr const char* kBlankStyleName = "Style name cannot be blank.";
inline constexpr const char* kLongStyleName = "Style name cannot be longer than %s characters.";
inline constexpr const char* kStyleNamePresent = "Style \"%s\" is already present in the style list being edited.";
inline constexpr const char* kReservedStyleHotKey = "The \"%s\" hot key is reserved. Please choose another hot key.";
inline constexpr const char* kStyleHotKeyTaken =
    "The \"%s\" hot key is already assigned to style \"%s\" in the style list being edited.";
inline constexpr const char* kReassignStyleHotKey =
    "The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to reassign this hot key to style "
    "\"%s\"?";
inline constexpr int32_t kMaxStyleNameLength = 255;

enum TEditStyleFlag : uint8_t {
  esNewStyle = 1,      // "New Style"
  esNameEditable = 2,  // the name may be changed even for a built-in style
};

// The other holders of hot keys: the hot-key manager's reserved keys, commands, parameterised
// commands, format palette items and symbols. The program provides it.
class IStyleHotKeyOwners {
public:
  virtual ~IStyleHotKeyOwners() = default;
  virtual bool IsReserved(uint32_t key) = 0;
  // What holds the key outside the style sheet, named for the question ("" when nothing does);
  // Release takes the key from it.
  virtual AnsiString OwnerOf(uint32_t key) = 0;
  virtual void Release(uint32_t key) = 0;
};

// The document's list definitions as they were when it was made; Restore() gives every list its
// definition back and takes away lists added since (the list dialog of a style edit changes them
// at once; Cancel of the style dialog undoes that).
class TListDefinitionsBackup {
public:
  explicit TListDefinitionsBackup(TDoc* doc);
  ~TListDefinitionsBackup();
  TListDefinitionsBackup(const TListDefinitionsBackup&) = delete;
  TListDefinitionsBackup& operator=(const TListDefinitionsBackup&) = delete;
  void Restore();

private:
  TDoc* FDoc;
  std::vector<std::pair<TAutoList*, std::unique_ptr<TAutoList>>> FSaved;
};

class TEditStyleModel {
public:
  TEditStyleModel(TStyleList& styles, int32_t index, uint8_t flags, IStyleHotKeyOwners& keys);
  ~TEditStyleModel();

  TStyle& Style() { return *FStyle; }
  const TStyle& Style() const { return *FStyle; }
  int32_t Index() const { return FIndex; }
  TStyleList& Styles() const { return FStyles; }
  bool IsNew() const { return (FFlags & esNewStyle) != 0; }
  const char* Caption() const { return IsNew() ? "New Style" : "Edit Style"; }
  // A user style's name, or any with esNameEditable.
  bool NameEditable() const;
  // The default style (index 0) has no base.
  bool BaseEditable() const { return FIndex != 0; }

  // (display name, style index): "(None)" (-1) and every other style for the base, every style
  // (the edited one by its current name) for the next style; sorted by name.
  std::vector<std::pair<AnsiString, int32_t>> BaseChoices() const;
  std::vector<std::pair<AnsiString, int32_t>> NextChoices() const;
  // The next style's entry: the style's own index when it follows itself.
  int32_t NextChoice() const;

  void SetName(const AnsiString& name);
  // A style derived from this one is refused with the message; false then.
  bool SetBase(int32_t index);
  void SetNext(int32_t index);
  void SetHotKey(uint32_t key) ;
  uint32_t InitialHotKey() const { return FInitialHotKey; }
  AnsiString Description() const;

  // The list the style is bound to in the sheet's document (nullptr: none), and the level the
  // list dialog opens at: the bound level, else a heading's number - 1, else the style's outline
  // level, else 0.
  const TAutoList* BoundList() const;
  int32_t ListLevel() const;
  // The list dialog's answer: the style bound to chosen at level (to associated, a list of the
  // document other styles carry, when the dialog associated one; a list equal to the bound one
  // keeps it; any other is added to the document's list definitions), or unbound for nullptr.
  void BindList(const TAutoList* chosen, int32_t level, const TAutoList* associated = nullptr);

  // The check at OK. A refusal names the control that takes the focus.
  enum class TRefusal { None, Name, HotKey };
  TRefusal Validate();
  // The copy goes back into the sheet.
  void Accept();

private:
  TStyleList& FStyles;
  int32_t FIndex;
  uint8_t FFlags;
  IStyleHotKeyOwners& FKeys;
  std::unique_ptr<TStyle> FStyle;
  std::vector<int32_t> FDerived;
  uint32_t FInitialHotKey = 0;
};
