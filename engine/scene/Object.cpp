#include "engine/scene/Object.h"

#include <vector>

namespace lh {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
    uint32_t freeHead = 0;
    size_t live = 0;
    uint64_t nextInstanceId = 1;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    instanceId_ = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[handle_.slot];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // generation 0 never matches a live slot
    s.nextFree = t.freeHead;
    t.freeHead = handle_.slot;
    --t.live;
}

Object* Object::Resolve(ObjectHandle h) {
    ObjectTable& t = Table();
    if (h.slot == 0 || h.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace lh
