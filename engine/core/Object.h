#pragma once
// The root of everything a handle can point at: scene objects, components and data assets.
// Each object takes a slot in one table; a handle names the slot and its generation, so it can tell
// whether its target still lives.
#include <cstdint>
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

protected:
    // For a kind that is always named (scene objects): the name lives in the object's own storage.
    explicit Object(std::string& nameStorage);

private:
    inline static const std::string kNoName;
    // Components, the most numerous objects, have no name: theirs is made beside the object at the first
    // SetName, so that the base stays small enough for the frame loop to read one cache line a component.
    std::string* name_ = nullptr;
    int32_t instanceId_;
    uint32_t slot_;
    uint32_t generation_;
    bool ownsName_ = false;
};

// The slot table. Lookups are an index and a compare, inline: every handle use resolves through here.
class ObjectTable {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        // Slot 0 never holds an object, so an empty handle needs no test of its own.
        if (slot >= view_.count) {
            return nullptr;
        }
        const Entry& entry = view_.entries[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }
    // Objects ever created and still alive, for leak checks in tests.
    static size_t LiveCount();

    // One slot: the object in it, and the generation a handle must name to reach it.
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

private:
    friend class Object;
    // Where the table's entries stand now, kept by Object as the table grows. Constant-initialised, so a
    // handle resolved before any object exists (during static start-up) finds an empty table.
    struct View {
        const Entry* entries = nullptr;
        uint32_t count = 0;
    };
    static View view_;
};

constinit inline ObjectTable::View ObjectTable::view_{};

} // namespace engine
