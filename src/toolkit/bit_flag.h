#pragma once
// Small value types holding W flags in one unsigned integer (`flagsBytes`). Bit numbers are
// clamped to 0..W-1, so an out-of-range bit touches the nearest end bit instead of being ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace com::Velmo::Tools {

template <class T, int W>
struct BitFlag {
  static_assert(sizeof(T) * 8 == W, "W is the width of T");
  static constexpr int Width = W;

  T flagsBytes = 0;

  constexpr BitFlag() = default;
  constexpr explicit BitFlag(T byteFlag) : flagsBytes(byteFlag) {}
  // Bit i is set for every true entry i. An array longer than W logs an error and leaves every
  // bit clear.
  explicit BitFlag(std::span<const bool> bits);
  explicit BitFlag(const std::vector<bool>& bits);

  static constexpr int ClampBit(int bit) { return bit < 0 ? 0 : (bit > W - 1 ? W - 1 : bit); }
  static constexpr T Mask(int bit) { return static_cast<T>(T{1} << ClampBit(bit)); }

  // Both return the new value.
  constexpr T SetBit(int bit) { return flagsBytes = static_cast<T>(flagsBytes | Mask(bit)); }
  constexpr T ResetBit(int bit) { return flagsBytes = static_cast<T>(flagsBytes & ~Mask(bit)); }
  constexpr bool CheckBit(int bit) const { return (flagsBytes & Mask(bit)) != 0; }
  constexpr T SetAllBits() { return flagsBytes = static_cast<T>(~T{0}); }
  constexpr T ResetAllBits() { return flagsBytes = T{0}; }

  // A copy with the bit set / cleared.
  constexpr BitFlag operator+(int bit) const { return BitFlag(static_cast<T>(flagsBytes | Mask(bit))); }
  constexpr BitFlag operator-(int bit) const { return BitFlag(static_cast<T>(flagsBytes & ~Mask(bit))); }
  // flag == bit: whether the bit is set; flag != bit: whether it is clear.
  constexpr bool operator==(int bit) const { return CheckBit(bit); }
  constexpr bool operator==(const BitFlag&) const = default;

  std::array<bool, W> GetBitArray() const;

  // The raw value; only the widening getters exist, so nothing is cut off unnoticed.
  constexpr uint8_t GetByte() const requires(W <= 8) { return flagsBytes; }
  constexpr uint16_t GetShort() const requires(W <= 16) { return flagsBytes; }
  constexpr uint32_t GetInt() const requires(W <= 32) { return flagsBytes; }
  constexpr uint64_t GetLong() const { return flagsBytes; }

  // 8 bits: "(b0, b1, ..., b7)". Wider: "{ " then one such group per byte, lowest byte first,
  // each followed by a space, then "}".
  std::string ToString() const;
};

using BitFlag8 = BitFlag<uint8_t, 8>;
using BitFlag16 = BitFlag<uint16_t, 16>;
using BitFlag32 = BitFlag<uint32_t, 32>;
using BitFlag64 = BitFlag<uint64_t, 64>;

extern template struct BitFlag<uint8_t, 8>;
extern template struct BitFlag<uint16_t, 16>;
extern template struct BitFlag<uint32_t, 32>;
extern template struct BitFlag<uint64_t, 64>;

}  // namespace com::Velmo::Tools
