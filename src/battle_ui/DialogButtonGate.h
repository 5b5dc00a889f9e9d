#pragma once
// Keeps a dialog's buttons from acting twice: while the dialog's show
// animation runs nothing acts, at most one press acts in a frame, and once a
// press has ended the dialog (a scene load, a payment, a close) nothing acts
// again until the dialog is shown anew.
#include <cstdint>

class DialogButtonGate {
public:
    /// The dialog was shown: buttons wait settleSeconds, then act again.
    void Open(float settleSeconds);
    /// Seconds of the dialog's own frames (its Update).
    void Advance(float dt);
    /// True when a press may act now; then no other press acts in this frame.
    bool TryPress();
    /// The dialog is done: nothing acts until Open.
    void Finish() { mFinished = true; }
    bool IsFinished() const { return mFinished; }
    bool IsSettled() const { return !(mSettleLeft > 0.f); }

private:
    float mSettleLeft = 0.f;
    bool mFinished = false;
    bool mPressed = false;
    uint64_t mPressFrame = 0;
};
