#pragma once
// Identity of an authored item, held as a GUID text in the standard lower-case 8-4-4-4-12 form.
//
// Intended use: each content record owns its UniqueID by value and stays at a stable address (no
// vector that may reallocate once ids are handed out); everything else refers to it by
// `const UniqueID*` or `const UniqueID&`. Ids compare by object (`a == b` only when they are the
// same object), so a copy, or an id made from another's text, is a different key. Persisted keys
// use ToString(), which survives between runs.
// Key maps by UniqueIDKeyMap (or UniqueIDPtrHash): hashing by the GUID keeps the iteration order
// the same from run to run, which an address hash would not. Never key a map by a UniqueID value:
// the stored copy is a new identity that no lookup can match. Assigning a new text to an id that
// is already a key changes its hash; don't.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace com::Velmo::Tools {

class UniqueID {
 public:
  using Bytes = std::array<uint8_t, 16>;

  std::string uniqueID;

  // A new random (version 4) GUID, from a generator of its own: making ids never moves the
  // game's seeded random sequence.
  UniqueID();
  // Standard GUID byte order: the first three groups little-endian, the rest as written.
  explicit UniqueID(const Bytes& byteArray);
  // Accepts 32 hex digits in either case, with the four hyphens or none, optionally in braces;
  // surrounding blanks are ignored. Anything else logs an error naming the text and gives the
  // all-zero GUID.
  explicit UniqueID(std::string_view id);
  explicit UniqueID(const char* id) : UniqueID(std::string_view(id ? id : "")) {}
  explicit UniqueID(const std::string& id) : UniqueID(std::string_view(id)) {}
  // Copies the text; the copy is a new identity.
  UniqueID(const UniqueID& id) = default;
  UniqueID(UniqueID&& id) noexcept = default;
  UniqueID& operator=(const UniqueID& id) = default;
  UniqueID& operator=(UniqueID&& id) noexcept = default;

  static constexpr std::string_view Empty = "00000000-0000-0000-0000-000000000000";

  const std::string& ToString() const { return uniqueID; }
  explicit operator std::string() const { return uniqueID; }
  // The bytes of the GUID in `uniqueID`; an unreadable text logs an error and gives zeros.
  Bytes GetByteArray() const;
  explicit operator Bytes() const { return GetByteArray(); }
  // Hash of the GUID's 16 bytes (of the raw text if it does not read as a GUID); the same in
  // every run and on every platform.
  std::size_t GetHash() const;
  std::size_t GetHashCode() const { return GetHash(); }

  // Same object only.
  bool operator==(const UniqueID& other) const { return this == &other; }

  // Reading and writing of the GUID forms, for loaders that check texts without logging.
  static std::optional<Bytes> TryParse(std::string_view text);
  static std::string Format(const Bytes& byteArray);
};

// Hashes by the GUID, compares by address: the key semantics of ids.
struct UniqueIDPtrHash {
  std::size_t operator()(const UniqueID* id) const { return id ? id->GetHash() : 0; }
};

template <class V>
using UniqueIDKeyMap = std::unordered_map<const UniqueID*, V, UniqueIDPtrHash>;
using UniqueIDKeySet = std::unordered_set<const UniqueID*, UniqueIDPtrHash>;

}  // namespace com::Velmo::Tools
