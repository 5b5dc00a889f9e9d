#pragma once
// Chooses the design resolution from the screen's aspect ratio so that the
// design area fills the screen without borders.
enum EScaleType { FixWidth = 0, FixHeight = 1, FitAll = 2 };

class YmAutoScale {
public:
    /// Sets mAutoWidth/mAutoHeight from the view's frame size and applies the design resolution.
    static void ScaleScreen(EScaleType type, int width, int height);
    /// The arithmetic of ScaleScreen for a given frame size; false for an unknown type.
    static bool ComputeDesignSize(EScaleType type, int width, int height, float frameW, float frameH,
                                  float& outW, float& outH);

    static float mAutoWidth;
    static float mAutoHeight;
};
