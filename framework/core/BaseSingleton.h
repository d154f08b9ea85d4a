#pragma once
// BaseSingleton<T>: the base of the one-per-scene managers (`class CoinsManager : public
// BaseSingleton<CoinsManager>`), giving global access to the newest created instance of T.
//
// Creating a T while another T is alive logs "<object name> dublicated." (with the new object
// as context) and the new one takes over; the older one keeps running but is no longer
// reachable through GetInstance(). Nothing is destroyed. Singletons are ordinary scene
// objects: they do not survive scene loads.
//
// A subclass that overrides OnCreate calls BaseSingleton<T>::OnCreate() first.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"

namespace lh {

template <class T>
class BaseSingleton : public Base {
public:
    /// The newest created T; nullptr when none has been created or the newest was destroyed.
    /// Never creates one.
    static T* GetInstance() { return instance_.Get(); }

protected:
    BaseSingleton() = default;

    void OnCreate() override {
        Base::OnCreate();
        if (instance_.Get() != nullptr) lh::Log::Error(GetEntity().Name() + " dublicated.", this);
        instance_ = static_cast<T*>(this);
        (void)&engineEndReset_;  // a member of a template exists only once used
    }

private:
    static inline Ref<T> instance_;
    static inline const EngineEndReset engineEndReset_{instance_};
};

}  // namespace lh
