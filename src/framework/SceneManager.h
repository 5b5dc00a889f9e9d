#pragma once
// Switches between the five top-level screens, each a scene file, with its
// music; a stack of screen values lets the store return where it came from.
#include <deque>
#include <functional>

// Scoped: the screen names (Map, Store, LevelEditor, ...) would clash with
// the game's classes of the same names.
enum class ESceneName { None = 0, Title = 1, Store = 2, Battle = 3, Map = 4, LevelEditor = 5 };

class SceneManager {
public:
    static SceneManager* getInstance();

    /// Music, pool clean-up after a battle, then the scene file; the stack is left alone.
    void LoadScene(ESceneName name);
    /// Remembers the current screen, then loads name.
    void PushScene(ESceneName name);
    /// Loads the screen on top of the stack and drops it; nothing when empty.
    void PopScene();

    /// The screen up now (None before the first is loaded).
    ESceneName GetCurrentScene() const { return mCurrentScene; }

    /// The scene file of a screen, or null outside 1-5.
    static const char* GetSceneFile(ESceneName name);

    ESceneName mCurrentScene = ESceneName::None;
    std::deque<ESceneName> mSceneStack; ///< used as a stack: back is the top
    /// Runs when a battle scene is replaced (the start-up sets it to empty the
    /// battle pool); the framework cannot name the battle itself.
    std::function<void()> mOnBattleLeft;

private:
    SceneManager() = default;
};
