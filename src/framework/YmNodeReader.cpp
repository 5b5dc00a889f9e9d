#include "framework/YmNodeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "data/MiniJson.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "framework/YmComponent.h"
#include "framework/YmEngine.h"
#include "framework/YmUtils.h"

using namespace engine;

std::map<std::string, std::string> YmNodeReader::mJsonAche;

namespace {

// Scene texts come from outside: every read checks the JSON kind first and
// every number conversion is clamped, so a malformed file cannot trap.
const rapidjson::Value* Member(const rapidjson::Value& obj, const char* key)
{
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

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
    return std::string(v->GetString(), v->GetStringLength());
}

// A 0..1 channel becomes (unsigned)(value * 255), low 8 bits kept.
uint8_t ChannelOf(const rapidjson::Value& obj, const char* key)
{
    double scaled = NumberOf(obj, key, 1.0) * 255.0;
    if (std::fabs(scaled) > 9.0e18) return 0;
    return static_cast<uint8_t>(static_cast<unsigned long long>(static_cast<long long>(scaled)) & 0xFFu);
}

bool IsWidget(const std::string& type)
{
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
    unsigned char c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < 4 && i < parts.size(); ++i)
        c[i] = static_cast<unsigned char>(std::strtol(parts[i].c_str(), nullptr, 10) & 0xFF);
    return Color4B(c[0], c[1], c[2], c[3]);
}

