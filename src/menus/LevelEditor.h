#pragma once
// A preview scene for level designers: the current level's enemies laid out
// along a time line (80 units a second) under "Node_Game", so wave timing and
// heights can be read without playing. All the work happens on entering; the
// line is scaled down as a whole when it is longer than the screen.
#include <string>
#include <vector>

#include "framework/YmComponent.h"

class LevelEditor : public YmComponent {
public:
    YM_CREATE_FUNC(LevelEditor)

    static constexpr int kMaxCommands = 30;
    static constexpr float kUnitsPerSecond = 80.f;
    static constexpr float kEnemyScale = 0.5f;
    static constexpr const char* kScriptFile = "Assets/Tables/Levels/%s.txt";
    static constexpr const char* kGroupFile = "Tables/Levels/%s.txt";

    void OnOwnerEnter() override;

    /// One enemy of the time line.
    struct Entry {
        int enemyID = 0;
        int count = 1;
        float time = 0.f;
        float x = 0.f;
        bool hasY = false;
        float y = 0.f;
        std::string armature; ///< empty when the enemy has no record
    };
    /// The enemies among the first kMaxCommands commands of the script of levelName, in order.
    /// Empty, with mMessage saying why, when the script is missing or its groups form a cycle.
    std::vector<Entry> Layout(const std::string& levelName);

    engine::Node* mNodeGame = nullptr; ///< "Node_Game"; not owning
    std::string mMessage;              ///< why the time line is empty, or ""
    int mPictures = 0;                 ///< armatures placed on the line

protected:
    LevelEditor() = default;

private:
    /// The first group chain that leads back into itself, as "A > B > A"; "" when none.
    std::string FindGroupCycle(const std::string& file, std::vector<std::string>& chain, int depth);
    void DrawTimeLine(const std::vector<Entry>& entries, const std::string& levelName);
};
