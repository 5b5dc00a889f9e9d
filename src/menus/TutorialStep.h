#pragma once
// One numbered step of the tutorial: a small object (not a component) that the
// overlay runs. It may show a picture, pause the battle or change its weapons,
// and finishes when the player presses the picture's "OnNext" button.
class TutorialUI;

class TutorialStep {
public:
    /// The step of class TutorialStep_<id> (ids 1..13 and 100) with its id set; null for any other id.
    static TutorialStep* CrateStep(int id);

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
    /// Shows the step's picture with the collider on; false (the step already finished
    /// with the collider off) when the picture, or its "OnNext" button, cannot be shown.
    bool ShowPicture(int id);
};
