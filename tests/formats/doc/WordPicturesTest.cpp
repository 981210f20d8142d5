// Word binary documents built in the tests: inline pictures from the data stream, as metafiles
// in their PICF or as OfficeArt BLIPs, compressed metafiles, scales and OLE objects; drawn objects
// at their anchors: pictures of the BLIP store and text boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include <zlib.h>

#include "WordTestSupport.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Handles.h"
#include "formats/doc/WordPictures.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

using wordread::Add16;
using wordread::Add32;
using wordread::Sprm32;
using wordread::Sprm8;
using wordread::TWordRun;
using wordread::TWordSample;

namespace {

// Builds small Word files byte by byte, reads them back through TWordRun, and checks which
// pictures and text reach the document. The helpers nest from the inside out: picture bytes become
// a BLIP, the BLIP goes into a PICF or a store entry, and a TWordSample carries the result in its
// data stream or its drawing. The checks then walk the paragraph streams for picture records and
// turn each record's value into the object it stands for. The first half covers inline pictures,
// the second half shapes placed at anchors.
class WordPictures : public testing::Test {
protected:
  // Declared before Fonts, so it is constructed first and destroyed last. The tests never use
  // either member by name; what counts is that both live as long as the test.
  TDocumentServices Services;
  rtftest::TFontEnvironment Fonts;
};

// A PICF of 68 bytes with its mapping mode, goal size and scales, then the data.
std::string Picf(int mm, int goalWidth, int goalHeight, int mx, int my, const std::string& data) {
  std::string picf;
  // The length counts the header as well as the data, so it has to be worked out after the data is
  // complete. 100 bytes of data give 168.
  Add32(picf, static_cast<uint32_t>(68 + data.size()));
  Add16(picf, 68);
  Add16(picf, static_cast<uint32_t>(mm));
  Add16(picf, 2000);
  Add16(picf, 1000);
  // Filling with zeros up to a fixed offset puts the next field in its place: goal width at 28,
  // goal height at 30, then the two scales at 32 and 34.
  picf.resize(28, '\0');
  Add16(picf, static_cast<uint32_t>(goalWidth));
  Add16(picf, static_cast<uint32_t>(goalHeight));
  Add16(picf, static_cast<uint32_t>(mx));
  Add16(picf, static_cast<uint32_t>(my));
  // The scales end at 36. The zeros up to 68 make the real header as long as the header size
  // written above, so the data starts where a reader expects it.
  picf.resize(68, '\0');
  return picf + data;
}

// The same PICF with the word at 44, whose low four bits 1 mean scaled alike both ways.
std::string ScaledUniformly(std::string picf, uint16_t word) {
  // The header is 68 bytes long, so offset 44 lies inside it and the data behind it is untouched.
  // The string is taken by value, which leaves the caller's PICF as it was.
  wordread::Put16(picf, 44, word);
  return picf;
}

// Wraps a body in the 8-byte OfficeArt header. The instance fills the upper twelve bits of the
// first word and the low four stay zero, so 0x6E0 is stored as 0x6E00. The length covers the body
// without the header, which lets records nest by passing one as the body of another.
std::string Record(int instance, uint16_t type, const std::string& body) {
  std::string record;
  Add16(record, static_cast<uint32_t>(instance << 4));
  Add16(record, type);
  Add32(record, static_cast<uint32_t>(body.size()));
  return record + body;
}

// An OfficeArt picture: a shape container whose FOPT sets the protection booleans, then an FBSE
// with its BLIP.
std::string OfficeArt(const std::string& blip, bool lockAspect = true) {
  std::string fopt;
  Add16(fopt, 0x007F);
  // The upper half of the value says which booleans are set here, the lower half gives their
  // values. 0x00800080 states the aspect lock and turns it on; 0x00800000 states it and turns it
  // off.
  Add32(fopt, lockAspect ? 0x00800080u : 0x00800000u);
  std::string shape = Record(0, 0xF004, Record(1, 0xF00B, fopt));
  std::string fbse(36, '\0');
  return shape + Record(0, 0xF007, fbse + blip);
}

// The 16 filler bytes take the place of the UID that precedes the picture's data. Bitmap callers
// put one more byte, 0xFF, in front of the image itself; metafile callers put a 34-byte header
// there instead.
std::string Blip(uint16_t type, int instance, const std::string& data) {
  return Record(instance, type, std::string(16, 'u') + data);
}

std::string MetafileBlip(uint16_t type, int instance, const std::string& metafile, bool compress) {
  std::string stored = metafile;
  if (compress) {
    // compress2 uses this variable both ways: on entry it is the room in the buffer, on return the
    // bytes really written. The buffer must therefore be enlarged before the call and cut back
    // after it, or unused zeros would count as picture data.
    uLongf size = compressBound(static_cast<uLong>(metafile.size()));
    stored.assign(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stored.data()), &size, reinterpret_cast<const Bytef*>(metafile.data()),
              static_cast<uLong>(metafile.size()), 9);
    stored.resize(size);
  }
  std::string header(34, '\0');
  // The size stored here is that of the metafile before compression, even when the bytes that
  // follow are compressed.
  wordread::Put32(header, 0, static_cast<uint32_t>(metafile.size()));
  // This byte tells a reader whether to inflate: 0 marks zlib data and 0xFE marks data stored as
  // it is.
  header[32] = compress ? 0 : static_cast<char>(0xFE);
  return Blip(type, instance, header + stored);
}

