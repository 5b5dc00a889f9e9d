#pragma once
// A root of the scene graph the director runs. Its content size is the
// visible size and its anchor does not shift it.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

} // namespace engine
