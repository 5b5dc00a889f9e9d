/*
 * Reads whole files from the application package or the file system and deciphers them when the
 * switch and the name call for it. Both public ways in, getDataFromFile through getData and
 * getFileData directly, go through readResolved, which resolves the name, picks the source and
 * applies the key. They differ in how they report an empty file and in who owns the bytes.
 */
#include "data/YmFileUtilsAndroid.h"

#include <cstdlib>
#include <cstring>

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
    // The sizeof counts the terminating zero, hence the - 1: seven characters are compared and
    // dropped, so "assets/a.txt" becomes "a.txt".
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
    // Checked before the buffer is sized, so an oversized asset costs no memory. Once opened, the
    // asset has to be closed on each way out.
    if (length > static_cast<off_t>(kMaxFileBytes)) {
        YM_LOG_ERROR("file", "%s is %lld bytes, above the %zu-byte limit of a whole-file read; not read",
                     relativePath.c_str(), static_cast<long long>(length), kMaxFileBytes);
        AAsset_close(asset);
        return false;
    }
    out.resize(static_cast<size_t>(length));
    int read = length > 0 ? AAsset_read(asset, out.data(), static_cast<size_t>(length)) : 0;
    // AAsset_read gives a negative number on error, which leaves out empty; a short count trims
    // the unused tail.
    out.resize(read > 0 ? static_cast<size_t>(read) : 0);
    AAsset_close(asset);
    return true;
#else
    (void)relativePath;
    YM_LOGD("no asset manager");
    return false;
#endif
}

bool YmFileUtilsAndroid::readResolved(const std::string& filename, bool asText,
                                      std::vector<unsigned char>& out)
{
    out.clear();
    std::string full = resolvePath(filename);
    if (full.empty()) return false;
    // A leading slash means the file system. Other paths go to the package, where asText has no
    // effect.
    if (full[0] != '/') {
        std::string relative = PackagePath(full);
        YM_LOGD("relative path = %s", relative.c_str());
        if (!readPackageFile(relative, out)) return false;
    } else if (!readWholeFile(full, out, asText)) {
        return false;
    }
    // The kind is judged by the name the caller asked for, not by the resolved path.
    if (YmFileUtils::mHasEncrypt && YmFileUtils::canEncrypt(filename))
        YmFileUtils::EncryptData(out.data(), static_cast<long>(out.size()));
    return true;
}

engine::Data YmFileUtilsAndroid::getData(const std::string& filename, bool asText)
{
    std::vector<unsigned char> bytes;
    // An empty file is treated like a missing one here, unlike in getFileData.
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

// The buffer comes from malloc and belongs to the caller, who releases it with free. A mode
// without 'b', such as "r", asks for a text read.
unsigned char* YmFileUtilsAndroid::getFileData(const std::string& filename, const char* mode, size_t* size)
{
    // Zeroed first, so each failing return below also reports a size of 0.
    if (size) *size = 0;
    if (filename.empty() || !mode) return nullptr;
    std::vector<unsigned char> bytes;
    bool asText = std::strchr(mode, 'b') == nullptr;
    if (!readResolved(filename, asText, bytes)) return nullptr;
    // One byte is allocated for an empty file, because malloc(0) may return null and that would
    // look like a failure.
    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!buffer) return nullptr;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    if (size) *size = bytes.size();
    return buffer;
}