// A document "a", the picture character, "b"; the PICF at offset 100 of the data stream.
TWordRun* Open(const std::string& picf, bool ole, std::unique_ptr<TWordRun>& holder) {
  TWordSample file;
  // The first sprm marks the character as special, the second gives the offset of its PICF. The
  // 100 must agree with the number of zero bytes put in front of the PICF in the data stream.
  std::string chpx = Sprm8(0x0855, 1) + Sprm32(0x6A03, 100);
  if (ole) chpx += Sprm8(0x080A, 1);
  file.Pieces = {{u"a"}, {u"\x01", false, chpx}, {u"b\r"}};
  file.ExtraStreams.push_back({u"Data", std::string(100, '\0') + picf});
  // The holder owns the run and the pointer returned is merely borrowed, so the caller has to keep
  // the holder alive while it looks at the document.
  holder = std::make_unique<TWordRun>(file.Build());
  return holder.get();
}

// Returns the picture if the document holds exactly one and null otherwise, so a single non-null
// check in a test also rules out duplicates.
const TDocObject* OnlyPicture(const TDoc& doc) {
  const TDocObject* found = nullptr;
  int count = 0;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TStreamWalker walker(doc.ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture) {
        found = PictureFromHandle(static_cast<uint32_t>(item.Value));
        ++count;
      }
  }
  return count == 1 ? found : nullptr;
}

std::string StoredData(const TDocObject& picture) {
  std::vector<uint8_t> data;
  // A failed read is recorded without ending the test, and the comparison in the caller then shows
  // the bytes that did arrive.
  EXPECT_TRUE(picture.Image->ReadData(data));
  return std::string(data.begin(), data.end());
}

