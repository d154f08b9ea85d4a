#pragma once
// The object table of one engine context: the slots weak handles resolve through.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lh {

class Object;

struct ObjectTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };

    /// Takes a world id no other table of the process has had.
    ObjectTable();
    /// Detaches the objects still in it, so that their own destruction later touches nothing.
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
    uint32_t freeHead = 0;
    size_t live = 0;
    uint32_t world;
};

}  // namespace lh
