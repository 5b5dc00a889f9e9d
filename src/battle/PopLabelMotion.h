#pragma once
// The rise of a damage number: it swells and settles, floats up 100 units after
// a short wait, and leaves the field after a second. The actions are made once
// per pooled label and run again on each use, so a hit allocates nothing.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class MoveTo;
class Node;
class ScaleTo;
class Sequence;
} // namespace engine

class PopLabelMotion : public engine::Ref {
public:
    /// The motion kept on label (as its user object), made on first use.
    static PopLabelMotion* Of(engine::Node* label);
    ~PopLabelMotion() override;

    /// Runs the motion on label from where it stands now, at its current scale.
    void Run(engine::Node* label);

private:
    PopLabelMotion();
    engine::ScaleTo* mSwell;
    engine::ScaleTo* mSettle;
    engine::MoveTo* mRise;
    engine::Sequence* mScale; ///< retained
    engine::Sequence* mMove;  ///< retained
    engine::Sequence* mLeave; ///< retained
};
