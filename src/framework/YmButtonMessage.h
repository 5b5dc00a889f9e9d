#pragma once
// Sends the button's message, then "YmButtonMessage" with that name, to the
// listeners on its target node when clicked (or pressed, by its trigger).
#include <string>

#include "framework/YmInputChecker.h"

class YmButtonMessage : public YmInputChecker {
public:
    YM_CREATE_FUNC(YmButtonMessage)
    static constexpr const char* kClickSound = "Audio/Sound/Sound_anniu.ogg";

    /// Reads "target" (looked up below the button, then in its file), "message" and "trigger".
    void Start() override;
    void OnClick() override;
    void OnPress() override;
    void OnCancelClick() override {}

    engine::Node* mTarget = nullptr; ///< not retained; only compared against listener owners
    std::string mMessage;
    std::string mTrigger = "OnClick";

protected:
    YmButtonMessage() = default;
    void SendButtonMessages();
};
