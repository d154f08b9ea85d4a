#pragma once
// A screen-space canvas on the "UI" layer and helpers to hang widgets under it and tap them
// through the engine's pointer event system.
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ManualPointerSource.h"
#include "tests/support/EngineFixture.h"

namespace lh::test {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GetEngine().UiEvents().SetPointerSource(&pointer_);
        root_ = Entity::Create("Canvas", Entity::Options{.rect = true, .layer = Layers::NameToLayer("UI")});
        root_->AddComponent<Canvas>();
    }
    void TearDown() override {
        GetEngine().UiEvents().SetPointerSource(nullptr);
        EngineFixture::TearDown();
    }

    /// A centred UI object of `size` canvas units under `parent` (the canvas when null).
    Entity* UiObject(const char* name, Entity* parent = nullptr, Vector2 size = {200, 200}, bool active = true) {
        Entity* e = Entity::Create(name, Entity::Options{.parent = &(parent ? parent : root_)->GetTransform(),
                                                         .active = active,
                                                         .rect = true,
                                                         .layer = Layers::NameToLayer("UI")});
        RectTransform* rt = e->GetRectTransform();
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        return e;
    }

    /// One frame with a press at the screen's centre, then `held` frames, then the release.
    void Tap(int held = 1) {
        pointer_.BeginFrame();
        pointer_.Press(0, Centre());
        StepFrames(1);
        for (int i = 0; i < held; ++i) {
            pointer_.BeginFrame();
            StepFrames(1);
        }
        pointer_.BeginFrame();
        pointer_.Release(0, Centre());
        StepFrames(1);
        pointer_.BeginFrame();
    }
    Vector2 Centre() const { return {540, 960}; }

    ManualPointerSource pointer_;
    Entity* root_ = nullptr;
};

}  // namespace lh::test
