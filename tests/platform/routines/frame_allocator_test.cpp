/*
 * Exercises the allocator behind routine frames: reuse of freed blocks by size class, the heap
 * path for large requests and the carving of chunks into blocks. Its counters are shared by the
 * whole process, so the tests compare readings taken before and after instead of absolute values.
 * The caller passes the size again when freeing, and it has to match the one used to allocate.
 */
#include "platform/routines/frame_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

namespace platform {
namespace {

struct SizeCase {
  std::size_t a;
  std::size_t b;
  bool sameClass;
};

// GoogleTest calls this to show the pair of sizes in place of raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.a << " then " << c.b; }

class FrameAllocatorClassTest : public ::testing::TestWithParam<SizeCase> {};

// A freed frame is handed to the next frame of its size class, and only of its class.
TEST_P(FrameAllocatorClassTest, FreedBlockIsReusedWithinItsClassOnly) {
  const SizeCase c = GetParam();
  void* first = FrameAllocator::Allocate(c.a);
  std::memset(first, 0xAB, c.a);  // the whole requested size is usable
  FrameAllocator::Free(first, c.a);
  // Read after the first block is freed, so the difference covers the second allocation alone.
  const FrameAllocatorStats before = FrameAllocator::Stats();
  void* second = FrameAllocator::Allocate(c.b);
  const FrameAllocatorStats after = FrameAllocator::Stats();
  EXPECT_EQ(second == first, c.sameClass);
  // For different classes the counter is left unchecked, since blocks freed earlier in the process
  // may be reused there too.
  if (c.sameClass) {
    EXPECT_EQ(after.reused - before.reused, 1u);
  }
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second) % alignof(std::max_align_t), 0u);
  FrameAllocator::Free(second, c.b);
}

// The pairs sit on the class edges: 1 to 64 bytes share a class, 65 opens the one up to 128, and
// 1025 the one up to 2048. The last pair shows that blocks of 16384 bytes are still pooled.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameAllocatorClassTest,
                         ::testing::Values(SizeCase{1, 64, true}, SizeCase{64, 65, false}, SizeCase{65, 128, true},
                                           SizeCase{1000, 1024, true}, SizeCase{1024, 1025, false},
                                           SizeCase{1025, 2048, true}, SizeCase{9000, 16384, true}));

TEST(FrameAllocatorTest, OversizedFramesGoToTheHeapAndAreCounted) {
  const FrameAllocatorStats before = FrameAllocator::Stats();
  void* p = FrameAllocator::Allocate(20000);
  std::memset(p, 0, 20000);
  EXPECT_EQ(FrameAllocator::Stats().large, before.large + 1);
  EXPECT_EQ(FrameAllocator::Stats().live, before.live + 1);
  FrameAllocator::Free(p, 20000);
  EXPECT_EQ(FrameAllocator::Stats().live, before.live);
}

TEST(FrameAllocatorTest, ChunksAreCarvedIntoDistinctBlocks) {
  std::vector<void*> blocks;
  const FrameAllocatorStats before = FrameAllocator::Stats();
  for (int i = 0; i < 600; ++i) blocks.push_back(FrameAllocator::Allocate(200));  // class 256: 64 per chunk
  // The fill value wraps at 256, so block 300 holds 44; blocks that overlapped would overwrite the
  // last byte checked below.
  for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i), 200);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[199], static_cast<unsigned char>(i)) << "block " << i;
  const FrameAllocatorStats during = FrameAllocator::Stats();
  // 600 blocks at 64 per chunk need 9.4 chunks, so 10 are enough even if no free block was left
  // over.
  EXPECT_LE(during.chunks - before.chunks, 10u);  // about 16 KiB a chunk, not one heap call a frame
  for (void* p : blocks) FrameAllocator::Free(p, 200);
  // The same number again, after all were freed, must be served without a new chunk.
  for (int i = 0; i < 600; ++i) blocks[static_cast<std::size_t>(i)] = FrameAllocator::Allocate(200);
  EXPECT_EQ(FrameAllocator::Stats().chunks, during.chunks);
  for (void* p : blocks) FrameAllocator::Free(p, 200);
}

}  // namespace
}  // namespace platform
