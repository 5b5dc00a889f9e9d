#pragma once
// How large a resource of each kind may be before it is refused unread: about a hundred times the
// largest of its kind the game ships, so a damaged or swapped file cannot cost the game a
// gigabyte of memory or seconds of start-up.
#include <cstddef>
#include <string>

struct ResourceLimit {
    const char* kind; ///< "a table", "a level script", ... for the refusal line
    size_t bytes;
};

/// The limit for a resource name (as the game asks for it), by its folder and extension.
ResourceLimit ResourceLimitFor(const std::string& name);
