#pragma once
// The base of the game's services that exist once per type. The first copy to wake registers itself and
// survives scene loads; a copy that wakes while another is registered removes its own object; Instance
// finds the service in the loaded scenes or makes a bare one on demand.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "src/core/SimpleTypeName.h"

namespace CORE::General {

template <typename T>
class Singleton : public engine::Component {
public:
    // The registered service; when none is alive, the first live, active one in the loaded scenes (not
    // marked to survive loads), else a new object named after the type that carries only defaults.
    static T& Instance() {
        if (T* registered = instance.Get()) {
            return *registered;
        }
        T* found = engine::Runtime::Current().FindFirstComponent<T>();
        if (found == nullptr) {
            return SetupInstance();
        }
        instance = found;
        return *found;
    }

    void Awake() override { RemoveDuplicates(); }

protected:
    Singleton() = default;

private:
    static T& SetupInstance() {
        engine::Runtime& runtime = engine::Runtime::Current();
        engine::SceneObject& object = runtime.CreateObject(SimpleTypeName(typeid(T)));
        T& created = object.AddComponent<T>(); // wakes at once and registers itself
        instance = &created;
        runtime.DontDestroyOnLoad(object);
        return created;
    }

    void RemoveDuplicates() {
        T* self = static_cast<T*>(this);
        const T* registered = instance.Get();
        // Instance may have registered this very copy before it woke; only another copy makes it go.
        if (registered != nullptr && registered != self) {
            GetObject().GetRuntime().Destroy(GetObject());
            return;
        }
        instance = self;
        GetObject().GetRuntime().DontDestroyOnLoad(GetObject());
    }

    // A handle, so that a destroyed service counts as none.
    static inline engine::Handle<T> instance;
};

} // namespace CORE::General
