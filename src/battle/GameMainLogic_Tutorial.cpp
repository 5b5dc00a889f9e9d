#include "battle/GameMainLogic_Tutorial.h"

#include "battle/BattleFlow.h"
#include "battle/GameModeBattle.h"
#include "battle/LevelDataCenter.h"
#include "battle/LevelScriptRunner.h"
#include "battle/PlayerLogic.h"
#include "data/GameDataCenter.h"
#include "engine/render/Sprite.h"
#include "framework/DialogSeam.h"
#include "framework/SceneManager.h"
#include "framework/YmEngine.h"
#include "framework/YmScene.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"

void GameMainLogic_Tutorial::Start()
{
    if (!mFlow) return;
    if (PlayerLogic* ship = mFlow->GetPlayer()) ship->InitWeaponWithTutorial();
    mFlow->StartGame();
}

void GameMainLogic_Tutorial::Update(float)
{
    if (mEnded || !mBattle || !mFlow || mFlow->GetGameState() != EGameState::Playing) return;
    // The moment a normal battle is won: the script has run out and no counted enemy is left
    // (those just made and not yet listed count too).
    const LevelScriptRunner* script = mBattle->GetScript();
    if (script && script->IsFinished() && script->mEnemyCount == 0) OnPlayerDie();
}

void GameMainLogic_Tutorial::OnPlayerDie()
{
    if (mEnded) return;
    mEnded = true;
    // No revive and no victory in the tutorial. It counts as passed now, so a player who leaves
    // while its last word is up does not play it again.
    LevelDataCenter::getInstance()->mBattleResult = EBattleResult::Lost;
    GameDataCenter* profile = GameDataCenter::getInstance();
    profile->addPassTutorial(888);
    profile->SaveData();
    engine::Node* timer = YmEngine::getInstance()->getCurrentScene();
    if (!timer && mBattle) timer = mBattle->GetBattleNode();
    // Without the battle nothing would still be current when the word is due.
    if (!timer || !mFlow) return;
    // The last word comes once the ship's end has been seen: what happened and where to go next,
    // with a button to the map.
    YmUtils::Invoke(timer, kEndWordDelay, mFlow->Guarded([] {
        if (!DialogSeam::get()->ShowTutorial(kEndStep)) FadeToMap();
    }));
}

void GameMainLogic_Tutorial::FadeToMap()
{
    engine::Node* scene = YmEngine::getInstance()->getCurrentScene();
    engine::Sprite* white = engine::Sprite::create("Textures/Global/Global_White.png");
    engine::Node* timer = white;
    if (white) {
        white->setScale(200.f);
        white->setOpacity(0);
        white->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
        if (scene) scene->addChild(white, 10000);
        YmTween::fadeTo(white, kFadeTime, 255.f);
    } else {
        timer = scene;
    }
    if (timer)
        YmUtils::Invoke(timer, kFadeTime, [] { SceneManager::getInstance()->LoadScene(ESceneName::Map); });
}
