/*
 * Hashes text directly and integers by passing their four bytes to the text overload.
 */
#include "engine/Fnv1aHash.h"

namespace Nimb {

namespace {
constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;
}  // namespace

std::size_t Fnv1aHash::operator()(std::string_view bytes) const noexcept {
  std::uint64_t hash = FnvOffset;
  for (const char byte : bytes) {
    // Without the unsigned cast, a byte from 0x80 up could sign-extend into the upper bits.
    hash ^= static_cast<unsigned char>(byte);
    hash *= FnvPrime;
  }
  return static_cast<std::size_t>(hash);
}

std::size_t Fnv1aHash::operator()(std::int32_t key) const noexcept {
  const auto bits = static_cast<std::uint32_t>(key);
  // 258 becomes 02 01 00 00, whatever the machine's byte order.
  const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                         static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
  return (*this)(std::string_view(bytes, 4));
}

}  // namespace Nimb
