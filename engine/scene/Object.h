#pragma once
// The root of everything that lives in a scene (entities and components). Each object holds
// a slot in the object table of the engine context it was made in; weak handles (Ref<T>) resolve
// through the current context's table and read as empty once the object has been destroyed, or
// when they come from another context (an engine that has gone, or another live one).
#include <cstdint>
#include <string>

namespace lh {

struct ObjectTable;

/// A generation-checked reference to a slot of one context's object table. Slot zero is null.
struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    /// The table's world id: handles of one engine never resolve in another.
    uint32_t world = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle Handle() const { return handle_; }
    /// Unique for the life of the process; never reused.
    uint64_t InstanceId() const { return instanceId_; }
    /// The name shown in logs: an entity's name, or a component's entity name.
    virtual const std::string& Name() const = 0;

    /// The live object behind a handle, or nullptr once it has been destroyed or when the handle
    /// belongs to another engine's context than the current one (objects of the default context,
    /// made with no engine alive, resolve from every context).
    static Object* Resolve(ObjectHandle h);
    /// Number of live objects (entities and components) of the current context, for leak checks
    /// in tests.
    static size_t LiveCount();

protected:
    Object();

private:
    friend struct ObjectTable;
    // The table the object was made in, whichever is current when it goes; null once that table
    // has gone first (an object kept past its engine: it then reads as gone everywhere).
    ObjectTable* table_;
    ObjectHandle handle_;
    uint64_t instanceId_;
};

/// While alive, objects made belong to the default context (they resolve from every engine and
/// outlive each): for objects kept for the whole process but made on first use, by whichever
/// engine happens to ask first.
class ProcessObjectScope {
public:
    ProcessObjectScope();
    ~ProcessObjectScope();
    ProcessObjectScope(const ProcessObjectScope&) = delete;
    ProcessObjectScope& operator=(const ProcessObjectScope&) = delete;

private:
    ObjectTable* previous_;
};

}  // namespace lh
