#pragma once
// Seam for static Java methods taking and returning text. On Android the
// implementation is JNI; on the desktop an installable handler answers.
#include <functional>
#include <string>

namespace engine {

class JavaBridge {
public:
    using Handler = std::function<std::string(const std::string& className, const std::string& methodName,
                                              const std::string& argument)>;
    /// Answer of the installed handler, or "" when none is installed.
    static std::string callStaticStringMethod(const std::string& className, const std::string& methodName,
                                              const std::string& argument);
    static void setHandler(Handler handler);
    static bool hasHandler();
};

} // namespace engine
