// Sizes of the table and the pinned hash of its bytes, shared by the
// in-process and the child-process tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kTableBytes = 3813555;
inline constexpr size_t kHeaderBytes = 55;
inline constexpr size_t kRowBytes = 145;

// Guards against regressions only: the FNV-1a hash of the table of the first
// build whose rows matched every known row, whose number text agreed with the
// independent reference, and whose whole-run facts held. It proves nothing by
// itself.
inline constexpr uint64_t kTableHash = 0x177D0ADA3C124923u;

inline uint64_t Fnv1a64(const std::string& bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001B3u;
  }
  return hash;
}
