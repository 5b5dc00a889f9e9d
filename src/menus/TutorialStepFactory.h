#pragma once
// Makes a tutorial step from its id. The step classes are listed here, not in
// TutorialStep, so the base class never includes the classes that derive from
// it; the resource checker reads the same list through the desktop host's --list.
#include <vector>

class TutorialStep;

namespace TutorialStepFactory {

/// The step of class TutorialStep_<id> (ids 1..14 and 100) with its id set; null for any other id.
TutorialStep* CreateStep(int id);
/// The ids CreateStep knows, in the order they are listed.
std::vector<int> StepIds();

} // namespace TutorialStepFactory
