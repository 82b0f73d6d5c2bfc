#pragma once
// A list of responses bound in data (a target object or asset, an operation of the target's registered type,
// and either a constant argument or the list's own), plus listeners that code adds at run time, which are
// never serialized. Invoke calls the bound entries in list order, then the run-time listeners in the order
// they were added. An error stops the walk and passes to the code that invoked the list. An entry whose
// target has been destroyed, or was never set, is skipped.
#include "engine/data/reflection/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

// The entry passes on the list's own argument.
struct DynamicArgument {
    friend bool operator==(DynamicArgument, DynamicArgument) { return true; }
};

// None, the list's own argument, or a constant set in data.
using CallbackArgument =
    std::variant<std::monostate, DynamicArgument, bool, int32_t, float, std::string, Handle<Object>>;

struct CallbackEntry {
    Handle<Object> target;
    const OperationInfo* operation = nullptr;
    CallbackArgument argument;
};

// The kind of a constant argument (None for no argument and for the dynamic one).
ArgumentKind ConstantArgumentKind(const CallbackArgument& argument);

// Why `operation` cannot be bound with `argument` in a list whose own argument is (listKind, listType);
// empty when it can. `constantType` is the registered type of an object constant, when known.
std::string BindingProblem(const OperationInfo& operation, const CallbackArgument& argument,
                           const TypeInfo* constantType, ArgumentKind listKind, std::type_index listType);

class CallbackListBase {
public:
    CallbackListBase() = default;
    // Copies carry the bound entries; an invocation in progress belongs to the original only.
    CallbackListBase(const CallbackListBase& other) : entries_(other.entries_) {}
    CallbackListBase& operator=(const CallbackListBase& other);
    virtual ~CallbackListBase() = default;

    // The list's own argument (None and void for a list without one).
    virtual ArgumentKind ArgumentKindOf() const = 0;
    virtual std::type_index ArgumentType() const = 0;

    const std::vector<CallbackEntry>& Entries() const { return entries_; }
    // Binds one more entry. The operation must belong to the target's registered type and fit the argument;
    // otherwise ArgumentError.
    void AddEntry(CallbackEntry entry);
    // Replaces every entry with entries already checked (loaders and clones).
    void SetEntries(std::vector<CallbackEntry> entries);

protected:
    // Calls the bound entries in order; `dynamic` points at the list's argument as operations take it.
    void InvokeEntries(const void* dynamic) const;
    bool IsInvoking() const { return invoking_ > 0; }

    // Counts nested invocations of this list for as long as it lives.
    class InvokeScope {
    public:
        explicit InvokeScope(const CallbackListBase& list) : list_(list) { ++list_.invoking_; }
        ~InvokeScope() { --list_.invoking_; }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;

    private:
        const CallbackListBase& list_;
    };

private:
    void RefuseWhileInvoking() const;

    std::vector<CallbackEntry> entries_;
    mutable int invoking_ = 0;
};

namespace detail {
template <typename... A>
struct FirstOrVoid {
    using Type = void;
};
template <typename A>
struct FirstOrVoid<A> {
    using Type = A;
};
} // namespace detail

// CallbackList<> takes no argument; CallbackList<T> passes one T to dynamic entries and to listeners.
template <typename... Args>
class CallbackList final : public CallbackListBase {
    static_assert(sizeof...(Args) <= 1, "a callback list takes zero or one argument");
    using Arg = typename detail::FirstOrVoid<Args...>::Type;

public:
    using Listener = std::function<void(const Args&...)>;

    static constexpr ArgumentKind kArgumentKind =
        sizeof...(Args) == 0 ? ArgumentKind::None : detail::ArgumentKindOf<std::remove_cv_t<Arg>>();
    static std::type_index ArgumentTypeIndex() { return typeid(Arg); }
    ArgumentKind ArgumentKindOf() const override { return kArgumentKind; }
    std::type_index ArgumentType() const override { return ArgumentTypeIndex(); }

    void Invoke(const Args&... args) {
        {
            InvokeScope scope(*this);
            InvokeBound(args...);
            // Listeners added by a response wait for the next invocation.
            const size_t count = listeners_.size();
            for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
                // The copy keeps the function alive if it removes itself while it runs.
                if (std::shared_ptr<const Listener> function = listeners_[i].function) {
                    (*function)(args...);
                }
            }
        }
        if (!IsInvoking()) {
            DropRemoved();
        }
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::make_shared<const Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(int id) {
        for (ListenerEntry& entry : listeners_) {
            if (entry.id == id) {
                entry.function.reset();
            }
        }
        if (!IsInvoking()) {
            DropRemoved();
        }
    }
    void RemoveAllListeners() {
        for (ListenerEntry& entry : listeners_) {
            entry.function.reset();
        }
        if (!IsInvoking()) {
            DropRemoved();
        }
    }
    size_t ListenerCount() const {
        size_t count = 0;
        for (const ListenerEntry& entry : listeners_) {
            count += entry.function != nullptr;
        }
        return count;
    }

private:
    struct ListenerEntry {
        int id;
        std::shared_ptr<const Listener> function;
    };

    void InvokeBound(const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            InvokeEntries(nullptr);
        } else {
            // Operations take objects as Object* and enumerations as int32_t (see TypeBuilder::Operation).
            const Arg& value = (args, ...);
            if constexpr (std::is_pointer_v<Arg>) {
                Object* object = value;
                InvokeEntries(&object);
            } else if constexpr (detail::IsHandle<Arg>::value) {
                Object* object = value.Get();
                InvokeEntries(&object);
            } else if constexpr (std::is_enum_v<Arg>) {
                const auto integer = static_cast<int32_t>(value);
                InvokeEntries(&integer);
            } else {
                InvokeEntries(&value);
            }
        }
    }
    void DropRemoved() {
        std::erase_if(listeners_, [](const ListenerEntry& entry) { return entry.function == nullptr; });
    }

    std::vector<ListenerEntry> listeners_;
    int nextId_ = 1;
};

} // namespace engine
