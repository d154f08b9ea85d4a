#pragma once
// SkAdNetworkManager: the attribution manager. The game registers for no ad network, so its
// operations and its creation step do nothing; it is kept so that the scene has its slot.
#include "framework/core/Base.h"

namespace lh {

class SkAdNetworkManager : public Base {
public:
    void FbInitCallback() {}
    void RegisterAppForNetworkAttribution() {}
};

}  // namespace lh
