/*
 * Converts the packed integer of BitFlag from bool arrays and to arrays or text, with index i
 * standing for bit i counted from the lowest.
 */
#include "toolkit/bit_flag.h"

#include "platform/core/debug.h"

namespace com::Velmo::Tools {
namespace {

// Generic over the container because a packed std::vector<bool> cannot be viewed as a span of
// bool.
template <class T, int W, class Bits>
T FromBools(const Bits& bits) {
  if (bits.size() > static_cast<std::size_t>(W)) {
    platform::Debug::LogError("Tried to initialize an " + std::to_string(W) + " bit BitFlag with a wider bool array");
    return T{0};
  }
  T value = 0;
  // The entries true, false, true give 1 + 4 = 5. Shifting T{1} rather than a plain int keeps bits
  // above 31 in the 64 bit flag.
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) value = static_cast<T>(value | (T{1} << i));
  return value;
}

}  // namespace

template <class T, int W>
BitFlag<T, W>::BitFlag(std::span<const bool> bits) : flagsBytes(FromBools<T, W>(bits)) {}

template <class T, int W>
BitFlag<T, W>::BitFlag(const std::vector<bool>& bits) : flagsBytes(FromBools<T, W>(bits)) {}

template <class T, int W>
std::array<bool, W> BitFlag<T, W>::GetBitArray() const {
  std::array<bool, W> bits{};
  for (int i = 0; i < W; ++i) bits[i] = ((flagsBytes >> i) & T{1}) != 0;
  return bits;
}

template <class T, int W>
std::string BitFlag<T, W>::ToString() const {
  // Lowest bit first, the reverse of usual binary notation: 5 starts with 1, 0, 1.
  auto byteGroup = [this](int byte) {
    std::string s = "(";
    for (int i = 0; i < 8; ++i) {
      if (i > 0) s += ", ";
      s += ((flagsBytes >> (byte * 8 + i)) & T{1}) ? '1' : '0';
    }
    return s + ")";
  };
  if constexpr (W == 8) {
    return byteGroup(0);
  } else {
    std::string s = "{ ";
    for (int byte = 0; byte < W / 8; ++byte) s += byteGroup(byte) + " ";
    return s + "}";
  }
}

// The header declares these four extern, so another width needs a line in both places.
template struct BitFlag<uint8_t, 8>;
template struct BitFlag<uint16_t, 16>;
template struct BitFlag<uint32_t, 32>;
template struct BitFlag<uint64_t, 64>;

}  // namespace com::Velmo::Tools
