#pragma once
// One numbered step of the tutorial: a small object (not a component) that the
// overlay runs. It may show a picture, pause the battle or change its weapons,
// and finishes when the player presses the picture's "OnNext" button.
// CrateStep (in TutorialStepFactory.cpp) makes them.
#include <vector>

class TutorialUI;

class TutorialStep {
public:
    /// The step of class TutorialStep_<id> (ids 1..14 and 100) with its id set; null for any other id.
    /// Defined with the step classes in TutorialStepFactory.cpp, so this class never includes them; the
    /// resource checker reads the same list through the desktop host's --list.
    static TutorialStep* CrateStep(int id);
    /// The ids CrateStep knows, in the order they are listed.
    static std::vector<int> StepIds();

    virtual ~TutorialStep() = default;

    virtual void Start() {}
    virtual void Update(float dt) {}
    virtual void End() {}
    virtual void OnNext() {}

    /// The overlay running this step; not owning (the overlay owns the step).
    TutorialUI* mTutorialUI = nullptr;
    int mID = 0;

protected:
    TutorialStep() = default;
    /// Shows picture id. False when it cannot be read, or when needsNext and it has no
    /// "OnNext" button: the caller then finishes the step at once, so nobody waits behind
    /// the collider for a press that cannot come.
    bool ShowPicture(int id, bool needsNext = true);
    /// True the first time only: a finish that presses buttons or spends goods runs once.
    bool BeginFinish();

private:
    bool mFinished = false;
};
