#include "engine/scene/Object.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// Tables alive now with their world ids. Never destroyed: objects may go during static
// destruction, after the default context's table.
std::vector<std::pair<const ObjectTable*, uint32_t>>& LiveTables() {
    static auto* tables = new std::vector<std::pair<const ObjectTable*, uint32_t>>();
    return *tables;
}

}  // namespace

ObjectTable::ObjectTable() : world(NextWorldId()) { LiveTables().emplace_back(this, world); }

ObjectTable::~ObjectTable() { std::erase(LiveTables(), std::pair<const ObjectTable*, uint32_t>(this, world)); }

bool ObjectTable::IsAlive(const ObjectTable* table, uint32_t worldId) {
    const auto& tables = LiveTables();
    return std::find(tables.begin(), tables.end(), std::pair(table, worldId)) != tables.end();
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
    // Outlived its engine: its slot went with the table, and its handle names a world that no
    // longer is, so nothing resolves it.
    if (!ObjectTable::IsAlive(table_, handle_.world)) return;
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
