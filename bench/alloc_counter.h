#pragma once
// Counts heap allocations made by this process, so benchmarks can report allocations per frame.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
uint64_t AllocatedBytes();
}  // namespace bench
