#pragma once
// Shared set-up for the data tests: a scratch writable folder, the fixture
// resource tree, and the plain engine reader restored after each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/platform/FileUtils.h"

namespace datatest {

inline std::string FixtureDir()
{
    return std::string(KESTRAFIN_TEST_DIR) + "/fixtures/data/";
}
inline std::string TreeDir()
{
    return FixtureDir() + "tree/";
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Gives each test its own scratch folder as writable path, the fixture tree
/// as resource root, and the engine's plain reader back afterwards.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id too: two builds (or two worktrees) running the same test at once must not
        // share, and remove, one folder.
        mScratch = (std::filesystem::temp_directory_path() /
                    ("kestrafin_data_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                     std::to_string(::getpid())))
                       .string() +
                   "/";
        std::filesystem::remove_all(mScratch);
        std::filesystem::create_directories(mScratch);
        engine::FileUtils::setInstance(std::make_unique<engine::FileUtils>());
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(TreeDir());
        files->setSearchPaths({});
        files->setWritablePath(mScratch);
    }
    void TearDown() override
    {
        engine::FileUtils::setInstance(std::make_unique<engine::FileUtils>());
        std::filesystem::remove_all(mScratch);
    }
    std::string mScratch;
};

} // namespace datatest
