/*
 * Builds trees of engine nodes, with their components, from scene JSON. ReadNodeFromJson takes the
 * text from a cache or from disk, parses it and passes the document to GetNode, which starts the
 * recursive BuildNode. For each entry BuildNode creates the node for its type, applies the
 * placement, attaches the components and then builds the children. An entry that cannot be made is
 * dropped with its children while its siblings stay, but nesting beyond the limit refuses the
 * whole tree. Raw texts and decoded component arguments are kept between reads.
 */
#include "framework/YmNodeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "data/MiniJson.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "framework/SceneJsonParser.h"
#include "framework/YmComponent.h"
#include "framework/YmEngine.h"
#include "framework/YmUtils.h"

using namespace engine;

// Raw text by the file name as it was asked for. The text is parsed again on each read, and a
// damaged one stays here too, so it is not loaded from disk twice. A file that was not found
// leaves no entry and is looked up again next time.
std::map<std::string, std::string> YmNodeReader::mJsonAche;

namespace {

// The scene file being read, for log lines that name who asked; a text handed
// to GetNode directly has none. Saved and restored around every read, since a
// component attached on the way may read another file.
const std::string kNoFile = "(scene text)";
const std::string* gReadingFile = &kNoFile;

// Keeps a pointer to the caller's string and no copy, so that string must outlive this object.
// Restoring in the destructor covers each way out of the read.
struct ReadingFile {
    const std::string* saved;
    explicit ReadingFile(const std::string& file) : saved(gReadingFile) { gReadingFile = &file; }
    ~ReadingFile() { gReadingFile = saved; }
};

} // namespace

// The names from the top entry down to a node, kept on the stack while building
// and turned into text only when a line is logged.
struct YmNodeReader::PathLink {
    // Both members refer to data in BuildNode calls still on the stack. A link is valid only
    // during those calls and must not be stored.
    const PathLink* parent;
    const std::string& name;
};

