/*
 * Draws a level script as a picture: enemies stand along a horizontal line at the time they
 * appear, above an axis marked in seconds. On entering the scene, Layout turns the script into
 * entries, the armatures are built from those and added to Node_Game, and DrawTimeLine then scales
 * that node to fit the screen and labels it. Layout checks for circular groups before it hands the
 * script to the runner. Problems are passed along in mMessage, which is logged and shown on
 * screen.
 */
#include "menus/LevelEditor.h"

#include <algorithm>
#include <memory>

#include "battle/LevelCommand.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "data/OOFormArray.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "framework/ResourceManager.h"
#include "framework/YmEngine.h"
#include "framework/YmUtils.h"

using engine::Node;

namespace {

const char* const kLog = "editor";
const char* const kFont = "Font/DejaVuSans-Bold.ttf";
const engine::Color3B kInk(42, 26, 18);
const engine::Color4B kInkText(42, 26, 18, 255);
/// Deeper than any sensible script: a chain this long is treated as a cycle.
constexpr int kMaxGroupDepth = 32;
/// Seconds between the marks of the time line.
constexpr float kMarkEvery = 5.f;

engine::Label* MakeLabel(const std::string& text, float size, const engine::Color4B& colour)
{
    // Falls back to the system font when the font file gives no label.
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    if (!label) label = engine::Label::createWithSystemFont(text, "", size);
    label->setTextColor(colour);
    return label;
}

// A missing root or label is passed over, so a scene without these labels still opens.
void SetText(Node* root, const char* name, const std::string& text)
{
    if (auto* label =
            dynamic_cast<engine::Label*>(root ? root->getChildByPath(std::string("//") + name) : nullptr))
        label->setString(text);
}

} // namespace

// Follows Group rows depth first and returns the circle as text, or an empty string. The chain
// holds only the groups open on the way here, so using one group twice side by side is no circle.
// If A includes B and B includes A, the chain is A, B when A turns up again, and the result is "A
// > B > A". A file that cannot be read ends its branch without a circle.
std::string LevelEditor::FindGroupCycle(const std::string& file, std::vector<std::string>& chain, int depth)
{
    std::unique_ptr<OOFormArray> table(OOFormArray::GetFromPath(file));
    if (!table) return "";
    for (int row = 1; row < table->mRowCount; ++row) {
        if (table->GetString(0, row) != "Group") continue;
        const std::string name = table->GetString("arg2", row);
        // At the depth limit the name need not be in the chain; the search below then gives end()
        // and the text is the name alone.
        if (std::find(chain.begin(), chain.end(), name) != chain.end() || depth >= kMaxGroupDepth) {
            std::string text;
            auto from = std::find(chain.begin(), chain.end(), name);
            for (auto it = from; it != chain.end(); ++it)
                text += *it + " > ";
            return text + name;
        }
        chain.push_back(name);
        std::string cycle = FindGroupCycle(engine::format(kGroupFile, name.c_str()), chain, depth + 1);
        chain.pop_back();
        if (!cycle.empty()) return cycle;
    }
    return "";
}

std::vector<LevelEditor::Entry> LevelEditor::Layout(const std::string& levelName)
{
    mMessage.clear();
    std::vector<Entry> entries;
    const std::string file = engine::format(kScriptFile, levelName.c_str());
    std::unique_ptr<OOFormArray> table(OOFormArray::GetFromPath(file));
    if (!table) {
        mMessage = "No script " + file;
        return entries;
    }
    std::vector<std::string> chain;
    const std::string cycle = FindGroupCycle(file, chain, 0);
    if (!cycle.empty()) {
        mMessage = "Groups run in a circle: " + cycle;
        return entries;
    }
    LevelScriptRunner runner;
    // The runner takes the table over, so table is empty from here on.
    runner.Init(std::move(table));
    float t = 0.f;
    int taken = 0;
    for (const std::unique_ptr<LevelCommand>& command : runner.mCommands) {
        // Counts commands of every type, not just enemies, so the cap bounds the whole walk.
        if (taken++ >= kMaxCommands) break;
        if (command->mCommandType != "Enemy") continue;
        Entry e;
        e.enemyID = command->GetInt(runner.mArgKeys[1], 0);
        e.count = std::max(1, command->GetInt(runner.mArgKeys[2], 1));
        e.time = t;
        e.x = kUnitsPerSecond * t;
        // An empty cell is kept apart from a written 0: without hasY the armature keeps its own
        // height.
        if (!command->GetString(runner.mArgKeys[3], "").empty()) {
            e.hasY = true;
            e.y = command->GetFloat(runner.mArgKeys[3], 0.f);
        }
        // An id without records keeps its place on the line, without a picture.
        TEnemy* enemy = TableManager::GetEnemy(e.enemyID);
        TResEnemy* res = enemy ? enemy->getRes() : nullptr;
        if (res) e.armature = res->mAnimation();
        entries.push_back(e);
        // Added after the entry is stored, so the wait falls behind its enemy: waits of 2, 3 and 1
        // put three enemies at 0, 2 and 5 seconds. Commands other than Enemy add nothing.
        t += command->GetFloat(runner.mArgKeys[0], 0.f);
    }
    return entries;
}

