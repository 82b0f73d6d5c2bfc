#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Table {
    // Slot 0 is never used, so a zeroed handle is always empty.
    std::vector<ObjectTable::Entry> slots{ObjectTable::Entry{}};
    std::vector<uint32_t> freeSlots;
    int32_t nextInstanceId = 1;
    size_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}
} // namespace

Object::Object() {
    Table& table = TheTable();
    instanceId_ = table.nextInstanceId++;
    if (table.freeSlots.empty()) {
        slot_ = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
        ObjectTable::view_ = {table.slots.data(), static_cast<uint32_t>(table.slots.size())};
    } else {
        slot_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    ObjectTable::Entry& slot = table.slots[slot_];
    slot.object = this;
    generation_ = slot.generation;
    ++table.live;
}

Object::Object(std::string& nameStorage) : Object() {
    name_ = &nameStorage;
}

Object::~Object() {
    if (ownsName_) {
        delete name_;
    }
    Table& table = TheTable();
    ObjectTable::Entry& slot = table.slots[slot_];
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(slot_);
    --table.live;
}

void Object::SetName(std::string name) {
    // Once there, the name is assigned in place, so a reference to it stays valid as for any string.
    if (name_ != nullptr) {
        *name_ = std::move(name);
    } else if (!name.empty()) {
        name_ = new std::string(std::move(name));
        ownsName_ = true;
    }
}

size_t ObjectTable::LiveCount() {
    return TheTable().live;
}

} // namespace engine
