#pragma once
// The game's file access: the engine's reader with whole-file byte reads
// deciphered for the enciphered resource kinds. String reads stay the
// engine's and are never deciphered.
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

#if defined(__ANDROID__)
struct AAssetManager;
#endif

class YmFileUtilsAndroid : public engine::FileUtils {
public:
    engine::Data getDataFromFile(const std::string& filename) override;
    unsigned char* getFileData(const std::string& filename, const char* mode, size_t* size) override;

    /// Common reader behind getDataFromFile; the null Data when nothing was read.
    engine::Data getData(const std::string& filename, bool asText);

#if defined(__ANDROID__)
    /// Set once by the JNI entry with the activity's asset manager (not owned).
    static void SetAssetManager(AAssetManager* manager);
#endif

    /// A package path with its leading "assets/" dropped.
    static std::string PackagePath(const std::string& fullPath);

protected:
    /// Full path of a name; a result not starting with '/' lies inside the application package.
    virtual std::string resolvePath(const std::string& filename) const;
    /// Reads a file from the application package (path already without "assets/").
    virtual bool readPackageFile(const std::string& relativePath, std::vector<unsigned char>& out);

private:
    /// False, with a line naming the file and the limit of its kind, for a file too large to read.
    static bool WithinLimit(const std::string& filename, const std::string& full);
    /// Deciphers bytes of an enciphered kind when res/resconfig.txt says so, unless only the bytes as
    /// they are read as such a file (a damaged switch in a plain tree).
    static void Decipher(const std::string& filename, std::vector<unsigned char>& bytes);
    bool readResolved(const std::string& filename, bool asText, std::vector<unsigned char>& out);
};
