#pragma once
// The services the director drives, for the floors below it (scene, nodes, platform, skeleton), which may not
// include the director: declared here, answered by engine/app/ from the director's own.
#include "engine/core/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scheduler;
class View;

namespace services {

Scheduler* scheduler();
ActionManager* actionManager();
EventDispatcher* eventDispatcher();
View* view();
Size visibleSize(); ///< the view's visible size, or zero without a view
} // namespace services

} // namespace engine
