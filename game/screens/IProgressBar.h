#pragma once
// IProgressBar: a bar showing a value from 0 to 1. Values outside that range are passed on as
// they are; each bar decides how it draws them.
#include "framework/core/Base.h"

namespace lh {

class IProgressBar : public Base {
public:
    virtual float GetProgress() = 0;
    virtual void SetProgress(float progress) = 0;
};

}  // namespace lh