// The anchor doubles as the text alignment: x 0/0.5/1 is left/centre/right,
// y 0/0.5/1 is top/centre/bottom; any other value keeps left/top.
TextHAlignment HAlignFor(float ax)
{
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

Label* CreateLabel(const rapidjson::Value& value)
{
    std::string text = StringOf(value, "text", "");
    std::string font = StringOf(value, "fontPath", "");
    std::string kind = StringOf(value, "fontType", "");
    // Point sizes beyond any screen are cut down before a font is opened at them.
    float size = static_cast<float>(std::max(0, std::min(IntOf(value, "size", 0), 1000)));
    Label* label = nullptr;
    if (kind == "system")
        label = Label::createWithSystemFont(text, font, size);
    else if (kind == "ttf")
        label = Label::createWithTTF(text, font, size);
    else if (kind == "bmfont")
        label = Label::createWithBMFont(font, text);
    if (!label) return nullptr;

    std::string dimension = StringOf(value, "dimension", "");
    if (!dimension.empty()) {
        Size box = SizeFromString(dimension);
        label->setDimensions(box.width, box.height);
    }
    float ax = static_cast<float>(NumberOf(value, "anchorX", 0.5));
    float ay = static_cast<float>(NumberOf(value, "anchorY", 0.5));
    label->setAlignment(HAlignFor(ax), VAlignFor(ay));
    label->setAnchorPoint(Vec2(ax, ay));

    std::string effect = StringOf(value, "effect", "");
    if (effect == "Shadow" || effect == "Outline") {
        Color4B color = ColorFromText(StringOf(value, "efColor", ""));
        Size distance = SizeFromString(StringOf(value, "efDistance", ""));
        if (effect == "Shadow")
            label->enableShadow(color, distance, 0);
        else
            label->enableOutline(
                color, static_cast<int>(
                           std::max(-1.0e6f, std::min(1.0e6f, std::min(distance.width, distance.height)))));
    }
    return label;
}

Node* CreateForType(const std::string& type, const rapidjson::Value& value)
{
    if (type == "null") return Node::create();
    if (type == "UIAnchor") return Node::create();
    if (type == "RectClipPanel")
        return ClippingRectangleNode::create(RectFromString(StringOf(value, "rect", "")));
    if (type == "UILabel") return CreateLabel(value);
    if (type == "UITexture") {
        Sprite* s = Sprite::create(StringOf(value, "texturePath", ""));
        if (s) SetAnchorFrom(s, value);
        return s;
    }
    if (type == "UISlicedTexture") {
        Scale9Sprite* s = Scale9Sprite::create(StringOf(value, "texturePath", ""),
                                               RectFromString(StringOf(value, "picRect", "")),
                                               RectFromString(StringOf(value, "capInsets", "")));
        if (s) {
            SetAnchorFrom(s, value);
            s->setPreferredSize(SizeFromString(StringOf(value, "contentSize", "")));
        }
        return s;
    }
    if (type == "UISprite" || type == "UISlicedSprite") {
        std::string atlas = StringOf(value, "atlasPath", "");
        std::string frame = StringOf(value, "spriteName", "");
        if (atlas.empty() || frame.empty()) return nullptr;
        RegisterSheet(atlas);
        if (type == "UISprite") {
            Sprite* s = Sprite::createWithSpriteFrameName(frame);
            if (s) SetAnchorFrom(s, value);
            return s;
        }
        Scale9Sprite* s =
            Scale9Sprite::createWithSpriteFrameName(frame, RectFromString(StringOf(value, "capInsets", "")));
        if (s) {
            SetAnchorFrom(s, value);
            s->setPreferredSize(SizeFromString(StringOf(value, "contentSize", "")));
        }
        return s;
    }
    return nullptr;
}

// Pieces made again and again (bullets, price pop-ups) carry the same
// argument texts; each distinct text is decoded once.
const size_t kArgsMemoLimit = 4096;

const ValueMap& DecodeArgs(const rapidjson::Value& entry)
{
    static std::unordered_map<std::string, ValueMap> decoded;
    static const ValueMap kNone;
    const rapidjson::Value* args = Member(entry, "args");
    if (!args || !args->IsString()) return kNone;
    std::string text(args->GetString(), args->GetStringLength());
    auto it = decoded.find(text);
    if (it == decoded.end()) {
        // The shipped files hold a few hundred distinct texts; a stream of
        // generated ones must not grow the memo without end.
        if (decoded.size() >= kArgsMemoLimit) decoded.clear();
        Value v = MiniJson::jsonDecode(text);
        ValueMap map;
        if (v.getType() == Value::Type::MAP) map = v.asValueMap();
        it = decoded.emplace(std::move(text), std::move(map)).first;
    }
    return it->second;
}

void AttachComponents(Node* node, Node* root, const rapidjson::Value& list)
{
    if (!list.IsArray()) return;
    for (const auto& entry : list.GetArray()) {
        if (!entry.IsObject()) continue;
        std::string name = StringOf(entry, "name", "");
        YmComponent* component = YmEngine::getInstance()->getComponent(name);
        if (!component) continue;
        component->mRootNode = root;
        const ValueMap& decoded = DecodeArgs(entry);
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
    return GetNode(doc, nullptr);
}

bool YmNodeReader::ReadFromJson(const char* file, rapidjson::Document& doc)
{
    if (!file) return false;
    auto cached = mJsonAche.find(file);
    if (cached == mJsonAche.end()) {
        FileUtils* fu = FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(file);
        if (full.empty()) return false;
        Data data = fu->getDataFromFile(full);
        if (data.isNull() || data.getBytes()[0] == 0) return false;
        cached =
            mJsonAche
                .emplace(file, std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()))
                .first;
    }
    const std::string& text = cached->second;
    // Iterative parsing: nesting depth in the text cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !doc.HasParseError();
}

Node* YmNodeReader::GetNode(const rapidjson::Value& value, Node* root)
{
    bool tooDeep = false;
    Node* node = BuildNode(value, root, 1, tooDeep);
    return tooDeep ? nullptr : node;
}

Node* YmNodeReader::BuildNode(const rapidjson::Value& value, Node* root, int depth, bool& tooDeep)
{
    if (depth > kMaxDepth) {
        tooDeep = true;
        return nullptr;
    }
    if (!value.IsObject()) return nullptr;
    std::string name = StringOf(value, "name", "null");
    std::string type = StringOf(value, "type", "null");

    Node* node = CreateForType(type, value);
    if (!node) return nullptr;

    node->setName(name);
    node->setPosition(static_cast<float>(IntOf(value, "pX", 0)), static_cast<float>(IntOf(value, "pY", 0)));
    int pZ = IntOf(value, "pZ", 0);
    node->setLocalZOrder(pZ == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -pZ);
    node->setRotation(-static_cast<float>(NumberOf(value, "rotate", 0.0)));
    node->setScaleX(static_cast<float>(NumberOf(value, "sX", 1.0)));
    node->setScaleY(static_cast<float>(NumberOf(value, "sY", 1.0)));

    if (type == "UIAnchor") {
        Vec2 anchor = PointFromString(StringOf(value, "anchor", ""));
        Size win = YmEngine::getWinSize();
        node->setPosition((anchor.x - 0.5f) * win.width, (anchor.y - 0.5f) * win.height);
    }
    if (IsWidget(type)) {
        node->setLocalZOrder(IntOf(value, "depth", 0));
        node->setColor(
            Color3B(ChannelOf(value, "colorR"), ChannelOf(value, "colorG"), ChannelOf(value, "colorB")));
        node->setOpacity(ChannelOf(value, "colorA"));
    }
    if (!root) root = node;

    if (const rapidjson::Value* list = Member(value, "componentList")) AttachComponents(node, root, *list);

    if (const rapidjson::Value* children = Member(value, "children")) {
        if (children->IsArray()) {
            for (const auto& entry : children->GetArray()) {
                Node* child = BuildNode(entry, root, depth + 1, tooDeep);
                if (tooDeep) return nullptr;
                if (child) node->addChild(child, child->getLocalZOrder());
            }
        }
    }
    return node;
}
