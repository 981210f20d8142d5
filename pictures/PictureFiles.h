#pragma once
// Picture files made into document pictures: the kind detected or taken from the name, loaded
// (with every other kind tried when that fails), bitmaps converted to PNG and reduced to a
// palette when they have at most 256 colours (a document's own PNG pictures, on request, excepted).
#include <cstdint>
#include <span>
#include <string>

class TDoc;
class TDocPicture;

// Flags of CreatePictureFromFile.
enum : uint32_t {
  cpfSilent = 1,     // no message on failure
  cpfReference = 2,  // a PNG or JPEG picture stays a reference to its file: not decoded
  cpfKeepPng = 4,    // a PNG picture keeps its bytes as they are (a document's own picture): no palette made
};
// The picture kinds that ask for detection by content.
constexpr int32_t kDetectPictureKind = 10;
constexpr int32_t kDetectPictureKindToo = 11;

// The kind by the first bytes (PNG signature, "GIF", "JFIF" or "Exif" at bytes 6 to 9), else by
// the file's extension; -1 when neither says.
int32_t DetectPictureFileKind(std::span<const uint8_t> data, const std::string& fileName);

// A metafile's frame in twips, each side clamped to 1..31680: the placeable header's box of a
// Windows metafile (kind pfkWindowsMetafile; a metafile without that header has no size of its
// own), the frame of an enhanced metafile. False when the bytes are no metafile of the kind.
bool MetafileFrameTwips(int32_t kind, std::span<const uint8_t> data, int32_t& width, int32_t& height);

// A new picture of the file, registered with the document; nullptr (after "Cannot open file" or
// "Error opening picture", unless silent) when it cannot be loaded.
TDocPicture* CreatePictureFromFile(TDoc& doc, const std::string& fileName, int32_t kind, uint32_t flags);
