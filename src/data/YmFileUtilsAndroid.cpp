/*
 * Reads a whole resource by name, from the file system or the application package, and deciphers
 * it when its kind and the switch call for it. getData and getFileData both go through
 * readResolved, which resolves the name, picks the source by whether the path starts with '/',
 * applies the size limit and hands the bytes to Decipher. Decipher tests the bytes both ways
 * before it settles on one. Package reads need the asset manager to be set first; the switch and
 * the key come from YmFileUtils.
 */
#include "data/YmFileUtilsAndroid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "data/ResourceLimits.h"
#include "data/YmFileUtils.h"
#include "engine/core/Log.h"

#if defined(__ANDROID__)
#include <android/asset_manager.h>
#include <android/log.h>
namespace {
AAssetManager* gYmAssetManager = nullptr;
}
#define YM_LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, "YmFileUtils", __VA_ARGS__)
#else
#define YM_LOGD(...) ((void)0)
#endif

#if defined(__ANDROID__)
void YmFileUtilsAndroid::SetAssetManager(AAssetManager* manager)
{
    gYmAssetManager = manager;
}
#endif

std::string YmFileUtilsAndroid::PackagePath(const std::string& fullPath)
{
    static const char prefix[] = "assets/";
    // sizeof counts the terminating zero, so 7 characters are compared and cut: assets/res/a.png
    // gives res/a.png, and a path without the prefix comes back whole.
    if (fullPath.compare(0, sizeof prefix - 1, prefix) == 0) return fullPath.substr(sizeof prefix - 1);
    return fullPath;
}

std::string YmFileUtilsAndroid::resolvePath(const std::string& filename) const
{
    return fullPathForFilename(filename);
}

bool YmFileUtilsAndroid::readPackageFile(const std::string& relativePath, std::vector<unsigned char>& out)
{
    out.clear();
#if defined(__ANDROID__)
    if (!gYmAssetManager) {
        YM_LOGD("... FileUtilsAndroid::assetmanager is nullptr");
        return false;
    }
    AAsset* asset = AAssetManager_open(gYmAssetManager, relativePath.c_str(), AASSET_MODE_UNKNOWN);
    if (!asset) {
        YM_LOGD("asset is nullptr");
        return false;
    }
    off_t length = AAsset_getLength(asset);
    // Tested before the buffer is sized, so an oversized asset costs no memory; the asset still
    // has to be closed on this way out.
    if (length > static_cast<off_t>(kMaxFileBytes)) {
        YM_LOG_ERROR("file", "%s is %lld bytes, above the %zu-byte limit of a whole-file read; not read",
                     relativePath.c_str(), static_cast<long long>(length), kMaxFileBytes);
        AAsset_close(asset);
        return false;
    }
    out.resize(static_cast<size_t>(length));
    int read = length > 0 ? AAsset_read(asset, out.data(), static_cast<size_t>(length)) : 0;
    // A short read keeps just the bytes that arrived, not a tail of zeros.
    out.resize(read > 0 ? static_cast<size_t>(read) : 0);
    AAsset_close(asset);
    return true;
#else
    (void)relativePath;
    YM_LOGD("no asset manager");
    return false;
#endif
}

namespace {
std::string Amount(size_t bytes)
{
    char text[32];
    // Whole mebibytes print as such, the rest in KiB rounded down: 2097152 gives 2 MiB, 1572864
    // gives 1536 KiB.
    if (bytes % (1024 * 1024) == 0)
        std::snprintf(text, sizeof text, "%zu MiB", bytes / (1024 * 1024));
    else
        std::snprintf(text, sizeof text, "%zu KiB", bytes / 1024);
    return text;
}
} // namespace

// Asks the file system for the size, so a file over its limit is turned down before any of it is
// loaded. Works only on file system paths; readResolved checks package files itself.
bool YmFileUtilsAndroid::WithinLimit(const std::string& filename, const std::string& full)
{
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0) return true; // the read says what is wrong
    const ResourceLimit limit = ResourceLimitFor(filename);
    // Past the engine's own cap the engine's read says so.
    if (st.st_size <= static_cast<off_t>(limit.bytes) || limit.bytes >= kMaxFileBytes) return true;
    // Once: a refused scene file is asked for again by every node made from it.
    YM_LOG_ERROR_ONCE("data", "%s is %lld bytes, above the %s limit of %s; not read", filename.c_str(),
                      static_cast<long long>(st.st_size), Amount(limit.bytes).c_str(), limit.kind);
    return false;
}

