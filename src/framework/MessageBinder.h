#pragma once
// One named message handler of a component: the handler, the message name and
// the component it runs on.
#include <cstdarg>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"

/// A handler reads its arguments positionally from the list (ints, node pointers, C strings).
typedef void (engine::Ref::*YmMsgHandler)(va_list args);

/// Only scalars survive a C variable argument list; a std::string passed there is undefined behaviour.
template <class... A> constexpr bool YmMessageArgsOk = (std::is_scalar_v<A> && ...);

class MessageBinder : public engine::Ref {
public:
    MessageBinder() = default;
    MessageBinder(YmMsgHandler handler, const std::string& name, engine::Ref* target)
        : mHandler(handler), mName(name), mTarget(target)
    {
    }
    MessageBinder(const MessageBinder& o)
        : engine::Ref(), mHandler(o.mHandler), mName(o.mName), mTarget(o.mTarget)
    {
    }
    MessageBinder& operator=(const MessageBinder& o)
    {
        mHandler = o.mHandler;
        mName = o.mName;
        mTarget = o.mTarget;
        return *this;
    }
    ~MessageBinder() override = default;

    YmMsgHandler mHandler = nullptr;
    std::string mName;
    engine::Ref* mTarget = nullptr; ///< the component that bound it; not retained
};
