#pragma once
// Shared helpers for the skeleton tests: fixture paths and parsed fixture data.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/XmlReader.h"

namespace skeleton_test {

inline std::string fixtureDir()
{
    return std::string(KESTRAFIN_TEST_DIR) + "/fixtures/skeleton";
}

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool parseSkeleton(const std::string& xml, skeleton::SkeletonData& out)
{
    return skeleton::parseSkeletonXml(xml.data(), xml.size(), out);
}

/// The fixture skeleton, parsed once per call.
inline skeleton::SkeletonData heroData()
{
    skeleton::SkeletonData d;
    std::string xml = readText(fixtureDir() + "/Hero/skeleton.xml");
    parseSkeleton(xml, d);
    return d;
}

} // namespace skeleton_test
