#include "engine/scene/Object.h"

#include "engine/core/ContextPart.h"
#include "engine/scene/detail/ObjectTable.h"

namespace lh {

namespace {

ObjectTable& Table() { return ContextPart<ObjectTable>::Get(); }

// Process-wide on purpose: world ids and instance ids never repeat within a process, so that a
// handle or an id kept from an engine that has gone cannot name an object of the next one.
uint32_t NextWorldId() {
    static uint32_t next = 1;
    return next++;
}
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

ObjectTable::ObjectTable() : world(NextWorldId()) {}

ObjectTable::~ObjectTable() {
    for (Slot& s : slots)
        if (s.object) s.object->table_ = nullptr;
}

Object::Object() : table_(&Table()) {
    ObjectTable& t = *table_;
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation, t.world};
    instanceId_ = NextInstanceId();
    ++t.live;
}

Object::~Object() {
    if (!table_) return;
    ObjectTable& t = *table_;
    ObjectTable::Slot& s = t.slots[handle_.slot];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // generation 0 never matches a live slot
    s.nextFree = t.freeHead;
    t.freeHead = handle_.slot;
    --t.live;
}

Object* Object::Resolve(ObjectHandle h) {
    const ObjectTable* t = &Table();
    // Objects made with no engine alive (the default context's: assets a test or a tool made
    // first) stay reachable from every engine; those of another engine never are.
    if (h.world != t->world) {
        t = &ContextPart<ObjectTable>::BuiltIn();
        if (h.world != t->world) return nullptr;
    }
    if (h.slot == 0 || h.slot >= t->slots.size()) return nullptr;
    const ObjectTable::Slot& s = t->slots[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

ProcessObjectScope::ProcessObjectScope() : previous_(&Table()) { ContextPart<ObjectTable>::Bind(nullptr); }

ProcessObjectScope::~ProcessObjectScope() { ContextPart<ObjectTable>::Bind(previous_); }

}  // namespace lh