namespace {

// Goes up to the top entry before writing, so the links Leaf, Child, Root come out as
// Root/Child/Leaf.
void AppendPath(std::string& out, const YmNodeReader::PathLink* link)
{
    if (!link) return;
    if (link->parent) {
        AppendPath(out, link->parent);
        out += '/';
    }
    out += link->name;
}

// "scene file Jsons/X.json, node Root/Child/Leaf": the place a log line is about.
std::string Where(const YmNodeReader::PathLink* path)
{
    std::string where = "scene file " + *gReadingFile + ", node ";
    AppendPath(where, path);
    return where;
}

// Scene texts come from outside: every read checks the JSON kind first and
// every number conversion is clamped, so a malformed file cannot trap.
const rapidjson::Value* Member(const rapidjson::Value& obj, const char* key)
{
    // FindMember requires a JSON object; callers check IsObject before they read any key.
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// A missing key, a value that is not a number and a non-finite number all give def. Others are
// limited to plus or minus 1.0e9, so 5e12 becomes 1e9.
double NumberOf(const rapidjson::Value& obj, const char* key, double def)
{
    const rapidjson::Value* v = Member(obj, key);
    if (!v || !v->IsNumber()) return def;
    double d = v->GetDouble();
    if (!std::isfinite(d)) return def;
    // Far beyond any screen, and still a float after the cast.
    const double kLimit = 1.0e9;
    return std::max(-kLimit, std::min(kLimit, d));
}

int IntOf(const rapidjson::Value& obj, const char* key, int def)
{
    const rapidjson::Value* v = Member(obj, key);
    if (!v || !v->IsNumber()) return def;
    if (v->IsInt()) return v->GetInt();
    // Fractions and numbers outside the int range come this way: 3.7 gives 3, -3.7 gives -3 and
    // 3000000000 gives 2147483647. The limits are tested before the cast because converting an
    // out-of-range double to int is undefined.
    double d = v->GetDouble();
    if (!std::isfinite(d)) return def;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

std::string StringOf(const rapidjson::Value& obj, const char* key, const char* def)
{
    const rapidjson::Value* v = Member(obj, key);
    if (!v || !v->IsString()) return def;
    // The explicit length keeps text after an embedded zero character.
    return std::string(v->GetString(), v->GetStringLength());
}

// A 0..1 channel becomes (unsigned)(value * 255), low 8 bits kept.
uint8_t ChannelOf(const rapidjson::Value& obj, const char* key)
{
    double scaled = NumberOf(obj, key, 1.0) * 255.0;
    if (std::fabs(scaled) > 9.0e18) return 0;
    // Out-of-range channels wrap and are not clamped: 0.5 gives 127, 2.0 gives 510 and so 254,
    // -1.0 gives -255 and so 1. The step through a signed type is needed because casting a
    // negative double straight to unsigned is undefined. A missing channel counts as 1.0 and gives
    // 255.
    return static_cast<uint8_t>(static_cast<unsigned long long>(static_cast<long long>(scaled)) & 0xFFu);
}

bool IsWidget(const std::string& type)
{
    // These types take colour, opacity and "depth" in BuildNode; the other types ignore those
    // keys.
    return type == "UITexture" || type == "UISlicedTexture" || type == "UISprite" ||
           type == "UISlicedSprite" || type == "UILabel";
}

void SetAnchorFrom(Node* node, const rapidjson::Value& value)
{
    node->setAnchorPoint(Vec2(static_cast<float>(NumberOf(value, "anchorX", 0.5)),
                              static_cast<float>(NumberOf(value, "anchorY", 0.5))));
}

bool RegisterSheet(const std::string& atlas)
{
    return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas + ".plist", atlas);
}

// "r,g,b,a" with integers 0-255.
Color4B ColorFromText(const std::string& text)
{
    std::vector<std::string> parts = YmUtils::SpliteString(text, ",");
    // Parts that are absent keep these defaults: "10,20" gives 10, 20, 0 with alpha 255. Each
    // number keeps its low 8 bits, so 300 becomes 44.
    unsigned char c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < 4 && i < parts.size(); ++i)
        c[i] = static_cast<unsigned char>(std::strtol(parts[i].c_str(), nullptr, 10) & 0xFF);
    return Color4B(c[0], c[1], c[2], c[3]);
}

// Both return null: the node the caller could not make.
Node* LogMissingImage(const YmNodeReader::PathLink* path, const std::string& type, const std::string& image)
{
    YM_LOG_WARN_ONCE("framework", "%s: %s image '%s' cannot be loaded; dropped with its children",
                     Where(path).c_str(), type.c_str(), image.c_str());
    return nullptr;
}

Node* LogMissingFrame(const YmNodeReader::PathLink* path, const std::string& type, const std::string& atlas,
                      const std::string& frame)
{
    YM_LOG_WARN_ONCE("framework", "%s: %s frame '%s' not found in sheet '%s'; dropped with its children",
                     Where(path).c_str(), type.c_str(), frame.c_str(), atlas.c_str());
    return nullptr;
}

// The anchor doubles as the text alignment: x 0/0.5/1 is left/centre/right,
// y 0/0.5/1 is top/centre/bottom; any other value keeps left/top.
TextHAlignment HAlignFor(float ax)
{
    // Exact comparison works because 0, 0.5 and 1 have exact float values; 0.51 falls through to
    // left.
    if (ax == 0.5f) return TextHAlignment::CENTER;
    if (ax == 1.f) return TextHAlignment::RIGHT;
    return TextHAlignment::LEFT;
}

TextVAlignment VAlignFor(float ay)
{
    if (ay == 0.5f) return TextVAlignment::CENTER;
    if (ay == 1.f) return TextVAlignment::BOTTOM;
    return TextVAlignment::TOP;
}

Label* CreateLabel(const rapidjson::Value& value, const YmNodeReader::PathLink* path)
{
    std::string text = StringOf(value, "text", "");
    std::string font = StringOf(value, "fontPath", "");
    std::string kind = StringOf(value, "fontType", "");
    // Point sizes beyond any screen are cut down before a font is opened at them.
    float size = static_cast<float>(std::max(0, std::min(IntOf(value, "size", 0), 1000)));
    // An unknown fontType leaves this null and ends in the same warning as a font that cannot be
    // opened.
    Label* label = nullptr;
    if (kind == "system")
        label = Label::createWithSystemFont(text, font, size);
    else if (kind == "ttf")
        label = Label::createWithTTF(text, font, size);
    else if (kind == "bmfont")
        label = Label::createWithBMFont(font, text);
    if (!label) {
        YM_LOG_WARN("framework", "%s: UILabel with fontType '%s' and font '%s' cannot be made; dropped",
                    Where(path).c_str(), kind.c_str(), font.c_str());
        return nullptr;
    }

    std::string dimension = StringOf(value, "dimension", "");
    // Without a dimension the label gets no fixed box.
    if (!dimension.empty()) {
        Size box = SizeFromString(dimension);
        label->setDimensions(box.width, box.height);
    }
    // Read here and not through SetAnchorFrom, because the same two values also choose the
    // alignment.
    float ax = static_cast<float>(NumberOf(value, "anchorX", 0.5));
    float ay = static_cast<float>(NumberOf(value, "anchorY", 0.5));
    label->setAlignment(HAlignFor(ax), VAlignFor(ay));
    label->setAnchorPoint(Vec2(ax, ay));

    std::string effect = StringOf(value, "effect", "");
    if (effect == "Shadow" || effect == "Outline") {
        Color4B color = ColorFromText(StringOf(value, "efColor", ""));
        Size distance = SizeFromString(StringOf(value, "efDistance", ""));
        // A shadow uses both parts of the distance. An outline has a single thickness, the smaller
        // part: 3 by 2 gives 2. The limits around it keep the cast to int in range.
        if (effect == "Shadow")
            label->enableShadow(color, distance, 0);
        else
            label->enableOutline(
                color, static_cast<int>(
                           std::max(-1.0e6f, std::min(1.0e6f, std::min(distance.width, distance.height)))));
    }
    return label;
}

// Makes the bare node for a type, with only the properties special to that type; BuildNode sets
// what all types share. Null means the entry and its children are dropped, and the reason has been
// logged.
Node* CreateForType(const std::string& type, const rapidjson::Value& value,
                    const YmNodeReader::PathLink* path)
{
    if (type == "null") return Node::create();
    // A plain node here; BuildNode later places it from the window size.
    if (type == "UIAnchor") return Node::create();
    if (type == "RectClipPanel")
        return ClippingRectangleNode::create(RectFromString(StringOf(value, "rect", "")));
    if (type == "UILabel") return CreateLabel(value, path);
    if (type == "UITexture") {
        const std::string image = StringOf(value, "texturePath", "");
        Sprite* s = Sprite::create(image);
        if (!s) return LogMissingImage(path, type, image);
        SetAnchorFrom(s, value);
        return s;
    }
    if (type == "UISlicedTexture") {
        const std::string image = StringOf(value, "texturePath", "");
        Scale9Sprite* s = Scale9Sprite::create(image, RectFromString(StringOf(value, "picRect", "")),
                                               RectFromString(StringOf(value, "capInsets", "")));
        if (!s) return LogMissingImage(path, type, image);
        SetAnchorFrom(s, value);
        s->setPreferredSize(SizeFromString(StringOf(value, "contentSize", "")));
        return s;
    }
    if (type == "UISprite" || type == "UISlicedSprite") {
        std::string atlas = StringOf(value, "atlasPath", "");
        std::string frame = StringOf(value, "spriteName", "");
        // Checked before the sheet is registered, since an empty atlas name would ask for a file
        // called just ".plist".
        if (atlas.empty() || frame.empty()) {
            YM_LOG_WARN("framework", "%s: %s needs atlasPath and spriteName; dropped with its children",
                        Where(path).c_str(), type.c_str());
            return nullptr;
        }
        // The result is not checked: a sheet that fails to load shows up below as a frame that is
        // not found.
        RegisterSheet(atlas);
        if (type == "UISprite") {
            Sprite* s = Sprite::createWithSpriteFrameName(frame);
            if (!s) return LogMissingFrame(path, type, atlas, frame);
            SetAnchorFrom(s, value);
            return s;
        }
        Scale9Sprite* s =
            Scale9Sprite::createWithSpriteFrameName(frame, RectFromString(StringOf(value, "capInsets", "")));
        if (!s) return LogMissingFrame(path, type, atlas, frame);
        SetAnchorFrom(s, value);
        s->setPreferredSize(SizeFromString(StringOf(value, "contentSize", "")));
        return s;
    }
    YM_LOG_WARN("framework", "%s: unknown node type '%s'; dropped with its children", Where(path).c_str(),
                type.c_str());
    return nullptr;
}

// Pieces made again and again (bullets, price pop-ups) carry the same
// argument texts; each distinct text is decoded once.
const size_t kArgsMemoLimit = 4096;

// isObject is remembered next to the map so that a bad text found in the memo is still reported
// for each component that uses it.
struct DecodedArgs {
    ValueMap map;
    bool isObject = false;
};

// Arguments that are not a JSON object text leave the component without any.
const ValueMap& DecodeArgs(const rapidjson::Value& entry, const std::string& component,
                           const YmNodeReader::PathLink* path)
{
    // The returned reference points into this memo, and a later call may clear it. Callers must
    // copy the map before they decode anything else, as AttachComponents does.
    static std::unordered_map<std::string, DecodedArgs> decoded;
    static const ValueMap kNone;
    const rapidjson::Value* args = Member(entry, "args");
    if (!args) return kNone;
    if (!args->IsString()) {
        YM_LOG_WARN("framework", "%s: component %s: args is not a string; none passed", Where(path).c_str(),
                    component.c_str());
        return kNone;
    }
    std::string text(args->GetString(), args->GetStringLength());
    auto it = decoded.find(text);
    if (it == decoded.end()) {
        // The shipped files hold a few hundred distinct texts; a stream of
        // generated ones must not grow the memo without end.
        if (decoded.size() >= kArgsMemoLimit) decoded.clear();
        Value v = MiniJson::jsonDecode(text);
        DecodedArgs d;
        d.isObject = v.getType() == Value::Type::MAP;
        if (d.isObject) d.map = v.asValueMap();
        it = decoded.emplace(std::move(text), std::move(d)).first;
    }
    // Empty text passes silently as "no arguments"; other text that is not an object is reported,
    // on a memo hit as well.
    if (!it->second.isObject && !it->first.empty())
        YM_LOG_WARN("framework", "%s: component %s: args '%.80s' are not a JSON object; none passed",
                    Where(path).c_str(), component.c_str(), it->first.c_str());
    return it->second.map;
}

void AttachComponents(Node* node, Node* root, const rapidjson::Value& list,
                      const YmNodeReader::PathLink* path)
{
    if (!list.IsArray()) return;
    for (const auto& entry : list.GetArray()) {
        if (!entry.IsObject()) continue;
        std::string name = StringOf(entry, "name", "");
        YmComponent* component = YmEngine::getInstance()->getComponent(name);
        // Only this component is skipped; the node and its other components stay.
        if (!component) {
            YM_LOG_WARN("framework", "%s: unknown component '%s'; skipped", Where(path).c_str(),
                        name.c_str());
            continue;
        }
        // The root and the arguments are set before addComponent, so they are already in place
        // when the component's onAdd runs.
        component->mRootNode = root;
        const ValueMap& decoded = DecodeArgs(entry, name, path);
        // Arguments that the constructor or init may have stored are removed, so only those from
        // the scene file remain.
        component->mArgs.clear();
        component->mArgs.insert(decoded.begin(), decoded.end());
        // A second component of the same class is refused by the node and
        // goes away with its autorelease.
        node->addComponent(component);
    }
}

} // namespace

