#pragma once

#include <cstddef>
#include <string_view>

// The bytes of an unfinished statement head or row. It grows with realloc, which moves a large
// block's pages rather than copying them (glibc), so a long row is not held twice while it
// grows, and it gives memory back once a long row is done.
namespace vorlat {

class PendingBytes {
public:
    PendingBytes() = default;
    ~PendingBytes();
    PendingBytes(const PendingBytes&) = delete;
    PendingBytes& operator=(const PendingBytes&) = delete;

    std::string_view View() const { return {data_, size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void Append(std::string_view bytes);
    void Assign(std::string_view bytes);
    // Drops the first count bytes.
    void Erase(std::size_t count);

private:
    void Reallocate(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace vorlat
