#pragma once
// The root of everything a handle can point at: scene objects, components and data assets.
// Each object takes a slot in one table; a handle names the slot and its generation, so it can tell
// whether its target still lives.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique in the run, never reused.
    int32_t GetInstanceID() const { return instanceId_; }
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

    const std::string& GetName() const { return name_ != nullptr ? *name_ : kNoName; }
    void SetName(std::string name);

private:
    inline static const std::string kNoName;
    // Beside the object, made with its first name: components, the most numerous objects, have none, and
    // stay small enough for the frame loop to read one cache line each.
    std::unique_ptr<std::string> name_;
    int32_t instanceId_;
    uint32_t slot_;
    uint32_t generation_;
};

// The slot table. Lookups are an index and a compare.
class ObjectTable {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation);
    // Objects ever created and still alive, for leak checks in tests.
    static size_t LiveCount();
};

} // namespace engine