Node* YmNodeReader::ReadNodeFromJson(const std::string& file)
{
    rapidjson::Document doc;
    if (!ReadFromJson(file.c_str(), doc)) return nullptr;
    // Set only after the parse, because ReadFromJson names the file in its own messages. It stays
    // in force while GetNode builds the tree.
    ReadingFile reading(file);
    Node* node = GetNode(doc, nullptr);
    if (!node) YM_LOG_WARN_ONCE("framework", "scene file %s gave no node tree", file.c_str());
    return node;
}

bool YmNodeReader::ReadFromJson(const char* file, rapidjson::Document& doc)
{
    if (!file) return false;
    // Each refusal is said once: a damaged scene file is asked for by every node made from it.
    auto cached = mJsonAche.find(file);
    // Disk is touched only on a miss, so a file changed after its first read is not noticed while
    // its entry stays in the cache.
    if (cached == mJsonAche.end()) {
        FileUtils* fu = FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(file);
        if (full.empty()) {
            YM_LOG_WARN_ONCE("framework", "scene file %s not found", file);
            return false;
        }
        Data data = fu->getDataFromFile(full);
        // A file whose first byte is zero counts as empty. isNull is tested first so that the byte
        // is read only when there is data.
        if (data.isNull() || data.getBytes()[0] == 0) {
            YM_LOG_WARN_ONCE("framework", "scene file %s cannot be read or is empty", file);
            return false;
        }
        // The text is built from the byte count because the data need not end in a zero.
        cached =
            mJsonAche
                .emplace(file, std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()))
                .first;
    }
    // Adding other files does not move the entries of a std::map, so this reference stays valid.
    const std::string& text = cached->second;
    // A scene file is one object: a bare value, an array or nothing is no scene.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] != '{') {
        YM_LOG_WARN_ONCE("framework", "scene file %s is not a JSON object; not read", file);
        // Clears whatever the caller's document held, so an earlier scene cannot be taken for this
        // one.
        doc.SetNull();
        return false;
    }
    std::string why;
    size_t offset = 0;
    if (!SceneJsonParser::Parse(text, doc, why, offset)) {
        YM_LOG_WARN_ONCE("framework", "scene file %s is not valid JSON (%s at byte %zu)", file, why.c_str(),
                         offset);
        return false;
    }
    return true;
}