TEST_F(WordPictures, InlinePicturesOpenWithTheirKindSizeAndScale) {
  const std::string png = "\x89PNG\r\n\x1A\npng data";
  const std::string jpeg = "\xFF\xD8\xFFjpeg data";
  // The explicit length is needed because the bytes contain zeros: built from a plain literal, the
  // string would end after its first byte.
  const std::string wmf = std::string("\x01\x00\x09\x00\x00\x03", 6) + "windows metafile records";
  const std::string emf = std::string("\x01\x00\x00\x00", 4) + "enhanced metafile records";
  const struct {
    const char* name;
    std::string picf;
    TPictureKind kind;
    int windowsMetafile;
    std::string data;
    // The expected scales are percentages, while the PICF counts in tenths of a percent: 2000
    // becomes 200 and 500 becomes 50. The results stay within 1 to 1000, so 20000, which would be
    // 2000 percent, gives 1000, and 0 gives 1.
    int scaleX, scaleY;
    // These defaults fit most rows. A metafile directly in the PICF has no shape properties to
    // unlock it, so it too is expected to be locked.
    uint8_t lockAspect = 1;
    uint8_t uniform = 0;
  } cases[] = {
      {"WMF in the PICF (mm 8)", Picf(8, 2880, 1440, 1000, 1000, wmf), pkMetafile, 1, wmf, 100, 100},
      {"PNG BLIP", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(Blip(0xF01E, 0x6E0, "\xFF" + png))), pkPng, 0, png, 100, 100},
      {"JPEG BLIP", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(Blip(0xF01D, 0x46A, "\xFF" + jpeg))), pkJpeg, 0, jpeg, 100, 100},
      {"compressed EMF", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(MetafileBlip(0xF01A, 0x3D4, emf, true))), pkMetafile, 0, emf, 100, 100},
      {"uncompressed WMF", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(MetafileBlip(0xF01B, 0x216, wmf, false))), pkMetafile, 1, wmf, 100, 100},
      {"two UIDs", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(Blip(0xF01E, 0x6E1, std::string(16, 'v') + "\xFF" + png))), pkPng, 0, png, 100, 100},
      {"mx 2000", Picf(8, 2880, 1440, 2000, 500, wmf), pkMetafile, 1, wmf, 200, 50},
      {"mx 20000", Picf(8, 2880, 1440, 20000, 0, wmf), pkMetafile, 1, wmf, 1000, 1},
      {"aspect unlocked", Picf(100, 2880, 1440, 1500, 1000, OfficeArt(Blip(0xF01E, 0x6E0, "\xFF" + png), false)), pkPng, 0, png, 150, 100, 0},
      {"scaled uniformly", ScaledUniformly(Picf(8, 2880, 1440, 1500, 1500, wmf), 0x31), pkMetafile, 1, wmf, 150, 150, 1, 1},
      {"other bits at 44", ScaledUniformly(Picf(8, 2880, 1440, 1500, 1500, wmf), 0x12), pkMetafile, 1, wmf, 150, 150, 1, 0},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TWordRun> holder;
    TWordRun& run = *Open(c.picf, false, holder);
    ASSERT_TRUE(run.Ok) << c.name;
    // The bar stands for the paragraph end. The picture character leaves nothing in the text, so a
    // and b are neighbours.
    EXPECT_EQ(run.Text(), "ab|") << c.name;
    const TDocObject* picture = OnlyPicture(run.Document);
    ASSERT_NE(picture, nullptr) << c.name;
    EXPECT_EQ(picture->Image->Kind, c.kind) << c.name;
    // The rows for PNG and JPEG carry a 0 that is never compared, because the flag is checked for
    // metafiles alone.
    if (c.kind == pkMetafile) {
      EXPECT_EQ(picture->Image->WindowsMetafile, c.windowsMetafile) << c.name;
    }
    EXPECT_EQ(StoredData(*picture), c.data) << c.name;
    // The size stays the goal size whatever the scale: the row with mx 2000 still expects 2880
    // here and 200 in HScale.
    EXPECT_EQ(picture->Width, 2880) << c.name;
    EXPECT_EQ(picture->Height, 1440) << c.name;
    EXPECT_EQ(picture->HScale, c.scaleX) << c.name;
    EXPECT_EQ(picture->VScale, c.scaleY) << c.name;
    // For an inline picture, this field is expected to hold the aspect ratio lock from the shape's
    // protection booleans.
    EXPECT_EQ(picture->Inline, c.lockAspect) << c.name << ": the aspect ratio lock";
    EXPECT_EQ(picture->FitToPage, c.uniform) << c.name << ": the uniform scale";
    if (c.uniform) {
      int32_t horizontal = 0, vertical = 0;
      picture->GetScale(horizontal, vertical);
      EXPECT_EQ(horizontal, c.scaleX) << c.name << ": shown at its scale before any layout";
      EXPECT_EQ(vertical, c.scaleY) << c.name;
    }
  }
}

