/*
 * Computes MD5 digests over a stream of bytes and converts them to and from hex text. State wraps
 * the system's hash object, BCrypt on Windows and libcrypto elsewhere, and is set up by the
 * constructor, so Update can follow at once. Finish reads the digest and begins a fresh hash,
 * which lets one Md5 serve many inputs in turn. A failing system call throws std::runtime_error
 * naming a call.
 */
#include "platform/Md5.h"

// bcrypt.h builds on the types of windows.h, which must come first.
#ifdef _WIN32
#include <windows.h>
#endif
#ifdef _WIN32
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

#include <stdexcept>

#include "platform/AsciiText.h"

namespace vorlat {

#ifdef _WIN32

struct Md5::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;

    void Begin() {
        if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) != 0)
            throw std::runtime_error("BCryptCreateHash");
    }
    // The hash goes before the provider it was made from. Either handle may still be null when the
    // constructor or Begin has thrown.
    ~State() {
        if (hash) BCryptDestroyHash(hash);
        if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

Md5::Md5() : state_(std::make_unique<State>()) {
    // state_ already owns the State here, so a throw below still releases whatever was opened.
    if (BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) != 0)
        throw std::runtime_error("BCryptOpenAlgorithmProvider");
    state_->Begin();
}

Md5::~Md5() = default;

void Md5::Update(const void* bytes, std::size_t size) {
    auto* p = static_cast<UCHAR*>(const_cast<void*>(bytes));
    while (size > 0) {
        // BCrypt takes a 32-bit length, so a larger size goes in parts of at most 1 GiB: 2.5 GiB
        // becomes 1, 1 and 0.5.
        const ULONG part = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
        if (BCryptHashData(state_->hash, p, part, 0) != 0)
            throw std::runtime_error("BCryptHashData");
        p += part;
        size -= part;
    }
}

Md5Digest Md5::Finish() {
    Md5Digest digest{};
    if (BCryptFinishHash(state_->hash, digest.data(), digest.size(), 0) != 0)
        throw std::runtime_error("BCryptFinishHash");
    BCryptDestroyHash(state_->hash);
    // Cleared before Begin, so that if Begin throws the destructor does not destroy the same hash
    // twice.
    state_->hash = nullptr;
    state_->Begin();
    return digest;
}

#else

struct Md5::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Md5::Md5() : state_(std::make_unique<State>()) {
    if (!state_->context || EVP_DigestInit_ex(state_->context, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("EVP_DigestInit_ex");
}

Md5::~Md5() = default;

void Md5::Update(const void* bytes, std::size_t size) {
    if (EVP_DigestUpdate(state_->context, bytes, size) != 1)
        throw std::runtime_error("EVP_DigestUpdate");
}

Md5Digest Md5::Finish() {
    Md5Digest digest{};
    unsigned int size = 0;
    // A finalised context takes no more data until it is initialised again, hence the second call
    // in the same check.
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &size) != 1 ||
        EVP_DigestInit_ex(state_->context, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("EVP_DigestFinal_ex");
    return digest;
}

#endif

std::string Md5Hex(const Md5Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // High four bits first: byte 0xAF gives "a", then "f".
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return hex;
}

bool ParseMd5Hex(std::string_view text, Md5Digest& digest) {
    if (text.size() != 32) return false;
    for (std::size_t i = 0; i < 16; ++i) {
        const int high = ascii::HexValue(text[2 * i]);
        const int low = ascii::HexValue(text[2 * i + 1]);
        // Bytes before the bad digit are already stored, so after false the digest may be partly
        // overwritten.
        if (high < 0 || low < 0) return false;
        digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

}  // namespace vorlat
