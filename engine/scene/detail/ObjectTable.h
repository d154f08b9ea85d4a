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
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays null
    uint32_t freeHead = 0;
    size_t live = 0;
    uint32_t world;

    /// Whether `table` is alive and still the table of `world`. An object may outlive the engine
    /// it was made in (an asset its owner keeps past it), and the next engine's table may take
    /// the gone one's memory: the pair tells them apart without reading the address.
    static bool IsAlive(const ObjectTable* table, uint32_t world);
};

}  // namespace lh