// A fast-saved picture resized afterwards: the piece's modifier holds the new scale, which
// replaces the PICF's; without it the PICF's stays.
TEST_F(WordPictures, APieceModifierScalesItsPicture) {
  const std::string wmf = std::string("\x01\x00\x09\x00\x00\x03", 6) + "windows metafile records";
  // A variable-length sprm: two opcode bytes, a length byte of 12, then the operand. The new
  // scales fill its first four bytes and the resize below adds zeros up to the 12 that were
  // declared, 15 bytes in all.
  std::string picScale = {static_cast<char>(0x01), static_cast<char>(0xCE), 12};
  wordread::Add16(picScale, 2500);
  wordread::Add16(picScale, 500);
  picScale.resize(3 + 12, '\0');
  const struct {
    const char* name;
    std::vector<std::string> prcs;
    // A value with its low bit set refers to a Prc by the index in the bits above, so 1 means the
    // first Prc and 0 means no modifier at all.
    uint16_t prm;
    int scaleX, scaleY;
  } cases[] = {
      {"sprmPicScale in a Prc", {picScale}, 1, 250, 50},
      {"another sprm in the Prc", {Sprm8(0x0835, 1)}, 1, 120, 80},
      {"no modifier", {}, 0, 120, 80},
  };
  for (const auto& c : cases) {
    TWordSample file;
    const std::string chpx = Sprm8(0x0855, 1) + Sprm32(0x6A03, 100);
    file.Pieces = {{u"a"}, {u"\x01", false, chpx, {}, c.prm}, {u"b\r"}};
    file.Prcs = c.prcs;
    file.ExtraStreams.push_back({u"Data", std::string(100, '\0') + Picf(8, 2880, 1440, 1200, 800, wmf)});
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok) << c.name;
    EXPECT_EQ(run.Text(), "ab|") << c.name;
    const TDocObject* picture = OnlyPicture(run.Document);
    ASSERT_NE(picture, nullptr) << c.name;
    EXPECT_EQ(picture->HScale, c.scaleX) << c.name;
    EXPECT_EQ(picture->VScale, c.scaleY) << c.name;
  }
}

// In a document large enough to show progress, the bar moves past a picture as soon as it is
// read, before the long paragraph that holds it ends.
TEST_F(WordPictures, TheProgressMovesPastAPicture) {
  const std::string wmf = std::string("\x01\x00\x09\x00\x00\x03", 6) + "windows metafile records";
  const std::u16string before(600000, u'a');
  TWordSample file;
  const std::string chpx = Sprm8(0x0855, 1) + Sprm32(0x6A03, 100);
  file.Pieces = {{before}, {u"\x01", false, chpx}, {u"b\r"}};
  file.ExtraStreams.push_back({u"Data", std::string(100, '\0') + Picf(8, 2880, 1440, 1000, 1000, wmf)});
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  ASSERT_NE(OnlyPicture(run.Document), nullptr);
  // The picture follows 600000 characters, so the position just behind it is 600001. The paragraph
  // itself ends at 600003, so a step logged at paragraph ends alone would not match.
  const std::string afterPicture = "step " + std::to_string(before.size() + 1);
  EXPECT_NE(std::find(run.Ui.Log.begin(), run.Ui.Log.end(), afterPicture), run.Ui.Log.end());
}

