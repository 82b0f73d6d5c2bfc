#pragma once
// What a typed notification calls on each of its listeners.
namespace CORE::Events::Base {

template <typename T>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void RaiseEvent(T parameter) = 0;
};

} // namespace CORE::Events::Base
