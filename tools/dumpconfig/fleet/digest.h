// SHA-256 (FIPS 180-4) and Base64 (RFC 4648), for the page's content-security policy, which names
// the page's own script and style by the digest of their text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dumpconfig {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
std::string Base64(const std::uint8_t* data, std::size_t size);

// "'sha256-...'": the policy's source naming exactly this text.
std::string HashSource(std::string_view text);

}  // namespace dumpconfig