TEST_F(WordPictures, PicturesThatCannotBeReadAddNothing) {
  const std::string wmf = std::string("\x01\x00\x09\x00\x00\x03", 6) + "records";
  // Each row spoils one thing. The OLE row has a readable metafile, so its flag alone keeps the
  // picture out. The cut at 40 bytes leaves 10 bytes of an FBSE body that declares 61. The last
  // row declares a length of 0x0100FFFF bytes, far more than the stream holds. The split literal
  // before BM keeps the B from being read as a further hex digit.
  const struct {
    const char* name;
    std::string picf;
    bool ole;
  } cases[] = {
      {"an OLE object's picture", Picf(8, 2880, 1440, 1000, 1000, wmf), true},
      {"mm 99", Picf(99, 2880, 1440, 1000, 1000, wmf), false},
      {"a DIB", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(Blip(0xF01F, 0x7A8, "\xFF" "BM"))), false},
      {"a TIFF BLIP", Picf(100, 2880, 1440, 1000, 1000, OfficeArt(Blip(0xF029, 0x6E4, "\xFFII*"))), false},
      {"a BLIP longer than its record", Picf(100, 100, 100, 1000, 1000, OfficeArt(Blip(0xF01E, 0x6E0, "\xFF")).substr(0, 40)), false},
      {"damaged compressed data", Picf(100, 100, 100, 1000, 1000, OfficeArt(Blip(0xF01A, 0x3D4, std::string(34, '\0') + "not zlib"))), false},
      {"lcb past the stream", Picf(8, 100, 100, 1000, 1000, wmf).replace(0, 4, std::string("\xFF\xFF\x00\x01", 4)), false},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TWordRun> holder;
    TWordRun& run = *Open(c.picf, c.ole, holder);
    // The document still has to open with its text intact; an unreadable picture is left out and
    // does not make the load fail.
    ASSERT_TRUE(run.Ok) << c.name;
    EXPECT_EQ(run.Text(), "ab|") << c.name;
    EXPECT_EQ(run.Document.ObjectCount(), 0) << c.name;
  }
}

TEST_F(WordPictures, InflatingStopsAtTheDeclaredSize) {
  const std::string big(100000, 'x');
  uLongf size = compressBound(static_cast<uLong>(big.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(big.data()),
            static_cast<uLong>(big.size()), 9);
  packed.resize(size);
  std::vector<uint8_t> out;
  // Reaching the limit counts as success: 1000 of the 100000 bytes are delivered and the rest is
  // dropped.
  ASSERT_TRUE(InflateWordMetafile(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), 1000, out));
  EXPECT_EQ(out.size(), 1000u);
  // With a limit of 200000 the data ends first, and its true size is expected. The vector still
  // holds the 1000 bytes of the first call, so this also shows that the output is replaced and not
  // appended to.
  ASSERT_TRUE(InflateWordMetafile(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), big.size() * 2, out));
  EXPECT_EQ(out.size(), big.size());
}

// ---- drawn objects

// A BLIP store entry: the FBSE (its BLIP's size, and where the BLIP lies when it is delayed into
// the main stream), followed by the BLIP unless it is delayed.
std::string Fbse(const std::string& blip, uint32_t delay) {
  std::string fbse(36, '\0');
  // The size is written in both forms, because a delayed BLIP lies elsewhere and its entry is what
  // tells how long it is.
  wordread::Put32(fbse, 20, static_cast<uint32_t>(blip.size()));
  wordread::Put32(fbse, 28, delay);
  return Record(2, 0xF007, delay > 0 ? fbse : fbse + blip);
}

// A shape: its id and the properties of its FOPT (id, value).
std::string Shape(uint32_t id, const std::vector<std::pair<uint16_t, uint32_t>>& properties) {
  std::string fsp;
  Add32(fsp, id);
  Add32(fsp, 0);
  std::string fopt;
  for (const auto& [property, value] : properties) {
    Add16(fopt, property);
    Add32(fopt, value);
  }
  // The FOPT's instance is its number of properties, and each takes six bytes. A shape with one
  // property is 38 bytes long: its own header of 8, the FSP record of 16 and the FOPT record of
  // 14.
  return Record(0x0F, 0xF004, Record(0, 0xF00A, fsp) + Record(static_cast<int>(properties.size()), 0xF00B, fopt));
}

