// The built runtime tree against the checker, and its enciphered twin against
// the game's own reader: both must give the same tables and title screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "data/GameConfig.h"
#include "data/TableManager.h"
#include "data/TableRecords.h"
#include "data/YmFileUtils.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/resources/SpriteFrameCache.h"
#include "engine/render/resources/TextureCache.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "framework/YmNodeReader.h"
#include "game/RegAllComponents.h"
#include "support/Harness.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

using kftest::RunCommand;
using RunResult = kftest::CommandResult;

// Gives only the start of a shell command; callers append their arguments, each after a space.
std::string Tool(const std::string& name)
{
    return std::string("python3 ") + KESTRAFIN_SOURCE_DIR + "/tools/" + name;
}

/// The resource checker on root, with the game's lists from the built host.
std::string Checker(const std::string& root)
{
    return Tool("check_resources.py") + " " + root + " --host " + KESTRAFIN_HOST;
}

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, which callers must tell apart from an empty file themselves.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process id keeps parallel runs apart. Whatever an earlier process with the same id left is
// deleted, and the path is returned without creating the folder.
fs::path TempDir(const std::string& tag)
{
    fs::path d = fs::temp_directory_path() / ("kestrafin-res-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    return d;
}

/// The enciphered tree, made once per test process and removed when it ends.
const fs::path& EncipheredRoot()
{
    struct Tree {
        fs::path dir = TempDir("shipping");
        Tree()
        {
            RunResult r = RunCommand(Tool("encipher.py") + " " + KESTRAFIN_ROOT_DIR + " " + dir.string());
            // A constructor cannot use a fatal assertion, so a failed run is recorded here and the
            // tests go on with whatever the tool left.
            EXPECT_EQ(r.status, 0) << r.output;
        }
        ~Tree()
        {
            // The non-throwing overload is needed because an exception leaving a destructor would
            // end the process.
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    };
    // Built on the first call, so only a run that needs the enciphered tree pays for it; the
    // destructor runs at normal process exit.
    static Tree tree;
    return tree.dir;
}

/// One line per node: path, kind, name, position, z-order, size and components, children in order.
void Describe(engine::Node* n, const std::string& indent, std::ostringstream& out)
{
    // The first cast that succeeds names the kind, and whatever matches none of the three is
    // written as a plain Node.
    const char* kind = dynamic_cast<engine::Sprite*>(n)         ? "Sprite"
                       : dynamic_cast<engine::Label*>(n)        ? "Label"
                       : dynamic_cast<engine::Scale9Sprite*>(n) ? "Scale9"
                                                                : "Node";
    out << indent << kind << " " << n->getName() << " @" << n->getPosition().x << "," << n->getPosition().y
        << " z" << n->getLocalZOrder() << " size " << n->getContentSize().width << "x"
        << n->getContentSize().height;
    for (engine::Component* c : n->getComponents())
        out << " +" << c->getName();
    out << "\n";
    // The deeper indent makes the nesting part of the text, so a child that moved to another
    // parent shows up as a difference.
    for (engine::Node* child : n->getChildren())
        Describe(child, indent + "  ", out);
}

/// Boots on a tree the way the game does (its reader decides plain or enciphered) and loads the title screen.
std::string TitleTree(const std::string& root, bool& enciphered)
{
    // The root has to be in the options before the harness is built from them. The config is then
    // reloaded from that root, and only after this does SetFileUtils decide whether the tree is
    // enciphered.
    kftest::HarnessOptions opt;
    opt.resourceRoot = root;
    kftest::Harness h(opt);
    // Nothing may come from the other tree's caches.
    YmNodeReader::mJsonAche.clear();
    engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    GameConfig::getInstance()->Reload();
    YmFileUtils::SetFileUtils();
    // Copied out now because the flag is reset before the function returns.
    enciphered = YmFileUtils::mHasEncrypt;
    // Components have to be registered before the JSON is read, since its nodes refer to them by
    // name.
    RegAllComponents();
    engine::RefPtr<engine::Node> title = YmNodeReader::ReadNodeFromJson("Jsons/TitleManager.json");
    std::ostringstream out;
    // A title that could not be read leaves the text empty, so callers have to check for expected
    // parts and not only compare two results.
    if (title) Describe(title.get(), "", out);
    // The flag is static and would outlast the harness; left on, a later test would read a plain
    // tree as an enciphered one.
    YmFileUtils::mHasEncrypt = false;
    return out.str();
}

} // namespace

// Both the status and the text are checked: "0 problems" alone would also be found in "10
// problems".
TEST(ResourceChecker, FindsNothingMissingInTheBuiltTree)
{
    RunResult r = RunCommand(Checker(KESTRAFIN_ROOT_DIR));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("0 problems"), std::string::npos) << r.output;
}

