/*
 * Builds one JSON object from the registries the game fills in code. The array helpers quote and
 * join names or ids, and the message list is read from a fresh instance of each component, so
 * registration has to come before everything else. The result is plain text put together by hand,
 * with no JSON library.
 */
#include "GameLists.h"

#include <vector>

#include "battle/EnemyLogic.h"
#include "battle/LevelScriptRunner.h"
#include "engine/core/Ref.h"
#include "framework/YmComponent.h"
#include "framework/YmEngine.h"
#include "game/RegAllComponents.h"
#include "menus/TutorialStep.h"

namespace host {
namespace {

// The names are the game's own identifiers: nothing in them needs escaping but quotes and backslashes.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // The backslash goes in ahead of the character it escapes, so a"b comes out as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Array(const std::vector<std::string>& names)
{
    std::string out = "[";
    for (size_t i = 0; i < names.size(); ++i)
        out += (i ? ", " : "") + Quoted(names[i]);
    return out + "]";
}

std::string Array(const std::vector<int>& ids)
{
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? ", " : "") + std::to_string(ids[i]);
    return out + "]";
}

/// What a button may send each component, read off a fresh one of each: the names it binds and answers.
std::string ButtonMessages(const std::vector<std::string>& components)
{
    std::string out = "{";
    // An index test would not do here: if the first component were skipped below, the object would
    // open with a comma.
    bool first = true;
    for (const std::string& name : components) {
        // The reference holds the component for this pass only. A name that yields no component
        // gets no entry here, though it still stands in the components array.
        engine::RefPtr<YmComponent> component(YmEngine::getInstance()->getComponent(name));
        if (!component) continue;
        out += (first ? "\n    " : ",\n    ") + Quoted(name) + ": " + Array(component->GetButtonMessages());
        first = false;
    }
    return out + "\n  }";
}

} // namespace

std::string gameListsJson()
{
    RegAllComponents();
    std::string out = "{\n";
    const std::vector<std::string> components = YmEngine::getInstance()->getRegisteredNames();
    out += "  \"components\": " + Array(components) + ",\n";
    out += "  \"behaviours\": " + Array(EnemyLogic::OwnClassIds()) + ",\n";
    out += "  \"commands\": " + Array(LevelScriptRunner::CommandNames()) + ",\n";
    out += "  \"tutorialSteps\": " + Array(TutorialStep::StepIds()) + ",\n";
    out += "  \"messages\": " + ButtonMessages(components) + "\n";
    // Nothing in this function runs a frame, so what was autoreleased while the lists were built
    // is released here.
    engine::AutoreleasePool::shared().drain();
    return out + "}\n";
}

} // namespace host
