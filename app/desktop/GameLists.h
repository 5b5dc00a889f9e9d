#pragma once
// The game's own lists that its resources must agree with, as one JSON object, for
// --list: the resource checker (tools/check_resources.py) reads them from here rather
// than keeping copies that could drift from the code.
#include <string>

namespace host {

/// {"components": [...], "behaviours": [...], "commands": [...], "tutorialSteps": [...], "messages": {...}}:
/// the registered component names (sorted), the enemy ids with a behaviour class, the
/// level-script commands, the tutorial step ids, and for each component the messages a scene
/// file's button may send it ("*": any). Registers the components first.
std::string gameListsJson();

} // namespace host