TEST(ResourceChecker, ReportsEachMissWithItsFileAndLine)
{
    RunResult r = RunCommand(Checker(kftest::Harness::FixtureDir("resources/broken")));
    EXPECT_EQ(r.status, 1) << r.output;
    // Each line is searched for on its own, so the order of the report does not matter. The number
    // after the file name is the line in the fixture, not an id: Enemy.txt:4 speaks of enemy 2.
    // Editing a fixture file shifts these numbers.
    const char* expected[] = {
        "res/Tables/Battle/Enemy.txt:1: column mDropCount is missing",
        "res/Tables/Battle/Enemy.txt:3: enemy 57 reaches no behaviour class through mLogic",
        "res/Tables/Battle/Enemy.txt:4: enemy 2 rams but has no motion",
        "res/Tables/Battle/Enemy.txt:6: mHP is not a number: 'lots'",
        "res/Tables/Battle/Enemy.txt:5: enemy 5 shoots but its sine motion carries it off the field alive",
        "res/Assets/Tables/Levels/Level_1.txt:3: enemy '77' does not exist",
        "res/Assets/Tables/Levels/Level_1.txt:5: unknown command 'Teleport'",
        "res/Assets/Tables/Levels/Level_1.txt:6: group Nowhere does not exist",
        "res/Tables/Levels/Loop_B.txt:2: group Loop_A contains itself (Loop_A > Loop_B > Loop_A)",
        "res/Jsons/Bad.json:9: node Btn_Go names unregistered component 'NoSuchThing'",
        "res/Jsons/Bad.json:13: sheet UI/None.png (or its .plist) does not exist",
        "res/Jsons/Bad.json:22: node Label_Hint (UILabel) lacks fontType",
        "res/Jsons/Broken.json:3: does not parse",
    };
    for (const char* line : expected)
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    // A good row is not reported.
    EXPECT_EQ(r.output.find("Enemy.txt:2:"), std::string::npos) << r.output;
}

