/*
 * Moves the game from one screen to another by choosing the music, running the battle-left hook
 * and loading the scene file. Push and pop only manage the stack around LoadScene, which does the
 * switch itself.
 */
#include "framework/SceneManager.h"

#include "framework/YmEngine.h"
#include "framework/YmUtils.h"

namespace {
const char* const kMusic = "Audio/Music/Music_beijing.ogg";
}

SceneManager* SceneManager::getInstance()
{
    static SceneManager* instance = new SceneManager();
    return instance;
}

const char* SceneManager::GetSceneFile(ESceneName name)
{
    switch (name) {
    case ESceneName::Title:
        return "Jsons/TitleManager.json";
    case ESceneName::Store:
        return "Jsons/StoreUI.json";
    case ESceneName::Battle:
        return "Jsons/GameMainManager.json";
    case ESceneName::Map:
        return "Jsons/MapUI.json";
    case ESceneName::LevelEditor:
        return "Jsons/LevelEditor.json";
    default:
        return nullptr;
    }
}

void SceneManager::LoadScene(ESceneName name)
{
    if (name == ESceneName::Title || name == ESceneName::Battle)
        YmUtils::PlayMusic(kMusic);
    else
        YmUtils::StopMusic();
    // Runs while mCurrentScene still names the battle and before the next file loads. Reloading
    // Battle from Battle triggers it too.
    if (mCurrentScene == ESceneName::Battle && mOnBattleLeft) mOnBattleLeft();
    mCurrentScene = name;
    // None has no file: the music stops and the current screen changes, but no level is loaded.
    if (const char* file = GetSceneFile(name)) YmEngine::getInstance()->loadLevel(file);
}

void SceneManager::PushScene(ESceneName name)
{
    // Pushed before the load, because LoadScene overwrites mCurrentScene. Opening Store from Map
    // leaves Map on top.
    mSceneStack.push_back(mCurrentScene);
    LoadScene(name);
}

void SceneManager::PopScene()
{
    if (mSceneStack.empty()) return;
    ESceneName top = mSceneStack.back();
    LoadScene(top);
    // LoadScene never touches the stack, so the top is still the entry read above.
    mSceneStack.pop_back();
}
