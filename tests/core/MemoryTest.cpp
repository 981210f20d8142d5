/*
 * Checks the growable byte buffer: how its capacity follows its size, how bytes are appended,
 * inserted, deleted and read, and how it trades contents with files. Capacity is a power of two
 * from 128 up, except for a block that was attached or shrunk to fit, which has its exact size
 * until the next growth. Size zero releases the block. Failed size changes must leave the contents
 * as they were.
 */
#include "core/Memory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/File.h"
#include "support/TestSupport.h"

namespace {

// Built from the size and not from a terminator, so zero bytes in the buffer take part in
// comparisons.
std::string Bytes(const TMemory& m) { return std::string(reinterpret_cast<const char*>(m.Data()), m.Size()); }

void Fill(TMemory& m, const std::string& s) { m.AssignBuffer(s.data(), static_cast<int32_t>(s.size())); }

TEST(Memory, CapacityFollowsPowersOfTwoFrom128) {
  struct Case {
    int32_t size;
    int32_t capacity;
  };
  for (const Case c : {Case{1, 128}, Case{127, 128}, Case{128, 128}, Case{129, 256}, Case{300, 512},
                       Case{4096, 4096}, Case{4097, 8192}}) {
    TMemory m;
    m.SetSize(c.size);
    EXPECT_EQ(m.Size(), c.size);
    EXPECT_EQ(m.Capacity(), c.capacity) << "size " << c.size;
  }
  TMemory m;
  m.AppendByte(7);
  EXPECT_EQ(m.Capacity(), 128);
  EXPECT_EQ(m.Size(), 1);
}

TEST(Memory, NeverShrinksWhileNonEmptyAndReleasesAtZero) {
  TMemory m;
  std::string data(300, '\0');
  // The values wrap after 255, so the data holds zero bytes and bytes above 127 too.
  for (int i = 0; i < 300; ++i) data[i] = static_cast<char>(i);
  Fill(m, data);
  EXPECT_EQ(m.Capacity(), 512);
  m.SetSize(10);
  EXPECT_EQ(m.Capacity(), 512);
  EXPECT_EQ(Bytes(m), data.substr(0, 10));
  m.SetSize(0);
  EXPECT_EQ(m.Capacity(), 0);
  EXPECT_EQ(m.Data(), nullptr);
  m.AppendByte(1);
  EXPECT_EQ(m.Capacity(), 128);
}

TEST(Memory, AppendsAreLittleEndian) {
  TMemory m;
  m.AppendWord(0x1234);
  m.AppendInt(0xA1B2C3D4u);
  m.Append("xy", 2);
  TMemory other;
  other.AppendByte(0x7F);
  m.AppendMemory(other);
  // The length is 2 + 4 + 2 + 1 = 9 bytes. The escape \xA1 ends before "x" because that is not a
  // hexadecimal digit.
  EXPECT_EQ(Bytes(m), std::string("\x34\x12\xD4\xC3\xB2\xA1xy\x7F", 9));
}

TEST(Memory, InsertKeepsBothHalvesAndOverlapIsSafe) {
  TMemory m;
  Fill(m, "abcdef");
  // The arguments are source, position and count: two bytes go in before index 3.
  m.Insert("XY", 3, 2);
  EXPECT_EQ(Bytes(m), "abcXYdef");
  m.Insert("!", m.Size(), 1);  // at the end: an append
  EXPECT_EQ(Bytes(m), "abcXYdef!");
  m.Insert("<", 0, 1);
  EXPECT_EQ(Bytes(m), "<abcXYdef!");

  // Inserting a buffer's own bytes into itself across a growth step.
  TMemory big;
  // 127 + 1 bytes fill the first capacity of 128 exactly, so inserting another 128 has to move to
  // a block of 256. The "z" marks the end of the old contents, which makes a misplaced tail
  // visible.
  std::string s(127, 'a');
  s += 'z';
  Fill(big, s);
  std::string copy = Bytes(big);
  big.Insert(copy.data(), 64, 128);
  EXPECT_EQ(big.Capacity(), 256);
  EXPECT_EQ(Bytes(big), s.substr(0, 64) + s + s.substr(64));
}

TEST(Memory, DeleteMovesTailDownAndReleasesWhenEmpty) {
  TMemory m;
  Fill(m, "abcdefgh");
  // Position first, then count: "cde" goes and "fgh" moves down to index 2.
  m.Delete(2, 3);
  EXPECT_EQ(Bytes(m), "abfgh");
  EXPECT_EQ(m.Capacity(), 128);
  m.Delete(3, 2);  // the tail itself
  EXPECT_EQ(Bytes(m), "abf");
  m.Delete(0, 3);
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Capacity(), 0);
}

