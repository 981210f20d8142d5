// The Word binary reader's drawn objects: the shape anchored at a character 8, found through its
// FSPA and the drawing's OfficeArt records, becomes a picture (its BLIP) or, for a text box, the
// box's paragraphs at the anchor. The drawing is walked once: the BLIP store and, for every
// shape, the BLIP and text box its properties name.
#include <algorithm>
#include <utility>

#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordPictures.h"
#include "formats/doc/WordReader.h"

namespace {

constexpr uint16_t kDggContainer = 0xF000;
constexpr uint16_t kBStoreContainer = 0xF001;
constexpr uint16_t kDgContainer = 0xF002;
constexpr uint16_t kSpgrContainer = 0xF003;
constexpr uint16_t kSpContainer = 0xF004;
constexpr uint16_t kFbse = 0xF007;
constexpr uint16_t kFsp = 0xF00A;
constexpr uint16_t kFopt = 0xF00B;
constexpr uint16_t kTextId = 0x0080;
constexpr uint16_t kBlipIdFlag = 0x4000;
constexpr size_t kRecordHeader = 8;
constexpr size_t kFspaSize = 26;
// Containers nest at most this deep in a drawing that is walked.
constexpr int kMaxDrawingDepth = 32;
// Shape ids of a drawing start here; a shape of the drawing before has an id 1024 lower.
constexpr uint32_t kFirstShapeId = 1025;
// The drawings before a shape's own that are searched for it.
constexpr int kMaxDrawings = 64;

}  // namespace

void TWordReader::WalkWordDrawing(size_t begin, size_t end, uint16_t parent, int depth, uint32_t& shape) {
  const uint8_t* data = Drawing.data();
  size_t at = begin;
  while (at < end && end - at >= kRecordHeader) {
    const uint16_t type = WordGet16(data + at + 2);
    // Something that is no record: the walk moves on a byte.
    if (type < 0xF000) {
      ++at;
      continue;
    }
    const uint16_t instance = static_cast<uint16_t>(WordGet16(data + at) >> 4);
    const size_t body = at + kRecordHeader;
    const size_t length = std::min<size_t>(WordGet32(data + at + 4), end - body);
    switch (type) {
      case kDggContainer:
      case kBStoreContainer:
      case kDgContainer:
      case kSpgrContainer:
      case kSpContainer:
        if (depth < kMaxDrawingDepth) WalkWordDrawing(body, body + length, type, depth + 1, shape);
        // A shape's records end with its container.
        if (type == kSpContainer) shape = 0;
        break;
      case kFbse:
        if (parent == kBStoreContainer) DrawingBses.emplace_back(at, kRecordHeader + length);
        break;
      case kFsp:
        shape = length >= 4 ? WordGet32(data + body) : 0;
        break;
      case kFopt: {
        if (shape == 0) break;
        TWordShape& found = DrawingShapes[shape];
        const size_t table = body + length;
        size_t property = body;
        for (uint16_t i = 0; i < instance && table - property >= 6; ++i, property += 6) {
          const uint16_t id = WordGet16(data + property);
          const uint32_t value = WordGet32(data + property + 2);
          if ((id & kBlipIdFlag) != 0 && value >= 1 && value <= DrawingBses.size()) found.Bse = static_cast<int32_t>(value - 1);
          if ((id & 0x3FFF) == kTextId) found.TextBox = static_cast<int32_t>(value / 65536) - 1;
        }
        break;
      }
      default: break;
    }
    at = body + length;
  }
}

void TWordReader::ReadWordDrawing() {
  DrawingRead = true;
  if (!IsWord97) return;
  ReadTableBlock(ShapeAnchors, wordfib::fcPlcSpaMom);
  ReadTableBlock(HeaderShapeAnchors, wordfib::fcPlcSpaHdr);
  ReadTableBlock(Drawing, wordfib::fcDggInfo);
  uint32_t shape = 0;
  WalkWordDrawing(0, Drawing.size(), 0, 0, shape);
}

