#pragma once
// The application the game derives from; the host creates one and asks it to
// launch. Only one exists at a time.
namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    /// Builds the first scene; false makes the host quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs) { sGLContextAttrs = attrs; }
    static GLContextAttrs getGLContextAttrs() { return sGLContextAttrs; }

private:
    static Application* sInstance;
    static GLContextAttrs sGLContextAttrs;
};

} // namespace engine
