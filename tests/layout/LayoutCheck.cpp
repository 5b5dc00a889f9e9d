#include "layout/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/app/Director.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/YmCollider.h"
#include "framework/YmInputChecker.h"
#include "framework/YmScene.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace kftest {
namespace {

/// Rounding of transforms and the outlines of texts.
constexpr float kSlack = 1.f;

Rect BoxOf(Node* node, const Rect& local, bool fromAnchor)
{
    const Vec2 corners[] = {{local.getMinX(), local.getMinY()},
                            {local.getMaxX(), local.getMinY()},
                            {local.getMinX(), local.getMaxY()},
                            {local.getMaxX(), local.getMaxY()}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& c : corners) {
        const Vec2 w = fromAnchor ? node->convertToWorldSpaceAR(c) : node->convertToWorldSpace(c);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Inside(const Rect& box, const Rect& area)
{
    return box.getMinX() >= area.getMinX() - kSlack && box.getMinY() >= area.getMinY() - kSlack &&
           box.getMaxX() <= area.getMaxX() + kSlack && box.getMaxY() <= area.getMaxY() + kSlack;
}

/// Width and height of the shared part of two boxes (0 when apart).
float SharedArea(const Rect& a, const Rect& b)
{
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > kSlack && h > kSlack ? w * h : 0.f;
}

Rect Intersection(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

bool Touches(const Rect& box, const Rect& area)
{
    return box.getMaxX() > area.getMinX() && box.getMinX() < area.getMaxX() &&
           box.getMaxY() > area.getMinY() && box.getMinY() < area.getMaxY();
}

/// The node handles touches of its own collider: a button.
YmCollider* ButtonCollider(Node* node)
{
    YmCollider* collider = nullptr;
    bool checker = false;
    for (engine::Component* c : node->getComponents()) {
        if (auto* col = dynamic_cast<YmCollider*>(c)) collider = col;
        if (dynamic_cast<YmInputChecker*>(c)) checker = true;
    }
    return checker && collider && collider->mActive ? collider : nullptr;
}

} // namespace

std::string LayoutReport::Faults() const
{
    std::string out;
    for (const std::string& f : faults)
        out += "\n  " + f;
    return out;
}

std::string PathBelow(Node* node, Node* root)
{
    std::string path;
    for (Node* n = node; n && n != root; n = n->getParent())
        path = path.empty() ? n->getName() : n->getName() + "/" + path;
    return path.empty() ? node->getName() : path;
}

Rect TouchBox(YmCollider* collider)
{
    return BoxOf(collider->getOwner(), collider->mRect, true);
}

Rect WorldBox(Node* node)
{
    const engine::Size s = node->getContentSize();
    return BoxOf(node, Rect(0, 0, s.width, s.height), false);
}

LayoutReport CheckLayout(Node* root, YmScene* scene, bool topmost)
{
    LayoutReport report;
    if (!root || !scene) {
        report.faults.push_back("nothing to check");
        return report;
    }
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const Rect screen(0, 0, size.width, size.height);

    struct Button {
        std::string path;
        YmCollider* collider;
        Rect box;
        Rect area;    ///< where it can be seen: the screen, or the region of its scrolling panel
        bool clipped; ///< inside a scrolling panel
    };
    std::vector<Button> buttons;
    const bool sceneRoot = root == scene;
    // A clipping panel (a scrolling row) shows its content inside its region only: what it cuts
    // there is scrolled away, not lost, so its content is checked against the region's part of
    // the screen and may be cut by the region's edges.
    std::function<void(Node*, const Rect&, bool)> walk = [&](Node* n, const Rect& area, bool clipped) {
        if (!n->isVisible()) return;
        Rect inner = area;
        bool innerClipped = clipped;
        if (auto* clip = dynamic_cast<engine::ClippingRectangleNode*>(n)) {
            const Rect region = BoxOf(clip, clip->getClippingRegion(), false);
            if (!Inside(region, area))
                report.faults.push_back("scrolling panel " + PathBelow(n, root) +
                                        " is cut by the screen's edge");
            inner = Intersection(region, area);
            innerClipped = true;
        }
        if (YmCollider* c = ButtonCollider(n)) {
            if (n->isRunning()) buttons.push_back({PathBelow(n, root), c, TouchBox(c), inner, clipped});
        }
        auto* label = dynamic_cast<engine::Label*>(n);
        if (label && !label->getString().empty() && label->getDisplayedOpacity() > 0) {
            const Rect box = WorldBox(label);
            if (Touches(box, inner)) {
                ++report.labels;
                if (!clipped && !Inside(box, inner))
                    report.faults.push_back("text " + PathBelow(n, root) + " (\"" + label->getString() +
                                            "\") is cut by the screen's edge");
            }
        }
        // A dialog's pictures too: a scene's backgrounds run past the edges on purpose, and so do
        // a dialog's dimming and the tutorial's mask (larger than the screen, or named so); a
        // turning glow's box is not what it draws.
        if (n->getName() == "Dim" || n->getName() == "Mask") return;
        auto* picture = dynamic_cast<engine::Sprite*>(n);
        const bool turned = std::fmod(std::fabs(n->getRotation()), 90.f) > 0.01f;
        if (picture && !sceneRoot && !turned && picture->getDisplayedOpacity() > 0) {
            const Rect box = WorldBox(picture);
            if (Touches(box, inner) && box.size.width < screen.size.width &&
                box.size.height < screen.size.height && !clipped && !Inside(box, inner))
                report.faults.push_back("picture " + PathBelow(n, root) + " is cut by the screen's edge");
        }
        for (Node* child : n->getChildren())
            walk(child, inner, innerClipped);
    };
    walk(root, screen, false);

    std::vector<Button> shown;
    for (const Button& b : buttons) {
        if (!Touches(b.box, b.area)) {
            report.parked.insert(b.path);
            continue;
        }
        report.shown.insert(b.path);
        shown.push_back(b);
        if (!b.clipped && !Inside(b.box, b.area))
            report.faults.push_back("button " + b.path + " is cut by the screen's edge");
        if (!topmost) continue;
        // A row cut by its panel's edge is touched where it shows.
        const Rect seen = b.clipped ? Intersection(b.box, b.area) : b.box;
        const Vec2 centre(seen.getMidX(), seen.getMidY());
        YmCollider* top = scene->getFirstCollider(centre);
        if (top != b.collider)
            report.faults.push_back("button " + b.path + " is covered at its centre by " +
                                    (top && top->getOwner() ? PathBelow(top->getOwner(), root) : "nothing"));
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (SharedArea(Intersection(shown[i].box, shown[i].area),
                           Intersection(shown[j].box, shown[j].area)) > 0.f)
                report.faults.push_back("buttons " + shown[i].path + " and " + shown[j].path + " overlap");
    return report;
}

} // namespace kftest