void TWordReader::ReadWordDrawnObject(int64_t cp) {
  // Drawn objects stand in the main text and the headers (a text box holds none).
  if (!IsWord97 || (CurrentStory != wsMain && CurrentStory != wsHeaders)) return;
  if (!DrawingRead) ReadWordDrawing();
  const std::vector<uint8_t>& anchors = CurrentStory == wsHeaders ? HeaderShapeAnchors : ShapeAnchors;
  if (anchors.size() < 4 + 4 + kFspaSize) return;
  const size_t count = (anchors.size() - 4) / (4 + kFspaSize);
  const int64_t at = cp - StoryStarts[CurrentStory];
  const uint8_t* fspa = nullptr;
  for (size_t i = 0; i < count && fspa == nullptr; ++i)
    if (WordCpAt(anchors.data(), i) == at) fspa = anchors.data() + 4 * (count + 1) + kFspaSize * i;
  if (fspa == nullptr || DrawingShapes.empty()) return;
  uint32_t id = WordGet32(fspa);
  const uint32_t lowest = DrawingShapes.begin()->first;
  for (int tries = 0; tries < kMaxDrawings; ++tries) {
    const auto shape = DrawingShapes.find(id);
    if (shape != DrawingShapes.end()) {
      if (shape->second.Bse >= 0) {
        TWordPicValues values;
        // The anchor's rectangle: the low 16 bits of each side.
        const auto side = [fspa](size_t offset) { return static_cast<int32_t>(static_cast<int16_t>(WordGet32(fspa + offset))); };
        values.GoalWidth = side(12) - side(4);
        values.GoalHeight = side(16) - side(8);
        // An OLE object's picture is not read; a scale of the piece's modifiers replaces 100%.
        if (CharExtras.IsOle2 > 0) return;
        int32_t scaleX = 0, scaleY = 0;
        PiecePictureScale(scaleX, scaleY);
        if (scaleX != 0) values.ScaleX = scaleX;
        if (scaleY != 0) values.ScaleY = scaleY;
        ReadWordShapePicture(shape->second.Bse, values);
        return;
      }
      if (shape->second.TextBox >= 0) {
        PlaceWordTextBox(CurrentStory == wsMain ? wsTextBoxes : wsHeaderTextBoxes, shape->second.TextBox);
        return;
      }
    }
    // The same shape in the drawing before.
    if (id < kFirstShapeId || id - 1024 < lowest) return;
    id -= 1024;
  }
}

void TWordReader::ReadWordShapePicture(int32_t bse, const TWordPicValues& values) {
  const auto [offset, size] = DrawingBses[static_cast<size_t>(bse)];
  if (size < kRecordHeader + kWordFbseSize) return;
  const uint8_t* fbse = Drawing.data() + offset + kRecordHeader;
  const uint32_t delay = WordGet32(fbse + 28);
  const uint32_t blipSize = WordGet32(fbse + 20);
  std::unique_ptr<TDocPicture> picture;
  if (delay > 0) {
    // The BLIP lies in the main stream.
    if (delay >= MainSize || blipSize > MainSize - delay || blipSize < kRecordHeader) return;
    std::vector<uint8_t> blip(blipSize);
    ReadMainStream(delay, blip.data(), blipSize);
    if (!ReadWordBlip(blip.data(), blip.size(), values, Doc, picture)) return;
  } else {
    const size_t blip = kRecordHeader + kWordFbseSize + fbse[33];
    if (blip >= size) return;
    if (!ReadWordBlip(Drawing.data() + offset + blip, size - blip, values, Doc, picture)) return;
  }
  Builder.PlacePicture(std::move(picture));
  WordProgressAfterCharacter();
}

void TWordReader::PlaceWordTextBox(int story, int32_t box) {
  const std::vector<uint8_t>& boxes = story == wsTextBoxes ? TextboxTexts : HeaderTextboxTexts;
  const size_t count = boxes.size() >= 4 ? (boxes.size() - 4) / 26 : 0;
  if (box < 0 || static_cast<size_t>(box) >= count) return;
  // A box shows once, at its first anchor.
  if (!PlacedTextBoxes[story == wsTextBoxes ? 0 : 1].insert(box).second) return;
  const int64_t storyFirst = StoryStarts[story];
  const int64_t first = storyFirst + WordCpAt(boxes.data(), static_cast<size_t>(box));
  const int64_t limit = std::min(storyFirst + WordCpAt(boxes.data(), static_cast<size_t>(box) + 1), storyFirst + StoryLengths[story]);
  // The box's own last paragraph mark is no text of it.
  if (first < storyFirst || limit - 1 <= first) return;
  const int32_t inTable = Para.Slots[psInTable] == 1 ? 1 : 0;
  TWordWalkState outer;
  SwapWordWalkState(outer);
  CurrentStory = story;
  TextBoxTable = inTable;
  ReadTableBlock(FieldTable, story == wsTextBoxes ? wordfib::fcPlcfFldTxbx : wordfib::fcPlcffldHdrTxbx);
  IndexFieldTypes();
  CollectStoryMarks(story);
  RangeFirstCp = first;
  RangeLimitCp = limit - 1;
  for (size_t i = 0; i < Pieces.size(); ++i) {
    const bool nextStartsAtEnd = i + 1 < Pieces.size() && Pieces[i + 1].FirstCp == Pieces[i].LimitCp;
    ReadWordPiece(Pieces[i], story, nextStartsAtEnd);
  }
  TextBoxTable = -1;
  SwapWordWalkState(outer);
  // The text after the anchor goes on with its own paragraph and character formats.
  if (Builder.Par().CharCount() == 0) Builder.PendingParFormat() = WordParagraphFormat(Para);
  EmitWordCharAttributes();
}

void TWordReader::SwapWordWalkState(TWordWalkState& state) { std::swap(static_cast<TWordWalkState&>(*this), state); }