TEST(Memory, AssignAndRead) {
  TMemory a, b;
  Fill(a, "hello");
  b.Assign(a);
  EXPECT_EQ(Bytes(b), "hello");
  char out[3] = {};
  b.Read(out, 1, 3);
  EXPECT_EQ(std::string(out, 3), "ell");
  EXPECT_EQ(Bytes(b), "hello");

  TMemory empty;
  b.Assign(empty);  // an empty source releases the target's block
  EXPECT_EQ(b.Capacity(), 0);
  EXPECT_EQ(b.Size(), 0);
}

TEST(Memory, AttachAdoptsBlock) {
  TMemory m;
  Fill(m, "old");
  // The block comes from malloc and the test doesn't free it, since Attach hands it over to the
  // buffer. The capacity is then the 5 bytes given, not a power of two.
  auto* block = static_cast<uint8_t*>(std::malloc(5));
  std::memcpy(block, "fresh", 5);
  m.Attach(block, 5);
  EXPECT_EQ(m.Capacity(), 5);
  EXPECT_EQ(Bytes(m), "fresh");
  m.AppendByte('!');  // grows from a non-power-of-two capacity
  EXPECT_EQ(m.Capacity(), 128);
  EXPECT_EQ(Bytes(m), "fresh!");
}

TEST(Memory, ShrinkToFitKeepsTheBytesInABlockOfTheirSize) {
  struct Case {
    int32_t size;
    int32_t grown;  // the capacity after one more byte
  };
  // A size of 128 goes to 256 because the extra byte makes 129, while 127 plus one still fits in
  // 128.
  for (const Case c : {Case{1, 128}, Case{127, 128}, Case{128, 256}, Case{300, 512}, Case{4097, 8192}}) {
    const int32_t size = c.size;
    TMemory m;
    std::string data(static_cast<size_t>(size), '\0');
    for (int32_t i = 0; i < size; ++i) data[static_cast<size_t>(i)] = static_cast<char>(i * 7);
    Fill(m, data);
    m.ShrinkToFit();
    EXPECT_EQ(m.Capacity(), size) << size;
    EXPECT_EQ(Bytes(m), data) << size;
    m.AppendByte('!');  // grows again by the rule
    EXPECT_EQ(m.Capacity(), c.grown) << size;
    EXPECT_EQ(Bytes(m), data + "!") << size;
  }
  TMemory empty;
  empty.ShrinkToFit();
  EXPECT_EQ(empty.Capacity(), 0);
  EXPECT_EQ(empty.Data(), nullptr);
}

TEST(Memory, GrowBufferFollowsTheSameRule) {
  // The static form works on a bare pointer and capacity, both passed by reference and starting as
  // null and 0. The caller keeps ownership and releases the block with free.
  void* block = nullptr;
  int32_t capacity = 0;
  TMemory::GrowBuffer(block, capacity, 10);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(capacity, 128);

  TMemory::GrowBuffer(block, capacity, 256);
  EXPECT_EQ(capacity, 256);
  std::memset(block, 'q', 256);
  TMemory::GrowBuffer(block, capacity, 300);
  EXPECT_EQ(capacity, 512);
  // The last byte of the old block shows that the whole of it was carried over, not just its
  // start.
  EXPECT_EQ(static_cast<char*>(block)[255], 'q');
  std::free(block);

  // The scratch buffer's own contents survive.
  ScratchMemory().AppendByte(42);
  void* other = nullptr;
  int32_t otherCapacity = 0;
  TMemory::GrowBuffer(other, otherCapacity, 1);
  EXPECT_EQ(ScratchMemory().Size(), 1);
  EXPECT_EQ(ScratchMemory().Data()[0], 42);
  std::free(other);
  // The scratch buffer is shared, and the size check above expects it to start empty, so the test
  // leaves it empty.
  ScratchMemory().Clear();
}

TEST(Memory, SizeBeyond32BitsFailsCleanly) {
  TMemory m;
  Fill(m, "keep");
  // 4 + INT32_MAX doesn't fit in 32 bits. The call has to fail before it copies, because the
  // source is only one character long.
  EXPECT_THROW(m.Append("x", INT32_MAX), EOutOfMemory);
  EXPECT_THROW(m.SetSize(-1), EOutOfMemory);
  // The failed operations changed nothing, so the next append is sound.
  EXPECT_EQ(Bytes(m), "keep");
  m.AppendByte('!');
  EXPECT_EQ(Bytes(m), "keep!");
}

TEST(Memory, SaveAndLoadFile) {
  testsupport::TempDir dir;
  TMemory m;
  // The explicit length keeps the zero byte and what follows it, which a plain literal would cut
  // off.
  Fill(m, std::string("bin\0ary", 7));
  m.SaveToFile(dir / "a.bin");
  TMemory n;
  n.LoadFromFile(dir / "a.bin");
  EXPECT_EQ(Bytes(n), std::string("bin\0ary", 7));

  EXPECT_THROW(n.LoadFromFile(dir / "missing.bin"), EFileStreamError);
  EXPECT_THROW(m.SaveToFile(dir / "no-such-folder" / "a.bin"), EFileStreamError);
}

}  // namespace