// A device-independent bitmap of 2 x 2 pixels, 24 bits each.
std::string TinyDib() {
  std::string dib;
  Add32(dib, 40);
  Add32(dib, 2);
  Add32(dib, 2);
  Add16(dib, 1);
  Add16(dib, 24);
  dib.resize(40, '\0');
  // Two pixels of three bytes make 6, and rows are padded to a multiple of four, hence 8 bytes
  // with two zeros at the end. Colours are stored blue first, so each row is a red pixel and then
  // a blue one.
  for (int row = 0; row < 2; ++row) dib += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
  return dib;
}

// The edges are absolute positions, so a picture's size is their difference: 100 to 1540 gives a
// width of 1440. The 20 bytes written are filled up to the 26 of the whole structure.
std::string Fspa(uint32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::string fspa;
  for (const uint32_t v : {id, static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(right),
                           static_cast<uint32_t>(bottom)})
    Add32(fspa, v);
  fspa.resize(26, '\0');
  return fspa;
}

// Keeps the order of paragraphs and of records within them, so a test can match the entries to its
// anchors by index.
std::vector<const TDocObject*> Pictures(const TDoc& doc) {
  std::vector<const TDocObject*> found;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TStreamWalker walker(doc.ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcPicture) found.push_back(PictureFromHandle(static_cast<uint32_t>(item.Value)));
  }
  return found;
}

TEST_F(WordPictures, DrawnObjectsShowTheirPictureOrTheirTextBoxAtTheirAnchors) {
  const std::string png = "\x89PNG\r\n\x1A\npng data";
  const std::string dibBlip = Blip(0xF01F, 0x7A8, "\xFF" + TinyDib());
  TWordSample file;
  const std::string anchor = Sprm8(0x0855, 1);
  const std::u16string box = u"In box\r\r\r";
  file.Pieces = {{u"a"}, {u"\x08", false, anchor}, {u"b"}, {u"\x08", false, anchor}, {u"c"}, {u"\x08", false, anchor},
                 {u"d"}, {u"\x08", false, anchor}, {u"e"}, {u"\x08", false, anchor}, {u"f\r"}, {box}};
  // The main text has six letters, five anchors and one paragraph mark, 12 characters in all. The
  // count must match the pieces, since the text box story begins right behind the main text.
  file.Ccp[0] = 12;
  file.Ccp[5] = static_cast<int32_t>(box.size());
  // The second box is the table's closing entry.
  file.TextBoxCps = {0, 8, 9};
  // The delayed BLIP lies in the main stream at 1024.
  file.MainAt1024 = dibBlip;
  // The order of the entries gives the BLIPs their numbers, counted from 1: property 0x4104 with
  // value 1 is the PNG, with value 2 the bitmap.
  const std::string store = Record(0x0F, 0xF001, Fbse(Blip(0xF01E, 0x6E0, "\xFF" + png), 0) + Fbse(dibBlip, 1024));
  const std::string drawing =
      Record(0x0F, 0xF002, Record(0x0F, 0xF003, Shape(1025, {{0x4104, 1}}) + Shape(1026, {{0x0080, 0x10000}}) +
                                                     Shape(1027, {{0x4104, 2}, {0x007F, 0x00800000}})));
  file.Drawing = Record(0x0F, 0xF000, store) + drawing;
  // Anchors: the PNG, the text box twice, the DIB through the drawing before (2051 - 1024), a
  // shape that no drawing holds.
  file.ShapeCps = {1, 3, 5, 7, 9, 12};
  file.Fspas = {Fspa(1025, 100, 100, 1540, 820), Fspa(1026, 0, 0, 2880, 1440), Fspa(1026, 0, 0, 2880, 1440),
                Fspa(2051, 0, 0, 720, 720), Fspa(5000, 0, 0, 720, 720)};
  wordread::KeepWordFixture("drawn-objects.doc", file.Build());
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  // The box's text appears once, at the first of its two anchors, and its spare paragraph marks
  // add no empty paragraphs. The anchor without a shape leaves nothing behind.
  EXPECT_EQ(run.Text(), "abIn box|cdef|");
  const std::vector<const TDocObject*> pictures = Pictures(run.Document);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0]->Image->Kind, pkPng);
  EXPECT_EQ(StoredData(*pictures[0]), png);
  EXPECT_EQ(pictures[0]->Width, 1440);
  EXPECT_EQ(pictures[0]->Height, 720);
  EXPECT_EQ(pictures[0]->HScale, 100);
  // The bitmap is converted to PNG.
  EXPECT_EQ(pictures[1]->Image->Kind, pkPng);
  // Only the signature is compared, as the other bytes depend on how the bitmap was encoded.
  EXPECT_EQ(StoredData(*pictures[1]).substr(0, 4), "\x89PNG");
  EXPECT_EQ(pictures[1]->Width, 720);
}

