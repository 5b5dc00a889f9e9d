/*
 * Maps step ids to classes through one table, which CrateStep searches and StepIds lists, so a new
 * step class needs a single row here.
 */
#include "menus/TutorialStep.h"

#include "engine/scene/Node.h"
#include "menus/TutorialBattleSteps.h"
#include "menus/TutorialPointingSteps.h"

namespace {
// Each instance has the same signature, so differing classes fit one table. The caller owns the
// new step.
template <class T> TutorialStep* Make(int id)
{
    TutorialStep* step = new T();
    step->mID = id;
    return step;
}

struct StepClass {
    int id;
    TutorialStep* (*make)(int id);
};
const StepClass kStepClasses[] = {
    {1, Make<TutorialStep_1>},   {2, Make<TutorialStep_2>},   {3, Make<TutorialStep_3>},
    {4, Make<TutorialStep_4>},   {5, Make<TutorialStep_5>},   {6, Make<TutorialStep_6>},
    {7, Make<TutorialStep_7>},   {8, Make<TutorialStep_8>},   {9, Make<TutorialStep_9>},
    {10, Make<TutorialStep_10>}, {11, Make<TutorialStep_11>}, {12, Make<TutorialStep_12>},
    {13, Make<TutorialStep_13>}, {14, Make<TutorialStep_14>}, {100, Make<TutorialStep_100>},
};

} // namespace

TutorialStep* TutorialStep::CrateStep(int id)
{
    for (const StepClass& step : kStepClasses)
        if (step.id == id) return step.make(id);
    // ShowStep logs a warning on null and leaves no step running.
    return nullptr;
}

std::vector<int> TutorialStep::StepIds()
{
    std::vector<int> ids;
    for (const StepClass& step : kStepClasses)
        ids.push_back(step.id);
    return ids;
}
