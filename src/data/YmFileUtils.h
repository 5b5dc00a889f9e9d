#pragma once
// Resource enciphering switch and the repeating-key XOR shared by the
// deciphering reader and the resource encipherer.
#include <string>

class YmFileUtils {
public:
    /// True when the shipped resources are enciphered; set by SetFileUtils.
    static bool mHasEncrypt;
    /// Whether a plain file in a tree said to be enciphered has been logged since SetFileUtils.
    static bool mSwitchDamageSaid;

    /// Built-in resource key, used when "ResourceKey" is not configured.
    static const char* const kDefaultResourceKey;

    /// Once at start, before any scene, table or profile read: reads the
    /// switch from "res/resconfig.txt" (first byte '8' = plain), takes the
    /// resource key from GameConfig and installs YmFileUtilsAndroid as the
    /// engine's file access.
    static void SetFileUtils();

    /// XORs length bytes in place with the resource key from its first byte;
    /// the same call enciphers and deciphers.
    static void EncryptData(unsigned char* data, long length);
    /// Whether name (lower-cased) contains one of the enciphered extensions anywhere.
    static bool canEncrypt(const std::string& name);

    /// The key in use (configured value, or the built-in one).
    static const std::string& GetKey();
    /// Replaces the key (an empty key is refused and keeps the old one).
    static void SetKey(const std::string& key);
};