// A drawn picture takes the scale of its anchor piece's modifiers; an anchor that is an OLE
// object shows no picture.
TEST_F(WordPictures, ADrawnPictureTakesItsPieceScaleAndAnOleAnchorNone) {
  const std::string png = "\x89PNG\r\n\x1A\npng data";
  std::string picScale = {static_cast<char>(0x01), static_cast<char>(0xCE), 12};
  Add16(picScale, 2500);
  Add16(picScale, 500);
  picScale.resize(3 + 12, '\0');
  TWordSample file;
  const std::string anchor = Sprm8(0x0855, 1);
  // Both anchors lead to the same BLIP, so the OLE sprm on the second is what makes the
  // difference. The first carries modifier 1, the scale in Prcs.
  file.Pieces = {{u"a"}, {u"\x08", false, anchor, {}, 1}, {u"b"}, {u"\x08", false, anchor + Sprm8(0x080A, 1)}, {u"c\r"}};
  file.Prcs = {picScale};
  file.Ccp[0] = 6;
  const std::string store = Record(0x0F, 0xF001, Fbse(Blip(0xF01E, 0x6E0, "\xFF" + png), 0));
  file.Drawing = Record(0x0F, 0xF000, store) +
                 Record(0x0F, 0xF002, Record(0x0F, 0xF003, Shape(1025, {{0x4104, 1}}) + Shape(1026, {{0x4104, 1}})));
  file.ShapeCps = {1, 3, 6};
  file.Fspas = {Fspa(1025, 100, 100, 1540, 820), Fspa(1026, 0, 0, 2880, 1440)};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "abc|");
  const std::vector<const TDocObject*> pictures = Pictures(run.Document);
  ASSERT_EQ(pictures.size(), 1u) << "the OLE anchor's picture is not read";
  EXPECT_EQ(pictures[0]->Width, 1440);
  // 2500 tenths of a percent are 250 percent, applied beside the anchor's width of 1440 and not
  // multiplied into it.
  EXPECT_EQ(pictures[0]->HScale, 250);
  EXPECT_EQ(pictures[0]->VScale, 50);
}