void LevelEditor::OnOwnerEnter()
{
    mPictures = 0;
    mNodeGame = findChildNode("Node_Game");
    const std::string level = LevelDataCenter::getInstance()->mLevelName;
    std::vector<Entry> entries = Layout(level);
    if (!mNodeGame) {
        mMessage = "The scene has no Node_Game";
        // Without entries the loop below does not reach the null mNodeGame; DrawTimeLine still
        // writes the title and the message.
        entries.clear();
    }
    if (!mMessage.empty()) YM_LOG_WARN(kLog, "%s: %s", level.c_str(), mMessage.c_str());
    ResourceManager::PreloadSkeletonsGame();
    for (const Entry& e : entries) {
        skeleton::Armature* armature =
            e.armature.empty() ? nullptr : YmUtils::BuildSkeletonArmature(e.armature);
        if (!armature) {
            YM_LOG_INFO(kLog, "%s: enemy %d has no picture", level.c_str(), e.enemyID);
            continue;
        }
        armature->getAnimation()->play("Idle");
        armature->setPositionX(e.x);
        if (e.hasY) armature->setPositionY(e.y);
        armature->setScale(kEnemyScale);
        mNodeGame->addChild(armature);
        ++mPictures;
    }
    DrawTimeLine(entries, level);
}

void LevelEditor::DrawTimeLine(const std::vector<Entry>& entries, const std::string& levelName)
{
    float end = 0.f;
    for (const Entry& e : entries)
        end = std::max(end, e.x);
    // The number of enemies is the number of entries, so one with a count of 3 adds 1. The seconds
    // are the time of the last entry.
    SetText(mOwner, "Label_Title",
            engine::format("%s   %d enemies   %.1f s", levelName.c_str(), static_cast<int>(entries.size()),
                           end / kUnitsPerSecond));
    SetText(mOwner, "Label_Message", mMessage);
    if (!mNodeGame) return;

    // The whole line fits the screen: Node_Game shrinks, the enemies keep their places in it.
    const float room = YmEngine::getWinSize().width -
                       2.f * std::max(mNodeGame->getPositionX() + YmEngine::getWinSize().width / 2.f, 60.f);
    // With a window 1280 wide and Node_Game at x -540, the left margin is 100 and the room 1080; a
    // line ending at 2160 gets scale 0.5. A short line is not enlarged, and an end of 0 gives 1.
    // Sizes below are divided by this scale so that strokes and text keep their size on screen.
    const float scale = end > room && end > 0.f ? room / end : 1.f;
    mNodeGame->setScale(scale);

    Node* line = Node::create();
    line->setName("Group_TimeLine");
    // The negative order puts the line behind the armatures.
    mNodeGame->addChild(line, -1);
    // Lies 70 units above the lower window edge when Node_Game is at mid-height: for a height of
    // 720 it is -290 at scale 1 and -580 at scale 0.5.
    const float bottom = -(YmEngine::getWinSize().height / 2.f - 70.f) / scale;
    if (engine::Sprite* axis = engine::Sprite::createSolid(engine::Size(1, 1))) {
        axis->setAnchorPoint(engine::Vec2(0, 0.5f));
        axis->setColor(kInk);
        axis->setPosition(0, bottom);
        axis->setScaleX(std::max(end, 1.f) + 40.f / scale);
        axis->setScaleY(3.f / scale);
        line->addChild(axis);
    }
    // The small margin keeps float rounding from losing a mark that falls exactly on the end. With
    // no entries the mark at 0 s is still drawn.
    for (float s = 0.f; s * kUnitsPerSecond <= end + 0.01f; s += kMarkEvery) {
        const float x = s * kUnitsPerSecond;
        if (engine::Sprite* mark = engine::Sprite::createSolid(engine::Size(1, 1))) {
            mark->setColor(kInk);
            mark->setOpacity(60);
            mark->setAnchorPoint(engine::Vec2(0.5f, 0));
            mark->setPosition(x, bottom);
            mark->setScaleX(2.f / scale);
            // Since bottom is negative, this reaches from the axis up to the same distance above
            // Node_Game's origin.
            mark->setScaleY(-2.f * bottom);
            line->addChild(mark);
        }
        engine::Label* label = MakeLabel(engine::format("%g s", s), 18.f, kInkText);
        label->setScale(1.f / scale);
        label->setPosition(x, bottom - 18.f / scale);
        line->addChild(label);
    }
    for (const Entry& e : entries) {
        // Enemy 12 with a count of 3 and no armature name reads "12 x3 ?".
        std::string text = engine::format("%d", e.enemyID);
        if (e.count > 1) text += engine::format(" x%d", e.count);
        if (e.armature.empty()) text += " ?";
        engine::Label* label = MakeLabel(text, 15.f, kInkText);
        label->setScale(1.f / scale);
        label->setPosition(e.x, (e.hasY ? e.y : 0.f) - 34.f / scale);
        line->addChild(label);
    }
}
