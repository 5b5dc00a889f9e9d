/*
 * Gives Component its out-of-line destructor, which does not touch the unretained owner.
 */
#include "engine/scene/Component.h"

namespace engine {

Component::~Component() = default;

} // namespace engine