bool YmFileUtilsAndroid::readResolved(const std::string& filename, bool asText,
                                      std::vector<unsigned char>& out)
{
    out.clear();
    std::string full = resolvePath(filename);
    if (full.empty()) return false;
    // Must come before the read below, which would load the file whole.
    if (full[0] == '/' && !WithinLimit(filename, full)) return false;
    if (full[0] != '/') {
        std::string relative = PackagePath(full);
        YM_LOGD("relative path = %s", relative.c_str());
        if (!readPackageFile(relative, out)) return false;
        // The size of a package file is known here only after reading, so the limit of its kind is
        // applied to the bytes in hand and they are dropped when over it.
        if (out.size() > ResourceLimitFor(filename).bytes) {
            YM_LOG_ERROR_ONCE("data", "%s is %zu bytes, above the %s limit of %s; not read", filename.c_str(),
                              out.size(), Amount(ResourceLimitFor(filename).bytes).c_str(),
                              ResourceLimitFor(filename).kind);
            out.clear();
            return false;
        }
    } else if (!readWholeFile(full, out, asText)) {
        return false;
    }
    // The kind is judged by the name asked for, not by the resolved path.
    if (YmFileUtils::canEncrypt(filename)) Decipher(filename, out);
    return true;
}

namespace {
bool EndsWithLower(const std::string& name, const char* tail)
{
    const size_t n = std::strlen(tail);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[name.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// Whether bytes read as what a resource of that name is in the clear: an image's signature, or
// text (no control bytes but tab and line ends in its first 512 bytes; UTF-16 text has its mark).
bool LooksPlain(const std::string& name, const std::vector<unsigned char>& b)
{
    // Nothing to judge, so an empty file never counts as a sign of a damaged switch.
    if (b.empty()) return true;
    if (EndsWithLower(name, ".png")) return b.size() >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N';
    if (EndsWithLower(name, ".jpg")) return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
    // UTF-16 text holds zero bytes for plain Latin letters, which the loop below would reject, so
    // its mark FF FE settles it first.
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return true;
    const size_t n = b.size() < 512 ? b.size() : 512;
    for (size_t i = 0; i < n; ++i) {
        // Bytes from 0x80 up pass, so UTF-8 text with accents or other scripts still counts as
        // plain.
        const unsigned char c = b[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
    }
    return true;
}
} // namespace

void YmFileUtilsAndroid::Decipher(const std::string& filename, std::vector<unsigned char>& bytes)
{
    if (!YmFileUtils::mHasEncrypt) return;
    // XOR with the same key undoes itself, so an odd number of flips leaves the bytes deciphered
    // and an even number leaves them as read.
    auto flip = [&bytes]() { YmFileUtils::EncryptData(bytes.data(), static_cast<long>(bytes.size())); };
    flip();
    if (LooksPlain(filename, bytes)) return;
    // Garbage once deciphered, but in the clear as it is: the switch is damaged (a plain tree whose
    // resconfig.txt lost its '8'). Read the file as it is, and say so once.
    flip();
    if (!LooksPlain(filename, bytes)) {
        flip(); // garbage both ways: the file itself is damaged, and its reader says so
        return;
    }
    // The switch itself stays on, so each later file is tested on its own; only the message is
    // held back until SetFileUtils clears the flag.
    if (YmFileUtils::mSwitchDamageSaid) return;
    YmFileUtils::mSwitchDamageSaid = true;
    YM_LOG_ERROR(
        "data",
        "res/resconfig.txt says the resources are enciphered, but %s is plain: files that read in the "
        "clear are read as they are (the first byte of resconfig.txt is '8' for a plain tree)",
        filename.c_str());
}

engine::Data YmFileUtilsAndroid::getData(const std::string& filename, bool asText)
{
    std::vector<unsigned char> bytes;
    // An empty file ends the same way as a missing one here, while getFileData tells them apart.
    if (filename.empty() || !readResolved(filename, asText, bytes) || bytes.empty()) {
        YM_LOG_DEBUG("data", "resource '%s' not found or empty", filename.c_str());
        return engine::Data();
    }
    return engine::Data(std::move(bytes));
}

engine::Data YmFileUtilsAndroid::getDataFromFile(const std::string& filename)
{
    return getData(filename, false);
}

// Returns a malloc buffer that the caller owns and must release with free. Null means failure,
// with size already set to 0; an empty file gives a non-null buffer and size 0.
unsigned char* YmFileUtilsAndroid::getFileData(const std::string& filename, const char* mode, size_t* size)
{
    if (size) *size = 0;
    if (filename.empty() || !mode) return nullptr;
    std::vector<unsigned char> bytes;
    // A mode without b, such as r, asks for text; this reaches only file system reads, as the
    // package reader takes no such flag.
    bool asText = std::strchr(mode, 'b') == nullptr;
    if (!readResolved(filename, asText, bytes)) return nullptr;
    // malloc(0) may return null, which would look like a failure, so an empty file gets one byte.
    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!buffer) return nullptr;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    if (size) *size = bytes.size();
    return buffer;
}
