#pragma once
// The repeating-key XOR shared by resource and save enciphering: byte i is
// XOR-ed with key[i % key length]; applying it twice gives the bytes back.
#include <string>

inline void RepeatingXor(unsigned char* data, long length, const std::string& key)
{
    if (!data || length <= 0 || key.empty()) return;
    const size_t n = key.size();
    size_t j = 0;
    for (long i = 0; i < length; ++i) {
        data[i] ^= static_cast<unsigned char>(key[j]);
        if (++j == n) j = 0;
    }
}
