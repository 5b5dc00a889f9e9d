#include "menus/TutorialUI.h"

#include "menus/TutorialStep.h"

bool TutorialUI::init()
{
    return true;
}
TutorialUI::~TutorialUI() = default;
void TutorialUI::Update(float dt) {}
void TutorialUI::OnOwnerEnter() {}
void TutorialUI::OnOwnerExit() {}
void TutorialUI::ShowStep(int id) {}
