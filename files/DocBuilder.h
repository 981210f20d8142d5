#pragma once
// The document builder: what every reader of a structured format writes a document through.
// A reader decodes its format and tells the builder what it met (text, format changes,
// paragraph ends, notes, headers, fields, lists, pictures); the builder keeps the paragraph
// being filled, the character format in force, the stories read aside from the main text and
// the range objects waiting for their end marks, and it writes only through the model's own
// calls. Finish puts the stories behind the main text, tells range objects where their marks
// stand and checks every stream it built.
//
// Text goes in as it stands in the model: plain bytes in the code page of the font in force,
// UTF-16 units as records of their own. Readers of Unicode formats hand in characters and the
// builder decides which of the two they become.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"

class TAutoList;
class TDoc;
class TDocObject;
class TDocOLEObject;
class TDocPicture;
class TField;
class TPar;
class TTableRow;
struct TTableRowFormat;

class TDocBuilder {
public:
  // Builds into doc, starting with its first paragraph (a new document holds one empty
  // paragraph). defaultChar is the format a paragraph starts with; the format in force starts
  // as it.
  TDocBuilder(TDoc& doc, const TCharFormat& defaultChar);
  ~TDocBuilder();
  TDocBuilder(const TDocBuilder&) = delete;
  TDocBuilder& operator=(const TDocBuilder&) = delete;

  TDoc& Doc() const { return FDoc; }

  // ---- paragraphs

  // The paragraph being filled (its format with every pending change stored).
  TPar& Par() const {
    CommitParFormat();
    return *FPar;
  }
  // The format of the paragraph being filled, for a run of changes that is stored once (a
  // reader changes it per control word): the change lands in the paragraph at the next Par(),
  // ParAt(), StoryPars(), paragraph switch, PlaceStories or Finish. Slots changed in the
  // paragraph's own format meanwhile keep their values unless this copy changes them too.
  TParFormat& PendingParFormat();
  // Starts the next paragraph (of the main text or of the open story) with format; the
  // character format in force is restated in it unless restateChar is false. The paragraph
  // before should end with its ending character.
  void StartParagraph(const TParFormat& format, bool restateChar = true);
  // Paragraphs of the story being filled (the main text or the open story), and the one
  // before the paragraph being filled (nullptr when none).
  int32_t ParCount() const;
  TPar* ParAt(int32_t index) const;
  TPar* PreviousParagraph() const;

  // ---- the character format in force

  // What the records written so far establish. Changing it directly writes no record: only
  // for text that is dropped, or where the caller writes the records itself.
  TCharFormat& Char() { return FChar; }
  const TCharFormat& Char() const { return FChar; }
  const TCharFormat& DefaultChar() const { return FDefaultChar; }
  // Changes one slot and records the change (nothing when the value stands already).
  void SetChar(int slot, int32_t value);
  // Goes back to a saved format, recording every slot that differs (the last slot first).
  void RestoreChar(const TCharFormat& saved);

  // ---- text and records

  // Plain characters: bytes 32 to 255 in the code page of the font in force.
  void AppendText(std::string_view bytes);
  // Text in a multi-byte code page (Japanese, Chinese, Korean): stored as UTF-16 units, with
  // ASCII as plain bytes. A lead byte at the end is held back for the next call into the same
  // paragraph, when nothing came between.
  void AppendMultiByteText(int32_t codePage, std::string_view bytes);
  // One UTF-16 unit: a special-character record where one stands for it, else a UTF-16 record.
  void AppendWide(char16_t unit);
  // One character (32 and above) of decoded text: a plain byte where the code page of the font
  // in force holds it as one byte, else UTF-16 records (a pair above U+FFFF). No character
  // becomes a special record: the reader maps its special characters first.
  void AppendChar(char32_t ch);
  void AppendSpecial(uint8_t kind);
  void AppendRecord(uint8_t code, int32_t value);

  // ---- table rows and sections

  // Ends a cell: the paragraph is in a table and ends with the end-of-cell record.
  void EndCell();
  // Ends a row in the paragraph being filled (which holds nothing else) with a row of format.
  TTableRow* EndRow(const TTableRowFormat& format);
  // Ends the current section in the paragraph being filled; the next section starts as a copy.
  void EndSection();

  // ---- stories

  // Paragraphs from here on go to a story read aside (a note, a header or footer, or text to
  // drop), starting with a paragraph of format; the paragraph being filled is kept for
  // CloseStory. Stories nest.
  void OpenStory(const TParFormat& format);
  bool InStory() const { return !FStories.empty(); }
  // The paragraphs of the open story.
  const std::vector<std::unique_ptr<TPar>>& StoryPars() const;
  // Drops the open story's last paragraph when it holds no character and another stands
  // before it (the one that a final paragraph end opened); range objects that end in it end in
  // the paragraph before, which becomes the one being filled.
  void DropEmptyLastParagraph();
  // Closes the open story: its paragraphs go behind the main text in story (stFootnotes,
  // stEndnotes or stHeadersFooters) at the end, or are dropped for kDropStory. Range objects
  // still waiting that started in it end in its last paragraph first.
  static constexpr int32_t kDropStory = -1;
  void CloseStory(int32_t story);

