// The level editor over scripts written for the test (in a folder searched
// before the game's own) and over the shipped level 12: where each enemy of
// the time line goes, what is left out, and the empty line with its message
// for a missing script or a cycle of groups; screenshots of level 12.
#include <filesystem>
#include <fstream>

#include "engine/core/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/skeleton/Armature.h"
#include "menus/LevelEditor.h"
#include "menus/TutorialFixture.h"

namespace kftest {
namespace {

class LevelEditorTest : public TutorialTest {
protected:
    /// Boots a returning player and adds a folder of test scripts ahead of the game's own.
    void SetUpScripts(engine::Size frame = engine::Size(1136, 640))
    {
        Boot(Player(), frame);
        mScripts = mHarness->WritableDir() + "scripts/";
        std::filesystem::create_directories(mScripts + "Assets/Tables/Levels");
        std::filesystem::create_directories(mScripts + "Tables/Levels");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), mScripts);
        files->setSearchPaths(paths);
    }
    void WriteScript(const std::string& name, const std::string& rows) const
    {
        Write(mScripts + "Assets/Tables/Levels/" + name + ".txt", rows);
    }
    void WriteGroup(const std::string& name, const std::string& rows) const
    {
        Write(mScripts + "Tables/Levels/" + name + ".txt", rows);
    }
    /// Tables end their rows with CR LF, as the shipped ones do.
    static void Write(const std::string& path, const std::string& rows)
    {
        std::string text;
        for (char c : std::string(kHeader) + rows)
            text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(path, std::ios::binary) << text;
    }
    /// Opens the editor scene on the level named name, as a designer would.
    LevelEditor* Open(const std::string& name)
    {
        LevelDataCenter::getInstance()->mLevelName = name;
        SceneManager::getInstance()->LoadScene(ESceneName::LevelEditor);
        Step(2);
        engine::Node* node = Scene()->findNode("//LevelEditor");
        return node ? dynamic_cast<LevelEditor*>(node->getComponent("LevelEditor")) : nullptr;
    }
    /// The enemy pictures on the line, in order.
    static std::vector<skeleton::Armature*> Pictures(LevelEditor* editor)
    {
        std::vector<skeleton::Armature*> out;
        for (engine::Node* child : editor->mNodeGame->getChildren())
            if (auto* a = dynamic_cast<skeleton::Armature*>(child)) out.push_back(a);
        return out;
    }
    std::string Message() const
    {
        auto* label = dynamic_cast<engine::Label*>(Scene()->findNode("//Label_Message"));
        return label ? label->getString() : "(no label)";
    }

    static constexpr const char* kHeader = "Type\targ1\targ2\targ3\targ4\tNote\n";
    std::string mScripts;
};

} // namespace

TEST_F(LevelEditorTest, EnemiesAreLaidOutAlongTheTimeLine)
{
    SetUpScripts();
    WriteGroup("EditorPair", "Enemy\t0.5\t2\t1\t-80\t\nEnemy\t1.0\t3\t\t\t\n");
    WriteScript("EditorKnown", "//a comment row\n"
                               "Enemy\t2.5\t1\t3\t\t\n"
                               "EnemyEffect\t4.0\t\t\t\t\n"
                               "Enemy\t1.0\t2\t1\t120\t\n"
                               "Pause\t1.0\t\t\t\t\n"
                               "Group\t9.0\tEditorPair\t\t\t\n"
                               "Enemy\t1.0\t9999\t\t\t\n"
                               "Enemy\t1.0\t4\t\t-40\t\n");
    LevelEditor* editor = Open("EditorKnown");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mMessage, "");
    const std::vector<LevelEditor::Entry> line = editor->Layout("EditorKnown");
    // Only "Enemy" rows advance the line, each by its own delay after it is placed.
    struct Want {
        int id;
        float x;
        bool hasY;
        float y;
    } const want[] = {{1, 0, false, 0},   {2, 200, true, 120},   {2, 280, true, -80},
                      {3, 320, false, 0}, {9999, 400, false, 0}, {4, 480, true, -40}};
    ASSERT_EQ(line.size(), std::size(want));
    for (size_t i = 0; i < line.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(line[i].enemyID, want[i].id);
        EXPECT_FLOAT_EQ(line[i].x, want[i].x);
        EXPECT_EQ(line[i].hasY, want[i].hasY);
        if (want[i].hasY) {
            EXPECT_FLOAT_EQ(line[i].y, want[i].y);
        }
    }
    EXPECT_EQ(line[0].count, 3);
    EXPECT_TRUE(line[4].armature.empty()) << "enemy 9999 has no record";

    // On the screen: one picture per enemy with a record, none for 9999, the line going on past it.
    std::vector<skeleton::Armature*> pictures = Pictures(editor);
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(editor->mPictures, 5);
    const float xs[] = {0, 200, 280, 320, 480};
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FLOAT_EQ(pictures[i]->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(pictures[i]->getScale(), LevelEditor::kEnemyScale);
    }
    EXPECT_FLOAT_EQ(pictures[1]->getPositionY(), 120.f);
    EXPECT_FLOAT_EQ(pictures[4]->getPositionY(), -40.f);
    EXPECT_NE(pictures[0]->getAnimation()->getState("Idle"), nullptr);
}

