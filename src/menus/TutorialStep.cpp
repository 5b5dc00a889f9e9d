/*
 * Holds the two guards that concrete steps share: whether a picture can be answered, and whether
 * finishing already happened.
 */
#include "menus/TutorialStep.h"

#include "menus/TutorialUI.h"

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