TEST_F(WordPictures, ATableInATextBoxKeepsEveryCellOfEveryRowApart) {
  TWordSample file;
  const std::string anchor = Sprm8(0x0855, 1);
  const std::string inTable = Sprm8(0x2416, 1);
  // The mark that closes a row is in the table too, so it carries both sprms. Its character is the
  // same 0x07 that ends a cell, and this property alone tells them apart.
  const std::string rowEnd = inTable + Sprm8(0x2417, 1);
  file.Pieces = {{u"a"}, {u"\x08", false, anchor}, {u"b\r"}};
  std::u16string box;
  for (const char16_t* row : {u"A", u"B", u"C"}) {
    for (const char16_t* column : {u"1", u"2"}) {
      const std::u16string cell = std::u16string(row) + column + u"\x07";
      file.Pieces.push_back({cell, false, {}, inTable});
      box += cell;
    }
    file.Pieces.push_back({u"\x07", false, {}, rowEnd});
    box += u"\x07";
  }
  file.Pieces.push_back({u"\r\r"});
  box += u"\r\r";
  file.Ccp[0] = 4;
  file.Ccp[5] = static_cast<int32_t>(box.size());
  // Three rows of 7 characters and two paragraph marks make 23, so the entries are 0, 22 and 23:
  // the box itself, then a closing entry of one character.
  file.TextBoxCps = {0, static_cast<int32_t>(box.size()) - 1, static_cast<int32_t>(box.size())};
  file.Drawing = Record(0x0F, 0xF000, {}) + Record(0x0F, 0xF002, Record(0x0F, 0xF003, Shape(1025, {{0x0080, 0x10000}})));
  file.ShapeCps = {1, 4};
  file.Fspas = {Fspa(1025, 0, 0, 2880, 1440)};
  TWordRun run(file.Build());
  ASSERT_TRUE(run.Ok);
  // Each cell is a paragraph of its own, in the later rows as in the first; a row end adds none.
  EXPECT_EQ(run.Text(), "aA1|A2|B1|B2|C1|C2|b|");
}

// The same in a file another writer saved, where the box's table is one piece of text: the text
// after a row end takes its own paragraph's properties, so every later cell end ends its cell.
TEST_F(WordPictures, ATableInATextBoxAnotherWriterSavedKeepsItsCellsApart) {
  TWordRun run(testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "doc" / "text-box-table.doc"));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "A1|A2|B1|B2|C1|C2|Under the table.|Before the box.|After the box.|");
}

TEST_F(WordPictures, DamagedDrawingsAddNothing) {
  const std::string png = "\x89PNG\r\n\x1A\npng data";
  const std::string good = Fbse(Blip(0xF01E, 0x6E0, "\xFF" + png), 0);
  std::string past = Fbse(Blip(0xF01E, 0x6E0, "\xFF" + png), 60000);
  std::string nested = Shape(1025, {{0x4104, 1}});
  // Each pass adds one more group container around the shape, 100 levels in all. The shape inside
  // is sound, so the depth is what keeps its picture out.
  for (int i = 0; i < 100; ++i) nested = Record(0x0F, 0xF003, nested);
  const struct {
    const char* name;
    std::string store;
    std::string shapes;
    // The positions 0 and 2 describe a single box, while the shape asks for number 5, held in the
    // upper half of 0x50000.
    std::vector<int32_t> boxes;
  } cases[] = {
      {"a BLIP number past the store", good, Shape(1025, {{0x4104, 7}}), {}},
      {"a delayed BLIP past the stream", past, Shape(1025, {{0x4104, 1}}), {}},
      {"a text box the box table lacks", good, Shape(1025, {{0x0080, 0x50000}}), {0, 2}},
      {"containers nested too deep", good, nested, {}},
      {"a shape record cut short", good, Shape(1025, {{0x4104, 1}}).substr(0, 30), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWordSample file;
    file.Pieces = {{u"a"}, {u"\x08", false, Sprm8(0x0855, 1)}, {u"b\r"}, {u"x\r"}};
    file.Ccp[0] = 4;
    file.Ccp[5] = 2;
    file.TextBoxCps = c.boxes;
    // The case that is cut to 30 bytes ends within the FOPT's own header: 24 bytes belong to the
    // container header and the FSP, which leaves 6 of the 8 needed.
    file.Drawing = Record(0x0F, 0xF000, Record(0x0F, 0xF001, c.store)) + Record(0x0F, 0xF002, c.shapes);
    file.ShapeCps = {1, 4};
    file.Fspas = {Fspa(1025, 0, 0, 100, 100)};
    TWordRun run(file.Build());
    ASSERT_TRUE(run.Ok);
    // The x of the text box story must not show up either: text that no anchor can reach stays out
    // of the main text.
    EXPECT_EQ(run.Text(), "ab|");
    EXPECT_TRUE(Pictures(run.Document).empty());
  }
}

}  // namespace
