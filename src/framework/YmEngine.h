#pragma once
// The component registry and scene loader: factories by class name, the
// current YmScene (the bus every ListenMessage joins), and screen loading.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class YmComponent;
class YmScene;
namespace engine {
class Node;
}

class YmEngine {
public:
    using Factory = std::function<YmComponent*()>;

    static YmEngine* getInstance();

    /// The first registration of a name stays.
    void addComponentFunc(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const { return mFactories.count(name) != 0; }
    size_t getRegisteredCount() const { return mFactories.size(); }
    /// The registered names, sorted.
    std::vector<std::string> getRegisteredNames() const;
    /// A new (autoreleased) component, or null for an unregistered name.
    YmComponent* getComponent(const std::string& name) const;

    /// A new scene with its "MainLayer"; it becomes the current scene (not yet shown).
    YmScene* createComponentScene(YmComponent* component);
    /// Shows scene: replaces the running one at the next frame, or starts with it.
    void loadScene(YmScene* scene);
    /// A new scene holding the node tree of a scene file, centred in the window.
    void loadLevel(const std::string& file);
    void loadComponentLevel(YmComponent* component, const std::string& name);
    void loadComponentLevel(const std::string& name);
    void pushScene(YmScene* scene);
    void pushComponentLevel(YmComponent* component, const std::string& name);
    void pushComponentLevel(const std::string& name);
    void popScene();

    /// The scene the bus works on; retained until the next one is created.
    YmScene* getCurrentScene() const { return mCurrentScene; }
    const std::string& getCurrentLevelName() const { return mCurrentLevelName; }
    /// Drops the current scene (between tests, or when shutting down).
    void clearCurrentScene();

    static engine::Size getWinSize() { return mWinSize; }
    static engine::Vec2 getWinPoint(float fx, float fy);
    /// Debug aid: prints the tree under node (the current scene when null); returns the node count.
    int printSceneGraph(engine::Node* node, int depth);

    /// The visible size read when the singleton was created.
    static engine::Size mWinSize;

private:
    YmEngine();
    std::map<std::string, Factory> mFactories;
    std::string mCurrentLevelName;
    YmScene* mCurrentScene = nullptr; ///< retained
};