  // ---- range objects: fields, bookmarks, notes

  // A new range object whose start mark goes into the paragraph being filled and which waits
  // for CloseField.
  TField* OpenField(uint8_t type);
  const std::vector<TField*>& OpenFields() const { return FWaiting; }
  // A field of a kind (255: the kind its first word names) made from an instruction: control
  // characters and the blanks around it go, the keyword takes its canonical spelling and
  // format-switch words Word writes in the user's language become the English ones. It opens
  // like OpenField; nullptr (and nothing written) for an empty instruction or an unknown kind.
  TField* OpenFieldFromInstruction(const AnsiString& instruction, int kind);
  // Puts the end mark of a waiting field into the paragraph being filled, or into the one
  // before when the current one has no characters yet (unless the field starts in the current
  // one, or parStartCounts and the current one starts with it).
  void CloseField(TField& field, bool parStartCounts);
  // Takes a waiting field back: its start mark in startPar goes and the field is deleted.
  void DropField(TField& field, TPar& startPar);
  // Ends the fields that are waiting since the open story opened (all when none is open), the
  // last one first, in the paragraph being filled.
  void EndOpenFields();
  // Marks the start or the end of a range object in the paragraph being filled.
  void MarkStart(const TField& field);
  void MarkEnd(const TField& field);

  // ---- lists

  // The document list that a list override made from the list listId, named by number.
  void AddListOverride(int32_t listId, int32_t number, TAutoList& list);
  // Another number for the list made last from listId; false when none was made.
  bool AddListNumber(int32_t listId, int32_t number);
  // The document list that number names (the last one given it); nullptr when none.
  TAutoList* ListOfNumber(int32_t number) const;

  // ---- pictures and objects

  // Registers an object without placing it (a picture bullet).
  TDocObject* AddObject(std::unique_ptr<TDocObject> object);
  // Registers and places a picture or an OLE object at the end of the paragraph being filled.
  TDocPicture* PlacePicture(std::unique_ptr<TDocPicture> picture);
  TDocOLEObject* PlaceObject(std::unique_ptr<TDocOLEObject> object);

  // ---- the end

  // Puts the paragraphs of the stories read aside behind the main text (once).
  void PlaceStories();
  // Places the stories, sets every range object's position from its marks and checks every
  // paragraph's stream (object records holding live handles of this document). False when a
  // stream is damaged.
  bool Finish();

private:
  struct TStoryFrame {
    std::vector<std::unique_ptr<TPar>> Pars;
    TPar* Outer = nullptr;  // the paragraph being filled when the story opened
    size_t WaitingBase = 0;
  };
  struct TListNumbers {
    TAutoList* List = nullptr;
    int32_t Id = 0;
    std::vector<int32_t> Numbers;
  };

  TPar* NewParagraph();
  // Stores the pending changes of PendingParFormat in the paragraph being filled.
  void CommitParFormat() const;
  // Puts the pending changes on top of the paragraph's stored format after that changed.
  void RebasePendingParFormat() const;
  // Commits and ends the run of pending changes (before the paragraph being filled changes).
  void EndPendingParFormat();
  void RestateChar();
  // Plain bytes of the code page for the characters above ASCII that it holds as one byte.
  const std::unordered_map<char16_t, uint8_t>& BytesOfCodePage(int32_t codePage);

  TDoc& FDoc;
  TCharFormat FDefaultChar;
  TCharFormat FChar;
  TPar* FPar = nullptr;
  // PendingParFormat: the copy being changed and the stored format it started from (both of
  // FPar; only the slots in which they differ are pending).
  mutable bool FParFormatPending = false;
  mutable const TParFormat* FPendingBaseStored = nullptr;
  mutable TParFormat FPendingBase;
  mutable TParFormat FPendingFormat;
  std::vector<TStoryFrame> FStories;
  std::vector<std::unique_ptr<TPar>> FStoryPars[4];
  bool FStoriesPlaced = false;
  std::vector<TField*> FWaiting;
  std::vector<TListNumbers> FLists;
  // A lead byte of multi-byte text whose trail byte may come with the next text.
  char FPendingLead = 0;
  TPar* FPendingLeadPar = nullptr;
  int32_t FPendingLeadOffset = 0;
  std::unordered_map<int32_t, std::unordered_map<char16_t, uint8_t>> FCodePageBytes;
};
