/*
 * Forwards each call to one process-wide handler, created empty on first use; setHandler replaces
 * it, and passing an empty function removes it, after which calls answer with empty text.
 */
#include "engine/platform/JavaBridge.h"

namespace engine {

namespace {
JavaBridge::Handler& handler()
{
    static JavaBridge::Handler h;
    return h;
}
} // namespace

std::string JavaBridge::callStaticStringMethod(const std::string& className, const std::string& methodName,
                                               const std::string& argument)
{
    const Handler& h = handler();
    return h ? h(className, methodName, argument) : std::string();
}

void JavaBridge::setHandler(Handler h)
{
    handler() = std::move(h);
}

bool JavaBridge::hasHandler()
{
    return static_cast<bool>(handler());
}

} // namespace engine
