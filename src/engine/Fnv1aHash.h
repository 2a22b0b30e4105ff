#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Nimb {

// FNV-1a (64-bit) over the bytes of a key: the hash of the engine's name-keyed maps.
struct Fnv1aHash {
  std::size_t operator()(std::string_view bytes) const noexcept;
  std::size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
  // The four bytes of the integer, lowest first.
  std::size_t operator()(std::int32_t key) const noexcept;
};

}  // namespace Nimb
