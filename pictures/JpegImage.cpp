/*
 * Reads and writes JPEG pictures through the libjpeg C interface, turning library errors into a
 * reason string and then into an aborted picture. Both directions have the same shape: a worker
 * function sets up the error block, calls setjmp, runs the library calls in order and answers an
 * empty string on success. Fail jumps back to that setjmp, where the library object is destroyed.
 * Because longjmp runs no destructors, the vectors and the bitmap belong to the calling methods
 * and the workers take them by reference.
 */
#include "pictures/JpegImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Progressive files with more scans than this are refused: each scan costs a pass over the
// whole coefficient buffer.
constexpr int kMaxScans = 500;
// 512L << 20 is 536,870,912 bytes. It limits the buffers of libjpeg's own memory manager; the
// bitmap and the row buffer are outside it.
constexpr long kMaxLibraryMemory = 512L << 20;

// Manager has to stay the first member: libjpeg gives the callbacks a pointer to it, and they cast
// that pointer back to the whole block to reach Jump and Message.
struct TJpegErrors {
  jpeg_error_mgr Manager;
  jpeg_progress_mgr Progress;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->Message);
  std::longjmp(errors->Jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
  // Trace messages come with a level of zero or above and are dropped.
  if (level < 0) Fail(info);  // a warning: the data is corrupt
}

// The library calls this through Progress while it works. There is no library message to format
// here, so Message is filled by hand before the jump instead of going through Fail.
void CheckScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxScans) {
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    std::snprintf(errors->Message, sizeof errors->Message, "too many progressive scans");
    std::longjmp(errors->Jump, 1);
  }
}

// Reads the header and, unless headerOnly, the pixels into bitmap. Answers the failure reason,
// empty on success. No object with a destructor is created between setjmp and the end.
std::string Decode(std::span<const uint8_t> stream, bool headerOnly, TBitmap& bitmap, int32_t& width,
                   int32_t& height, std::vector<uint8_t>& line) {
  jpeg_decompress_struct info;
  TJpegErrors errors;
  info.err = jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = Fail;
  errors.Manager.emit_message = EmitMessage;
  // Cleared so that after a jump an empty text means no message was formatted, and the general one
  // is answered.
  errors.Message[0] = 0;
  std::string reason;
  if (setjmp(errors.Jump)) {
    jpeg_destroy_decompress(&info);
    return errors.Message[0] ? errors.Message : "the JPEG cannot be read";
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxLibraryMemory;
  errors.Progress.progress_monitor = CheckScans;
  info.progress = &errors.Progress;
  jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
  jpeg_read_header(&info, TRUE);
  width = static_cast<int32_t>(info.image_width);
  height = static_cast<int32_t>(info.image_height);
  if (headerOnly) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so four-ink files are taken as CMYK and
  // become colours in the loop below.
  info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
  // A refusal thrown by SetFormat is held in reason, so that the library object is destroyed
  // before it is answered.
  try {
    bitmap.SetFormat(width, height, grey ? 8 : 24);
    if (grey) bitmap.Palette = GreyPalette(256);
    // Four bytes a pixel fit the widest row, CMYK; RGB uses three of them and grey one.
    line.resize(static_cast<size_t>(width) * 4);
  } catch (const EPictureAbort& abort) {
    reason = abort.what();
  }
  if (!reason.empty()) {
    jpeg_destroy_decompress(&info);
    return reason;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = line.data();
    const int32_t y = static_cast<int32_t>(info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
    uint8_t* out = bitmap.Row(y);
    if (grey) {
      std::memcpy(out, line.data(), static_cast<size_t>(width));
    } else if (cmyk) {
      // Adobe writes CMYK inverted: each stored value is 255 - ink.
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = line.data() + x * 4;
        // The bitmap stores blue first, so the inverted yellow p[2] gives it. With p[2] = 200 and
        // p[3] = 128 it becomes 200 * 128 / 255 = 100.
        out[x * 3] = static_cast<uint8_t>(p[2] * p[3] / 255);
        out[x * 3 + 1] = static_cast<uint8_t>(p[1] * p[3] / 255);
        out[x * 3 + 2] = static_cast<uint8_t>(p[0] * p[3] / 255);
      }
    } else {
      for (int32_t x = 0; x < width; ++x) {
        out[x * 3] = line[x * 3 + 2];
        out[x * 3 + 1] = line[x * 3 + 1];
        out[x * 3 + 2] = line[x * 3];
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return {};
}

}  // namespace

void TJpegImage::LoadFromStream(std::span<const uint8_t> stream) {
  // Decoding fills a local bitmap that is moved in at the end, so this object is not touched while
  // the library runs.
  TBitmap bitmap;
  std::vector<uint8_t> line;
  int32_t width = 0, height = 0;
  const std::string reason = Decode(stream, false, bitmap, width, height, line);
  if (!reason.empty()) AbortPicture("JPEG: " + reason);
  TBitmap::operator=(std::move(bitmap));
}

bool ReadJpegDeclaredSize(std::span<const uint8_t> stream, int32_t& width, int32_t& height) {
  TBitmap unused;
  std::vector<uint8_t> line;
  return Decode(stream, true, unused, width, height, line).empty() && width > 0 && height > 0;
}

namespace {

// Compresses rows of 24-bit RGB pixels. Answers the failure reason, empty on success; no object
// with a destructor is created between setjmp and the end.
std::string Encode(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, int32_t quality,
                   unsigned char*& out, unsigned long& size) {
  jpeg_compress_struct info;
  TJpegErrors errors;
  info.err = jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = Fail;
  errors.Message[0] = 0;
  if (setjmp(errors.Jump)) {
    jpeg_destroy_compress(&info);
    return errors.Message[0] ? errors.Message : "the JPEG cannot be written";
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int32_t y = 0; y < height; ++y) {
    // Rows lie in rgb without padding, row y starting at y * width * 3. The cast is there because
    // the library's row type is not const, though compressing just reads it.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return {};
}

}  // namespace

void TJpegImage::SaveToStream(std::vector<uint8_t>& stream) {
  if (Empty()) AbortPicture("JPEG: no picture to write");
  std::vector<uint8_t> rgb(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 3);
  size_t at = 0;
  for (int32_t y = 0; y < Height(); ++y)
    for (int32_t x = 0; x < Width(); ++x) {
      // PixelColor has red in bits 16 to 23; the bytes go out red, green, blue, as JCS_RGB
      // expects.
      const uint32_t color = PixelColor(x, y);
      rgb[at++] = static_cast<uint8_t>(color >> 16);
      rgb[at++] = static_cast<uint8_t>(color >> 8);
      rgb[at++] = static_cast<uint8_t>(color);
    }
  // A null pointer makes jpeg_mem_dest allocate the buffer itself; after a finished compression it
  // belongs to the caller, and free matches the library's malloc.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const std::string reason = Encode(rgb, Width(), Height(), std::clamp(Quality, 1, 100), out, size);
  if (reason.empty() && out) stream.assign(out, out + size);
  std::free(out);
  if (!reason.empty()) AbortPicture("JPEG: " + reason);
}
