#include "platform/routines/frame_allocator.h"

#include <new>

namespace platform {
namespace {

constexpr std::size_t kSmallStep = 64;
constexpr std::size_t kSmallMax = 1024;                           // classes 0..15: 64, 128, ..., 1024
constexpr std::size_t kLargeSizes[] = {2048, 4096, 8192, 16384};  // classes 16..19
constexpr int kClassCount = 16 + 4;
constexpr std::size_t kChunkBytes = 16384;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible on purpose: frames may be freed by static destructors that run after
// this file's, so nothing here is ever torn down; chunks live as long as the process.
struct State {
  FreeBlock* freeLists[kClassCount];  // blocks that served a frame before
  char* bump[kClassCount];            // never-used blocks of the newest chunk of each class
  char* bumpEnd[kClassCount];
  FrameAllocatorStats stats;
};
constinit State g_state{};

int ClassOf(std::size_t size) {
  if (size <= kSmallMax) return size == 0 ? 0 : static_cast<int>((size - 1) / kSmallStep);
  for (int i = 0; i < 4; ++i)
    if (size <= kLargeSizes[i]) return 16 + i;
  return -1;
}

std::size_t ClassSize(int c) { return c < 16 ? (static_cast<std::size_t>(c) + 1) * kSmallStep : kLargeSizes[c - 16]; }

// Serves a never-used block of class `c`, taking a new chunk when the current one is spent.
// Blocks are handed out in address order so frames started together sit together in memory.
void* Fresh(int c) {
  const std::size_t block = ClassSize(c);
  if (g_state.bump[c] == g_state.bumpEnd[c]) {
    const std::size_t bytes = block >= kChunkBytes ? block : kChunkBytes / block * block;
    g_state.bump[c] = static_cast<char*>(::operator new(bytes));
    g_state.bumpEnd[c] = g_state.bump[c] + bytes;
    ++g_state.stats.chunks;
    g_state.stats.chunkBytes += bytes;
  }
  void* p = g_state.bump[c];
  g_state.bump[c] += block;
  ++g_state.stats.fresh;
  return p;
}

}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
  const int c = ClassOf(size);
  ++g_state.stats.live;
  if (c < 0) {
    ++g_state.stats.large;
    return ::operator new(size);
  }
  if (FreeBlock* b = g_state.freeLists[c]) {
    g_state.freeLists[c] = b->next;
    ++g_state.stats.reused;
    return b;
  }
  return Fresh(c);
}

void FrameAllocator::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  --g_state.stats.live;
  const int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(p, size);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_state.freeLists[c];
  g_state.freeLists[c] = b;
}

FrameAllocatorStats FrameAllocator::Stats() { return g_state.stats; }

}  // namespace platform
