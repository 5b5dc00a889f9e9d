/*
 * Tracks the current application: constructing one replaces the pointer, and destruction clears it
 * only if still its own.
 */
#include "engine/platform/Application.h"

namespace engine {

Application* Application::sInstance = nullptr;
GLContextAttrs Application::sGLContextAttrs;

Application::Application()
{
    sInstance = this;
}

Application::~Application()
{
    if (sInstance == this) sInstance = nullptr;
}

Application* Application::getInstance()
{
    return sInstance;
}

} // namespace engine