// The checker knows the game's lists only from the host: a row the game lost (here cut from a copy
// of --list) makes the built tree, which uses every row, fail the check at the file that names it.
TEST(ResourceChecker, ReadsTheGamesListsFromTheHost)
{
    // The real list is taken from the host once and then altered per case, so the test follows the
    // game's lists as they change.
    const RunResult listed = RunCommand(std::string(KESTRAFIN_HOST) + " --list");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // `cut` must match the printed list byte for byte, spaces included, and `with` keeps the JSON
    // valid. A last element takes the comma before it (", 8888]" becomes "]"), a first one the
    // comma after it ("[1, 2, " becomes "[2, ").
    struct Case {
        const char* cut;
        const char* with;
        const char* expected;
    } cases[] = {
        {"\"GameWinUI\", ", "",
         "res/Jsons/GameWinUI.json:2: node GameWinUI names unregistered component 'GameWinUI'"},
        {", 8888]", "]", "enemy 8888 reaches no behaviour class through mLogic"},
        {"\"Tutorial\", ", "", "res/Assets/Tables/Levels/Level_0.txt:4: unknown command 'Tutorial'"},
        {"[1, 2, ", "[2, ", "res/Assets/Tables/Levels/Level_0.txt:4: tutorial step '1' does not exist"},
        {"\"GameReviveUI\": [\"OnRevive\", ", "\"GameReviveUI\": [",
         "res/Jsons/GameReviveUI.json:112: button Btn_Revive sends 'OnRevive', which its target GameReviveUI "
         "does not answer"},
    };
    // A folder of this run's own: two runs of the suite side by side do not share the copy.
    const fs::path dir = fs::path(KESTRAFIN_BINARY_DIR) / ("checker_lists_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        // Each case starts from the untouched list, so exactly one entry is gone and the reported
        // problem can be traced to it.
        std::string lists = listed.output;
        const size_t at = lists.find(c.cut);
        // Has to stop here: replacing at npos would throw, and without a cut the checker would
        // have nothing to report.
        ASSERT_NE(at, std::string::npos) << c.cut << " is not in\n" << lists;
        lists.replace(at, std::strlen(c.cut), c.with);
        const fs::path file = dir / "lists.json";
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the checker opens it.
        std::ofstream(file) << lists;
        RunResult r =
            RunCommand(Tool("check_resources.py") + " " + KESTRAFIN_ROOT_DIR + " --lists " + file.string());
        EXPECT_EQ(r.status, 1) << c.cut << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.expected << "\n" << r.output;
    }
    fs::remove_all(dir);
    // Without the game's lists the checker refuses to guess.
    EXPECT_NE(RunCommand(Tool("check_resources.py") + " " + KESTRAFIN_ROOT_DIR).status, 0);
}

TEST(ResourceEncipherer, EnciphersExactlyTheResourceKindsWithTheGamesKey)
{
    const fs::path plain = KESTRAFIN_ROOT_DIR;
    const fs::path shipped = EncipheredRoot();
    ASSERT_TRUE(fs::exists(shipped / "res"));
    {
        // The harness is needed only while the config is read from the plain tree. The key set
        // through YmFileUtils is static and stays in force after this block, where EncryptData
        // uses it.
        kftest::HarnessOptions opt;
        opt.resourceRoot = plain.string();
        kftest::Harness h(opt);
        GameConfig::getInstance()->Reload();
        YmFileUtils::SetKey(GameConfig::getInstance()->Get("ResourceKey", YmFileUtils::kDefaultResourceKey));
    }
    int enciphered = 0, kept = 0;
    for (const auto& e : fs::recursive_directory_iterator(plain / "res")) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), plain / "res").generic_string();
        const std::string a = ReadAll(e.path()), b = ReadAll(shipped / "res" / rel);
        // These two follow their own rules and are checked after the loop.
        if (rel == "resconfig.txt" || rel == "GameConfig.ini") continue;
        // Enciphering keeps the length. A file absent from the enciphered tree reads as empty, so
        // it fails here too unless its source is empty.
        ASSERT_EQ(a.size(), b.size()) << rel;
        // An empty file has no bytes to change, so it is counted with the files that must be
        // equal.
        if (YmFileUtils::canEncrypt(rel) && !a.empty()) {
            EXPECT_NE(a, b) << rel << " was left plain";
            // The cipher is its own inverse: running EncryptData in place over enciphered bytes
            // with the same key must give the plain ones back.
            std::string back = b;
            YmFileUtils::EncryptData(reinterpret_cast<unsigned char*>(back.data()),
                                     static_cast<long>(back.size()));
            EXPECT_EQ(back, a) << rel << " does not decipher with the game's key";
            ++enciphered;
        } else {
            EXPECT_EQ(a, b) << rel << " should be copied as it is";
            ++kept;
        }
    }
    // The totals keep the loop from passing because it found hardly any files or put them all in
    // one branch.
    EXPECT_GT(enciphered, 100);
    EXPECT_GT(kept, 10); // sounds, music, fonts
    const std::string cfg = ReadAll(shipped / "res" / "resconfig.txt");
    // Guards the cfg[0] below; the plain side uses substr, which is harmless on an empty string.
    ASSERT_FALSE(cfg.empty());
    EXPECT_NE(cfg[0], '8');
    EXPECT_EQ(ReadAll(plain / "res" / "resconfig.txt").substr(0, 1), "8");
    EXPECT_EQ(ReadAll(shipped / "res" / "GameConfig.ini"), ReadAll(plain / "res" / "GameConfig.ini"));
}

