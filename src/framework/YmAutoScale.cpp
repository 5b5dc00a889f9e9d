/*
 * Derives a design size with the frame's aspect ratio by keeping one requested side and computing
 * the other, then applies it to the view. The result is also kept in two statics.
 */
#include "framework/YmAutoScale.h"

#include "engine/app/Director.h"
#include "engine/platform/View.h"

float YmAutoScale::mAutoWidth = 1024.f;
float YmAutoScale::mAutoHeight = 768.f;

bool YmAutoScale::ComputeDesignSize(EScaleType type, int width, int height, float fw, float fh, float& outW,
                                    float& outH)
{
    // The requested size is the answer whenever false is returned, so ScaleScreen stores usable
    // numbers even then.
    outW = static_cast<float>(width);
    outH = static_cast<float>(height);
    if (fw <= 0.f || fh <= 0.f) return false;
    switch (type) {
    case FixWidth:
        outH = width * fh / fw;
        return true;
    case FixHeight:
        outW = height * fw / fh;
        return true;
    case FitAll:
        // Only ever enlarges one side, so the requested area stays whole: 1024 x 768 on a 1920 x
        // 1080 frame is wider (1.78 against 1.33) and becomes about 1365 x 768.
        if (fw / fh > static_cast<float>(width) / static_cast<float>(height))
            outW = fw * height / fh;
        else
            outH = width * fh / fw;
        return true;
    }
    return false;
}

void YmAutoScale::ScaleScreen(EScaleType type, int width, int height)
{
    engine::View* view = engine::Director::getInstance()->getView();
    engine::Size frame = view ? view->getFrameSize() : engine::Size();
    float w = 0.f, h = 0.f;
    bool known = ComputeDesignSize(type, width, height, frame.width, frame.height, w, h);
    mAutoWidth = w;
    mAutoHeight = h;
    // The design size already has the frame's aspect ratio, so SHOW_ALL shows no borders.
    if (known && view) view->setDesignResolutionSize(w, h, engine::ResolutionPolicy::SHOW_ALL);
}
