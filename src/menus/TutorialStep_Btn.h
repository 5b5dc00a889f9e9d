#pragma once
// A step that points at a real button of the screen underneath and, when the
// player finishes it, presses that button on the player's behalf.
#include <string>

#include "engine/core/Geometry.h"
#include "menus/TutorialStep.h"

class TutorialStep_Btn : public TutorialStep {
public:
    /// Collider on, the step's picture, the target path; then OnStart. A picture that cannot
    /// be shown (or has no "OnNext" button) finishes the step at once.
    void Start() override;
    /// Picture hidden, collider off, the target button pressed (when it exists), the step passed.
    void OnNext() override;
    virtual void OnStart() {}

    /// The target path of each pointing step id ("" for the steps without one).
    static const char* TargetPathOf(int id);

    /// Below the scene root ("//" + path); empty presses nothing.
    std::string mTargetPath;
    engine::Rect mRect; ///< kept for the record layout; unused

protected:
    /// The finish itself: picture hidden, collider off, the target pressed, the step passed.
    void CommonFinish();
    /// Presses the button at the target path: true when one was pressed.
    bool PressTarget();
    /// Passes this step without pressing anything and starts step next, for a step that finds
    /// nothing the player could do; false (nothing done) when it has already finished.
    bool SkipTo(int next);
};