TEST_F(LevelEditorTest, OnlyTheFirstThirtyCommandsAreShown)
{
    SetUpScripts();
    std::string rows = "Pause\t1.0\t\t\t\t\n";
    for (int i = 0; i < 40; ++i)
        rows += "Enemy\t1.0\t1\t\t\t\n";
    WriteScript("EditorLong", rows);
    LevelEditor* editor = Open("EditorLong");
    ASSERT_NE(editor, nullptr);
    // The pause is one of the thirty: 29 enemies.
    EXPECT_EQ(Pictures(editor).size(), 29u);
    // Longer than the screen: the line shrinks as a whole, the enemies keep their places in it.
    EXPECT_FLOAT_EQ(Pictures(editor).back()->getPositionX(), 28 * 80.f);
    EXPECT_LT(editor->mNodeGame->getScale(), 1.f);
    const float end = editor->mNodeGame->convertToWorldSpace(engine::Vec2(28 * 80.f, 0)).x;
    EXPECT_LE(end, 1024.f);
}

TEST_F(LevelEditorTest, AMissingScriptOrACycleOfGroupsShowsAnEmptyLineWithAMessage)
{
    SetUpScripts();
    WriteGroup("EditorA", "Enemy\t1.0\t1\t\t\t\nGroup\t1.0\tEditorB\t\t\t\n");
    WriteGroup("EditorB", "Group\t1.0\tEditorA\t\t\t\n");
    WriteScript("EditorCycle", "Enemy\t1.0\t1\t\t\t\nGroup\t1.0\tEditorA\t\t\t\n");
    struct Case {
        const char* level;
        const char* says;
    } const cases[] = {{"EditorNoSuchLevel", "No script"}, {"EditorCycle", "EditorA > EditorB > EditorA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelEditor* editor = Open(c.level);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(Pictures(editor).empty());
        EXPECT_NE(editor->mMessage.find(c.says), std::string::npos) << editor->mMessage;
        EXPECT_EQ(Message(), editor->mMessage) << "the message is on the screen";
    }
}

TEST_F(LevelEditorTest, LevelTwelveAsADesignerSeesIt)
{
    const engine::Size frames[] = {{1136, 640}, {1024, 768}};
    for (const engine::Size& frame : frames) {
        SetUpScripts(frame);
        LevelEditor* editor = Open("Level_12");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->mMessage, "");
        EXPECT_GT(editor->mPictures, 10);
        Step(20);
        std::filesystem::create_directories(ShotPath(""));
        EXPECT_TRUE(mHarness->Screenshot(ShotPath(engine::format(
            "editor_level12_%dx%d.png", static_cast<int>(frame.width), static_cast<int>(frame.height)))));
    }
}

} // namespace kftest
