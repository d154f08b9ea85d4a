#pragma once
// The root of everything that lives in a scene (entities and components). Each object holds
// a slot in a process-wide table; weak handles (Ref<T>) resolve through it and read as empty
// once the object has been destroyed.
#include <cstdint>
#include <string>

namespace lh {

/// A generation-checked reference to a slot of the object table. Zero is null.
struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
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

    /// The live object behind a handle, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectHandle h);
    /// Number of live objects (entities and components), for leak checks in tests.
    static size_t LiveCount();

protected:
    Object();

private:
    ObjectHandle handle_;
    uint64_t instanceId_;
};

}  // namespace lh
