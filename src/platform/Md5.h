#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorlat {

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 of a stream of bytes, by the system's own implementation (libcrypto, or BCrypt on
// Windows). Not for security: it names file contents as the library's catalogue does.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(const void* bytes, std::size_t size);
    // The digest of everything given since construction or the last Finish; starts anew.
    Md5Digest Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Lower-case hex, as the catalogue writes MD5s.
std::string Md5Hex(const Md5Digest& digest);
// A digest from 32 hex digits, letter case ignored; false for anything else.
bool ParseMd5Hex(std::string_view text, Md5Digest& digest);

}  // namespace vorlat
