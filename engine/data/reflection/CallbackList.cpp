/*
 * Checks, stores and calls the bound entries of a callback list. AddEntry looks up the target's
 * registered type, has BindingProblem compare the operation with the argument, and stores the
 * entry only if nothing is wrong; SetEntries stores without these checks. InvokeEntries later
 * hands each operation an untyped pointer, so it relies on those checks for the pointer to lead to
 * the type the operation reads.
 */
#include "engine/data/reflection/CallbackList.h"

#include "engine/core/Error.h"

namespace engine {

// The case numbers are positions in the CallbackArgument variant, so its alternatives and these
// cases must change together. Positions 0 (no argument) and 1 (the list's own) both end in None.
ArgumentKind ConstantArgumentKind(const CallbackArgument& argument) {
    switch (argument.index()) {
    case 2:
        return ArgumentKind::Bool;
    case 3:
        return ArgumentKind::Int32;
    case 4:
        return ArgumentKind::Float;
    case 5:
        return ArgumentKind::String;
    case 6:
        return ArgumentKind::Object;
    default:
        return ArgumentKind::None;
    }
}

namespace {

// Matches by address, not by name, along the type and its bases, so a like-named operation of an
// unrelated type does not count.
bool OperationBelongsTo(const OperationInfo& operation, const TypeInfo& type) {
    for (const TypeInfo* t = &type; t != nullptr; t = t->base) {
        for (const OperationInfo& own : t->ownOperations) {
            if (&own == &operation) {
                return true;
            }
        }
    }
    return false;
}

// What an argument kind is called in messages.
const char* DescribeArgumentKind(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::None:
        return "no argument";
    case ArgumentKind::Bool:
        return "a boolean";
    case ArgumentKind::Int32:
        return "an integer";
    case ArgumentKind::Float:
        return "a float";
    case ArgumentKind::String:
        return "text";
    case ArgumentKind::Object:
        return "an object";
    case ArgumentKind::Record:
        return "a record";
    }
    return "an argument";
}

} // namespace

std::string BindingProblem(const OperationInfo& operation, const CallbackArgument& argument,
                           const TypeInfo* constantType, ArgumentKind listKind, std::type_index listType) {
    const std::string takes =
        "operation '" + operation.name + "' takes " + DescribeArgumentKind(operation.argument);
    if (std::holds_alternative<DynamicArgument>(argument)) {
        if (listKind == ArgumentKind::None) {
            return "the list has no argument to pass on";
        }
        // Records need their C++ types compared as well, since all record types share one kind.
        const bool fits = operation.argument == listKind &&
                          (listKind != ArgumentKind::Record || operation.argumentType == listType);
        return fits ? std::string() : takes + ", not the list's " + DescribeArgumentKind(listKind);
    }
    const ArgumentKind given = ConstantArgumentKind(argument);
    if (operation.argument == ArgumentKind::Record) {
        return takes + ": bind it to the list's own argument";
    }
    if (operation.argument != ArgumentKind::None && given == ArgumentKind::None) {
        return takes + ": give the entry an argument";
    }
    // Kinds must be equal, with no conversion: the integer 1 is refused for a float operation,
    // because InvokeEntries would pass the address of an int32_t where a float is read.
    if (operation.argument != given) {
        return takes + ", not " + DescribeArgumentKind(given);
    }
    // An object whose type is not known, such as an empty handle, skips this test.
    if (given == ArgumentKind::Object && constantType != nullptr &&
        !constantType->IsA(operation.argumentObjectType)) {
        return takes + ", and a " + constantType->name + " is not of its type";
    }
    return {};
}

CallbackListBase& CallbackListBase::operator=(const CallbackListBase& other) {
    if (this != &other) {
        RefuseWhileInvoking();
        entries_ = other.entries_;
    }
    return *this;
}

void CallbackListBase::AddEntry(CallbackEntry entry) {
    RefuseWhileInvoking();
    Object* target = entry.target.Get();
    if (target == nullptr || entry.operation == nullptr) {
        throw ArgumentError("a callback entry needs a live target and an operation");
    }
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(*target);
    if (type == nullptr || !OperationBelongsTo(*entry.operation, *type)) {
        throw ArgumentError("'" + target->GetName() + "' has no operation '" + entry.operation->name + "'");
    }
    const TypeInfo* constantType = nullptr;
    if (const auto* constant = std::get_if<Handle<Object>>(&entry.argument);
        constant != nullptr && constant->Get()) {
        constantType = TypeRegistry::Instance().TypeOf(*constant->Get());
    }
    const std::string problem =
        BindingProblem(*entry.operation, entry.argument, constantType, ArgumentKindOf(), ArgumentType());
    if (!problem.empty()) {
        throw ArgumentError(problem);
    }
    entries_.push_back(std::move(entry));
}

void CallbackListBase::SetEntries(std::vector<CallbackEntry> entries) {
    RefuseWhileInvoking();
    entries_ = std::move(entries);
}

// InvokeEntries walks entries_ by reference, and a response may reach back into the same list;
// replacing or growing the vector then would leave the walk on freed memory.
void CallbackListBase::RefuseWhileInvoking() const {
    if (invoking_ > 0) {
        throw InvalidOperationError(
            "a callback list's bound entries cannot change while it is being invoked");
    }
}

void CallbackListBase::InvokeEntries(const void* dynamic) const {
    for (const CallbackEntry& entry : entries_) {
        // Looked up anew for each entry, because an earlier response may have destroyed this
        // target.
        Object* target = entry.target.Get();
        if (target == nullptr || entry.operation == nullptr) {
            continue;
        }
        const CallbackArgument& argument = entry.argument;
        if (std::holds_alternative<std::monostate>(argument)) {
            entry.operation->call(*target, nullptr);
        } else if (std::holds_alternative<DynamicArgument>(argument)) {
            entry.operation->call(*target, dynamic);
        } else if (const auto* object = std::get_if<Handle<Object>>(&argument)) {
            // Object operations expect the address of an Object*, so a local holds the pointer for
            // the call; an empty handle arrives as a null pointer inside it.
            Object* const value = object->Get();
            entry.operation->call(*target, &value);
        } else {
            std::visit(
                [&](const auto& value) {
                    using V = std::decay_t<decltype(value)>;
                    // std::visit compiles this body for every alternative; the test leaves bool,
                    // int32_t, float and std::string, whose own address is what the operation
                    // takes.
                    if constexpr (!std::is_same_v<V, std::monostate> && !std::is_same_v<V, DynamicArgument> &&
                                  !std::is_same_v<V, Handle<Object>>) {
                        entry.operation->call(*target, &value);
                    }
                },
                argument);
        }
    }
}

} // namespace engine
