/*
 * Converts GUID text to 16 bytes and back, and builds new ids and hashes on that pair.
 * Constructors that take bytes or text store what Format writes, so different spellings of one
 * GUID end up as the same text. The text field is public and may be changed later, so the byte and
 * hash readers parse it again on each call and have a path for text that does not parse.
 */
#include "toolkit/unique_id.h"

#include <mutex>
#include <random>

#include "platform/core/debug.h"

namespace com::Velmo::Tools {
namespace {

// Text position of each byte in the GUID byte order (first three groups little-endian).
constexpr std::array<int, 16> kTextOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// Returns -1 for a character that is not a hex digit, which makes TryParse reject the whole text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

UniqueID::Bytes RandomBytes() {
  // Its own engine, never platform::Random: making an id must not shift the game's seeded draws.
  static std::mutex mutex;
  static std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  UniqueID::Bytes bytes{};
  // The static engine is initialised once by the language's own rules, but each draw changes it,
  // so threads must take turns.
  std::lock_guard lock(mutex);
  for (int i = 0; i < 16; i += 8) {
    uint64_t word = engine();
    // Each 64-bit draw fills eight bytes, lowest byte first, so two draws fill the id.
    for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  return bytes;
}

}  // namespace

std::optional<UniqueID::Bytes> UniqueID::TryParse(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Braces come off only as a pair; a lone one stays and fails the length or digit check.
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);

  // Hex digits in text order.
  std::array<uint8_t, 16> digits{};
  if (text.size() == 36) {
    for (size_t pos : {8u, 13u, 18u, 23u})
      if (text[pos] != '-') return std::nullopt;
  } else if (text.size() != 32) {
    return std::nullopt;
  }
  // Counts digits, not characters. Both accepted lengths leave 32 digits (36 less 4 hyphens), so
  // nibble / 2 stays within 0 to 15.
  int nibble = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.size() == 36 && (i == 8 || i == 13 || i == 18 || i == 23)) continue;
    int v = HexValue(text[i]);
    if (v < 0) return std::nullopt;
    uint8_t& d = digits[nibble / 2];
    // The first digit of a pair sets the high half and the second fills the low half: "a7" gives
    // 0xa0, then 0xa7.
    d = static_cast<uint8_t>((nibble % 2 == 0) ? (v << 4) : (d | v));
    ++nibble;
  }

  Bytes bytes{};
  // Text starting 00112233 is stored as 33 22 11 00.
  for (int i = 0; i < 16; ++i) bytes[i] = digits[kTextOrder[i]];
  return bytes;
}

std::string UniqueID::Format(const Bytes& byteArray) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int t = 0; t < 16; ++t) {
    if (t == 4 || t == 6 || t == 8 || t == 10) text.push_back('-');
    // kTextOrder is its own inverse: text byte t is stored at index kTextOrder[t].
    uint8_t b = byteArray[kTextOrder[t]];
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 0xF]);
  }
  return text;
}

UniqueID::UniqueID() {
  Bytes bytes = RandomBytes();
  // The third group is stored low byte first, so index 7 holds its leading digit: 0x5c becomes
  // 0x4c.
  bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and sets the top two to binary 10, so 0xff becomes 0xbf.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  uniqueID = Format(bytes);
}

UniqueID::UniqueID(const Bytes& byteArray) : uniqueID(Format(byteArray)) {}

UniqueID::UniqueID(std::string_view id) {
  if (std::optional<Bytes> bytes = TryParse(id)) {
    uniqueID = Format(*bytes);
  } else {
    platform::Debug::LogError("UniqueID: \"" + std::string(id) + "\" is not a GUID; using " + std::string(Empty));
    uniqueID = std::string(Empty);
  }
}

UniqueID::Bytes UniqueID::GetByteArray() const {
  if (std::optional<Bytes> bytes = TryParse(uniqueID)) return *bytes;
  platform::Debug::LogError("UniqueID: \"" + uniqueID + "\" is not a GUID; reading it as " + std::string(Empty));
  return Bytes{};
}

std::size_t UniqueID::GetHash() const {
  // 64-bit FNV-1a: fixed constants, so the value is the same in every run and build.
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  // Hashing the parsed bytes gives texts that differ only in case, hyphens or braces the same
  // hash.
  if (std::optional<Bytes> bytes = TryParse(uniqueID)) {
    for (uint8_t b : *bytes) mix(b);
  } else {
    for (char c : uniqueID) mix(static_cast<uint8_t>(c));
  }
  return static_cast<std::size_t>(h);
}

}  // namespace com::Velmo::Tools
