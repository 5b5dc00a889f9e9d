#include "menus/TutorialStep.h"

#include "menus/TutorialBattleSteps.h"
#include "menus/TutorialPointingSteps.h"
#include "menus/TutorialUI.h"

namespace {
template <class T> TutorialStep* Make(int id)
{
    TutorialStep* step = new T();
    step->mID = id;
    return step;
}
} // namespace

TutorialStep* TutorialStep::CrateStep(int id)
{
    switch (id) {
    case 1:
        return Make<TutorialStep_1>(id);
    case 2:
        return Make<TutorialStep_2>(id);
    case 3:
        return Make<TutorialStep_3>(id);
    case 4:
        return Make<TutorialStep_4>(id);
    case 5:
        return Make<TutorialStep_5>(id);
    case 6:
        return Make<TutorialStep_6>(id);
    case 7:
        return Make<TutorialStep_7>(id);
    case 8:
        return Make<TutorialStep_8>(id);
    case 9:
        return Make<TutorialStep_9>(id);
    case 10:
        return Make<TutorialStep_10>(id);
    case 11:
        return Make<TutorialStep_11>(id);
    case 12:
        return Make<TutorialStep_12>(id);
    case 13:
        return Make<TutorialStep_13>(id);
    case 14:
        return Make<TutorialStep_14>(id);
    case 100:
        return Make<TutorialStep_100>(id);
    default:
        return nullptr;
    }
}

bool TutorialStep::ShowPicture(int id, bool needsNext)
{
    if (!mTutorialUI) return false;
    if (!mTutorialUI->ShowStepUI(id)) return false;
    return !needsNext || mTutorialUI->HasNextButton();
}

bool TutorialStep::BeginFinish()
{
    if (mFinished) return false;
    mFinished = true;
    return true;
}
