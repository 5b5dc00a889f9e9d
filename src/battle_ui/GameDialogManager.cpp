#include "battle_ui/GameDialogManager.h"

#include "battle/BattleFlow.h"
#include "battle_ui/GameDialogBase.h"
#include "battle_ui/UnlockObjectUI.h"
#include "engine/scene/Node.h"
#include "framework/YmEngine.h"
#include "framework/YmNodeReader.h"
#include "framework/YmTween.h"
#include "framework/YmUtils.h"

using engine::Node;

GameDialogManager::~GameDialogManager()
{
    Drop(mPauseUI);
    Drop(mWinUI);
    Drop(mReviveUI);
    Drop(mLoseUI);
    Drop(mLaBaUI);
    Drop(mUnlockUI);
}

Node* GameDialogManager::ReadDialog(const std::string& file)
{
    Node* dialog = YmNodeReader::ReadNodeFromJson(file);
    if (!dialog) return nullptr;
    for (engine::Component* c : dialog->getComponents())
        if (auto* ui = dynamic_cast<GameDialogBase*>(c)) ui->mDialogs = this;
    dialog->retain();
    return dialog;
}

void GameDialogManager::Drop(Node*& dialog)
{
    if (!dialog) return;
    for (engine::Component* c : dialog->getComponents())
        if (auto* ui = dynamic_cast<GameDialogBase*>(c)) ui->mDialogs = nullptr;
    Node* held = dialog;
    dialog = nullptr;
    held->release();
}

void GameDialogManager::OnOwnerEnter()
{
    mReading = true;
    mEnteredThisFrame = true;
}

void GameDialogManager::EnsureRead(Node*& slot, const char* file)
{
    if (!slot && getOwner() && getOwner()->isRunning()) slot = ReadDialog(file);
}

void GameDialogManager::Update(float)
{
    if (!mReading) return;
    if (mEnteredThisFrame) {
        mEnteredThisFrame = false;
        return;
    }
    // One a frame, in the order they are most likely asked for.
    Node** slots[] = {&mPauseUI, &mWinUI, &mReviveUI, &mLoseUI};
    const char* files[] = {kPauseFile, kWinFile, kReviveFile, kLoseFile};
    for (size_t i = 0; i < 4; ++i) {
        if (*slots[i]) continue;
        EnsureRead(*slots[i], files[i]);
        return;
    }
    mReading = false;
}

void GameDialogManager::OnOwnerExit()
{
    // The scene is going: the dialogs go with it, and none may reach this manager afterwards.
    Drop(mPauseUI);
    Drop(mWinUI);
    Drop(mReviveUI);
    Drop(mLoseUI);
    Drop(mLaBaUI);
    Drop(mUnlockUI);
    mUnlockHiding = false;
    mReading = false;
}

void GameDialogManager::ShowOverBattle(Node* dialog, bool show)
{
    Node* owner = getOwner();
    if (!dialog || !owner) return;
    if (!show) {
        // Kept with its actions, to be shown again as it was.
        if (dialog->getParent()) dialog->removeFromParentAndCleanup(false);
        return;
    }
    Node* parent = owner->getParent();
    if (!parent || dialog->getParent()) return;
    dialog->setPosition(YmEngine::getWinPoint(0.f, 0.f));
    parent->addChild(dialog);
}

void GameDialogManager::ShowPause(bool show)
{
    if (show) EnsureRead(mPauseUI, kPauseFile);
    ShowOverBattle(mPauseUI, show);
}

void GameDialogManager::ShowGameWin(bool show)
{
    if (show) EnsureRead(mWinUI, kWinFile);
    ShowOverBattle(mWinUI, show);
}

void GameDialogManager::ShowGameLose(bool show)
{
    if (show) EnsureRead(mLoseUI, kLoseFile);
    if (show && mLoseUI && !mLoseUI->getParent() && mBattle) mBattle->LevelFailed();
    ShowOverBattle(mLoseUI, show);
}

void GameDialogManager::ShowRevive(bool show)
{
    if (show) EnsureRead(mReviveUI, kReviveFile);
    ShowOverBattle(mReviveUI, show);
}

void GameDialogManager::ShowUnlockUI(bool show, int objectId)
{
    Node* owner = getOwner();
    if (!owner) return;
    if (show) {
        if (mUnlockUI && mUnlockUI->getParent()) return; // already on screen
        mUnlockHiding = false;
        if (!mUnlockUI) mUnlockUI = ReadDialog(kUnlockFile);
        if (!mUnlockUI) {
            // Without its card the victory still shows.
            ShowGameWin(true);
            return;
        }
        mUnlockUI->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
        UnlockObjectUI::mObjectID = objectId;
        owner->addChild(mUnlockUI, kOverBattleZ);
        mUnlockUI->setScale(0.5f);
        YmTween::scaleToExt(mUnlockUI, 0.15f, 2.4f, 0.1f, 2.f, false);
        return;
    }
    if (!mUnlockUI || mUnlockHiding) return;
    mUnlockHiding = true;
    YmTween::scaleToExt(mUnlockUI, 0.15f, 1.2f, 0.1f, 0.5f, false);
    // On the card's own node: if the scene goes first, the call goes with it.
    YmUtils::Invoke(mUnlockUI, 0.25f, [this] { HideUnlockNow(); });
}

void GameDialogManager::HideUnlockNow()
{
    if (!mUnlockHiding) return;
    mUnlockHiding = false;
    ShowGameWin(true);
    if (!mUnlockUI) return;
    // This runs inside one of the card's own actions; the action manager holds that action, and the
    // reference below holds the card until the call returns.
    engine::RefPtr<Node> card(mUnlockUI);
    card->removeFromParent();
    Drop(mUnlockUI);
}

void GameDialogManager::ShowGameRandomModeUI(bool show)
{
    Node* owner = getOwner();
    if (!owner) return;
    if (show) {
        if (mLaBaUI && mLaBaUI->getParent()) return;
        if (!mLaBaUI) mLaBaUI = ReadDialog(mRollFile);
        if (!mLaBaUI) {
            // No roll to play: the battle starts with the first slot rather than wait for ever.
            if (mBattle) mBattle->StartGame();
            return;
        }
        mLaBaUI->setPosition(YmEngine::getWinPoint(0.5f, 0.5f));
        owner->addChild(mLaBaUI, kOverBattleZ);
        return;
    }
    if (!mLaBaUI) return;
    engine::RefPtr<Node> roll(mLaBaUI);
    roll->removeFromParent();
    Drop(mLaBaUI);
}
