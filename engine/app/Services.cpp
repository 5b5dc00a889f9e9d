/*
 * Forwards free functions to the single Director, creating it on first use, so callers need not
 * include Director.h. view() is null until a view is set.
 */
#include "engine/core/Services.h"

#include "engine/app/Director.h"

namespace engine::services {

Scheduler* scheduler()
{
    return Director::getInstance()->getScheduler();
}

ActionManager* actionManager()
{
    return Director::getInstance()->getActionManager();
}

EventDispatcher* eventDispatcher()
{
    return Director::getInstance()->getEventDispatcher();
}

View* view()
{
    return Director::getInstance()->getView();
}

Size visibleSize()
{
    return Director::getInstance()->getVisibleSize();
}

} // namespace engine::services
