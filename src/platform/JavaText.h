#pragma once
// Text across the Java bridge. Java strings are UTF-16; the game's texts are
// UTF-8. JNI's own "UTF" calls use modified UTF-8 (a NUL and every character
// above U+FFFF come out differently), so the bridge converts through UTF-16.
#include <cstddef>
#include <string>

class JavaText {
public:
    /// UTF-16 code units of UTF-8 text; each malformed sequence becomes one U+FFFD.
    static std::u16string FromUtf8(const std::string& text);
    /// UTF-8 of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
    static std::string ToUtf8(const char16_t* units, size_t count);
    static std::string ToUtf8(const std::u16string& units) { return ToUtf8(units.data(), units.size()); }
};
