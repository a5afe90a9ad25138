#pragma once
// FrameAllocator: the recycling allocator behind routine coroutine frames.
//
// Frames are rounded up to a size class (64-byte steps up to 1 KiB, then 2, 4, 8 and 16 KiB).
// A freed frame goes onto its class's free list and is handed out again to the next frame of that
// class, so once a game has run its routines once, starting and ending routines touches the heap
// no more. Fresh blocks are carved from chunks of about 16 KiB; chunks are kept for the life of
// the process. Frames above 16 KiB go straight to the heap (counted as `large`).
// Main thread only, like every routine.
#include <cstddef>
#include <cstdint>

namespace platform {

struct FrameAllocatorStats {
  uint64_t fresh = 0;   // frames served from a never-used block
  uint64_t reused = 0;  // frames served from a free list
  uint64_t large = 0;   // frames too big for a class, served by the heap
  uint64_t live = 0;    // frames currently allocated
  uint64_t chunks = 0;  // heap allocations made for chunks
  uint64_t chunkBytes = 0;
};

class FrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  // `size` must be the size given to Allocate (coroutine frames are freed with their size).
  static void Free(void* p, std::size_t size) noexcept;
  static FrameAllocatorStats Stats();
};

}  // namespace platform
