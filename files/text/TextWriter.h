#pragma once
// The plain-text writer: a range of a document as text, either UTF-16 little-endian without a
// byte-order mark, or 8-bit text, which on this system is UTF-8 with LF line ends.
#include <cstdint>

class TSaveContext;

// 0 written, 2 failed (an error raised while writing, a cancelled write retry among them).
uint8_t WritePlainText(TSaveContext& context, bool unicode);
