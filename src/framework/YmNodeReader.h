#pragma once
// Builds node trees from scene files: widgets, labels, clipping, anchors and
// the components listed on each node with their decoded arguments.
#include <map>
#include <string>

#include <rapidjson/document.h>

namespace engine {
class Node;
}

class YmNodeReader {
public:
    /// The root of a new (autoreleased) tree, or null when the file is missing, empty, malformed or nests too
    /// deep. Every node dropped on the way (unknown type, missing image or frame) is logged with the file and
    /// its node path, as is every unknown component.
    static engine::Node* ReadNodeFromJson(const std::string& file);
    /// Parses file (from mJsonAche when cached) into doc.
    static bool ReadFromJson(const char* file, rapidjson::Document& doc);
    /// One node entry and its subtree; root is the file's top node (null for the top entry).
    static engine::Node* GetNode(const rapidjson::Value& value, engine::Node* root);

    /// Scene nesting beyond this is refused rather than recursed into.
    static constexpr int kMaxDepth = 64;

    /// File name as passed -> whole text; filled on first read, never emptied.
    static std::map<std::string, std::string> mJsonAche;

    /// Names from the top entry down to a node, for log lines.
    struct PathLink;

private:
    /// parentPath leads to the parent; null for the top entry.
    static engine::Node* BuildNode(const rapidjson::Value& value, engine::Node* root, int depth,
                                   bool& tooDeep, const PathLink* parentPath);
};