TEST(ResourceEncipherer, TheShippingTreeLoadsTheSameTitleScreen)
{
    // Each flag starts at the opposite of the value expected, so the checks pass only if TitleTree
    // really wrote it.
    bool plainEnc = true, shipEnc = false;
    const std::string plain = TitleTree(KESTRAFIN_ROOT_DIR, plainEnc);
    const std::string shipped = TitleTree(EncipheredRoot().string(), shipEnc);
    EXPECT_FALSE(plainEnc);
    EXPECT_TRUE(shipEnc);
    // Every picture of the screen was built: a missing image would drop its node.
    for (const char* part : {"Sprite Btn_Start", "Sprite Sprite_Logo", "Sprite Texture_BG",
                             "Sprite Btn_Store", "Sprite Btn_Pkg", "Label Label_Hint", "+YmButtonMessage"})
        EXPECT_NE(plain.find(part), std::string::npos) << part << "\n" << plain;
    // Means something only after the search for parts above, as two empty descriptions would be
    // equal as well.
    EXPECT_EQ(plain, shipped);
}

TEST(ResourceEncipherer, TheShippingTreeLoadsTheSameTables)
{
    // One value from each of four tables stands for the whole set. The values are copied out, so
    // they stay valid after the tables are cleared.
    struct Probe {
        int weapon105Lv10Attack, enemy8888Hp, level30Award;
        std::string resEnemy19Anim;
    };
    // Boots on a root in the same order as TitleTree: harness, config, file reader, and only then
    // the data.
    auto load = [](const std::string& root) {
        kftest::HarnessOptions opt;
        opt.resourceRoot = root;
        kftest::Harness h(opt);
        GameConfig::getInstance()->Reload();
        YmFileUtils::SetFileUtils();
        // The tables are static, so without this the second load could return rows read from the
        // first root.
        TableManager::ClearAllTables();
        TableManager::CheckAllTables();
        // Starts every number at 0, so a row that is not found fails the checks for greater than 0
        // instead of comparing garbage.
        Probe p{};
        if (TBWeapon* w = TableManager::GetWeapon(105, 10)) p.weapon105Lv10Attack = w->mAttack();
        if (TEnemy* e = TableManager::GetEnemy(8888)) p.enemy8888Hp = e->mHP();
        if (TLevelInfo* l = TableManager::GetLevelInfo(30)) p.level30Award = l->mLevelAward();
        if (TResEnemy* r = TableManager::GetResEnemy(19)) p.resEnemy19Anim = r->_string("mAnimation");
        // Both the flag and the tables outlive the harness and are put back for the tests that
        // follow.
        YmFileUtils::mHasEncrypt = false;
        TableManager::ClearAllTables();
        return p;
    };
    Probe a = load(KESTRAFIN_ROOT_DIR), b = load(EncipheredRoot().string());
    // Shows that the plain tree gave real values; otherwise two loads that both found nothing
    // would agree.
    EXPECT_GT(a.weapon105Lv10Attack, 0);
    EXPECT_GT(a.enemy8888Hp, 0);
    EXPECT_GT(a.level30Award, 0);
    EXPECT_EQ(a.resEnemy19Anim, "Enemy_Queen");
    EXPECT_EQ(a.weapon105Lv10Attack, b.weapon105Lv10Attack);
    EXPECT_EQ(a.enemy8888Hp, b.enemy8888Hp);
    EXPECT_EQ(a.level30Award, b.level30Award);
    EXPECT_EQ(a.resEnemy19Anim, b.resEnemy19Anim);
}
