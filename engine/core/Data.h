/*
 * Wraps a byte vector and treats zero length as null, so a file of no bytes looks the same as a
 * failed read.
 */
#pragma once
// Owned byte buffer returned by whole-file reads; empty means "nothing read".
#include <cstddef>
#include <vector>

namespace engine {

class Data {
public:
    Data() = default;
    explicit Data(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}
    // Copies the range, so the caller keeps its own buffer.
    Data(const unsigned char* bytes, size_t size) : mBytes(bytes, bytes + size) {}

    bool isNull() const { return mBytes.empty(); }
    size_t getSize() const { return mBytes.size(); }
    // The pointer holds only until the vector is resized, cleared or destroyed.
    unsigned char* getBytes() { return mBytes.empty() ? nullptr : mBytes.data(); }
    const unsigned char* getBytes() const { return mBytes.empty() ? nullptr : mBytes.data(); }
    std::vector<unsigned char>& bytes() { return mBytes; }
    const std::vector<unsigned char>& bytes() const { return mBytes; }
    void clear() { mBytes.clear(); }

private:
    std::vector<unsigned char> mBytes;
};

} // namespace engine
