#pragma once
// The shared number assets (FloatVariable, IntVariable): one value that every user of the asset sees, and
// an optional notification that a direct SetValue raises.
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/GameEvent.h"

#include <cstdint>
#include <type_traits>

template <typename TValue, typename TSelf>
class NumberVariable : public engine::DataAsset {
public:
    TValue value{};

    // Raises OnValueChanged when one is assigned, even when the value did not change.
    void SetValue(TValue newValue) {
        value = newValue;
        if (GameEvent* changed = OnValueChanged.Get()) {
            changed->Raise();
        }
    }
    // Copying and adding raise nothing. Integer sums wrap around in 32 bits.
    void SetValue(const TSelf* other) { value = Checked(other, "SetValue").value; }
    void ApplyChange(TValue amount) {
        if constexpr (std::is_integral_v<TValue>) {
            value = static_cast<TValue>(static_cast<std::make_unsigned_t<TValue>>(value) +
                                        static_cast<std::make_unsigned_t<TValue>>(amount));
        } else {
            value += amount;
        }
    }
    void ApplyChange(const TSelf* amount) { ApplyChange(Checked(amount, "ApplyChange").value); }

    static void Reflect(engine::TypeBuilder<TSelf>& type) {
        type.Field("value", &NumberVariable::value)
            .Field("OnValueChanged", &NumberVariable::OnValueChanged)
            .Operation("SetValue", static_cast<void (TSelf::*)(TValue)>(&NumberVariable::SetValue))
            .Operation("SetValue", static_cast<void (TSelf::*)(const TSelf*)>(&NumberVariable::SetValue))
            .Operation("ApplyChange", static_cast<void (TSelf::*)(TValue)>(&NumberVariable::ApplyChange))
            .Operation("ApplyChange",
                       static_cast<void (TSelf::*)(const TSelf*)>(&NumberVariable::ApplyChange));
    }

protected:
    NumberVariable() = default;

private:
    const TSelf& Checked(const TSelf* other, const char* operation) const {
        if (other == nullptr) {
            throw engine::ArgumentError(GetName() + "." + operation + ": the other variable is not set");
        }
        return *other;
    }

    engine::Handle<GameEvent> OnValueChanged;
};
