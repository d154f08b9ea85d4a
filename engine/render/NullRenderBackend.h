#pragma once
#include "engine/render/IRenderBackend.h"

namespace lh {

/// Draws nothing: headless runs that need no pictures.
class NullRenderBackend final : public IRenderBackend {
public:
    void Render(const RenderFrame&) override {}
    const char* Name() const override { return "null"; }
};

}  // namespace lh