Node* YmNodeReader::GetNode(const rapidjson::Value& value, Node* root)
{
    bool tooDeep = false;
    // Depth starts at 1, so a chain of kMaxDepth nodes is accepted and one more is refused. With a
    // null root the top node becomes the root for itself and all nodes below it.
    Node* node = BuildNode(value, root, 1, tooDeep, nullptr);
    return tooDeep ? nullptr : node;
}

Node* YmNodeReader::BuildNode(const rapidjson::Value& value, Node* root, int depth, bool& tooDeep,
                              const PathLink* parentPath)
{
    if (depth > kMaxDepth) {
        YM_LOG_WARN("framework", "%s: nested deeper than %d; the whole tree is refused",
                    Where(parentPath).c_str(), kMaxDepth);
        // Null alone means "leave out this entry and go on"; the flag tells the callers to give up
        // the whole tree.
        tooDeep = true;
        return nullptr;
    }
    if (!value.IsObject()) return nullptr;
    std::string name = StringOf(value, "name", "null");
    std::string type = StringOf(value, "type", "null");
    // Refers to the local name above, which lives until the children are built.
    const PathLink here{parentPath, name};
    const PathLink* path = &here;

    Node* node = CreateForType(type, value, path);
    if (!node) return nullptr;

    node->setName(name);
    // Positions are whole numbers: a pX of 10.9 places the node at 10.
    node->setPosition(static_cast<float>(IntOf(value, "pX", 0)), static_cast<float>(IntOf(value, "pY", 0)));
    int pZ = IntOf(value, "pZ", 0);
    // The sign is turned round, so a larger pZ lies further back: 5 becomes order -5. The smallest
    // int has no positive counterpart and negating it would overflow, so it becomes the largest
    // int.
    node->setLocalZOrder(pZ == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -pZ);
    // The file's angle has the opposite sense to the engine's: 90 is stored as -90.
    node->setRotation(-static_cast<float>(NumberOf(value, "rotate", 0.0)));
    node->setScaleX(static_cast<float>(NumberOf(value, "sX", 1.0)));
    node->setScaleY(static_cast<float>(NumberOf(value, "sY", 1.0)));

    if (type == "UIAnchor") {
        Vec2 anchor = PointFromString(StringOf(value, "anchor", ""));
        Size win = YmEngine::getWinSize();
        // Replaces pX and pY with an offset from the window's centre. In a 960 by 640 window the
        // anchor (1, 0) gives (480, -320), which is the lower right corner when the parent sits at
        // the centre.
        node->setPosition((anchor.x - 0.5f) * win.width, (anchor.y - 0.5f) * win.height);
    }
    if (IsWidget(type)) {
        // For widgets "depth" replaces the order taken from pZ, with its sign unchanged; a missing
        // depth gives 0.
        node->setLocalZOrder(IntOf(value, "depth", 0));
        node->setColor(
            Color3B(ChannelOf(value, "colorR"), ChannelOf(value, "colorG"), ChannelOf(value, "colorB")));
        node->setOpacity(ChannelOf(value, "colorA"));
    }
    // Must come before the components are attached, since they receive root as their mRootNode.
    if (!root) root = node;

    // Components are attached before the children exist and before this node joins its parent. A
    // component's onAdd therefore cannot find nodes below its owner; such lookups belong in Start.
    if (const rapidjson::Value* list = Member(value, "componentList"))
        AttachComponents(node, root, *list, path);

    if (const rapidjson::Value* children = Member(value, "children")) {
        if (children->IsArray()) {
            for (const auto& entry : children->GetArray()) {
                Node* child = BuildNode(entry, root, depth + 1, tooDeep, path);
                // Each level returns at once, so the partly built tree never reaches the caller.
                if (tooDeep) return nullptr;
                // A child that could not be made is left out and the next is tried. Its order is
                // passed on so that adding it keeps the value set from pZ or depth.
                if (child) node->addChild(child, child->getLocalZOrder());
            }
        }
    }
    return node;
}
