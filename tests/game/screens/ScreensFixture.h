#pragma once
// The game scene with its screens, from the checkout's content, stepped frame by frame; taps go
// through the engine's pointer event system onto the named buttons.
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ManualPointerSource.h"
#include "framework/core/Events.h"
#include "game/GameContent.h"
#include "tests/support/EngineFixture.h"

namespace lh::test {

class ScreensFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EngineConfig config;
        config.contentDir = std::string(LONGHAND_SOURCE_DIR) + "/content";
        MakeEngine(config);
        InstallGame(GetEngine());
        GetEngine().UiEvents().SetPointerSource(&pointer_);
        LoadResult r = GetEngine().Start("scenes/Game.json");
        ASSERT_TRUE(r.IsOk()) << r.Error();
    }
    void TearDown() override {
        GetEngine().UiEvents().SetPointerSource(nullptr);
        Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }

    /// The object at "Screens/Start/Safe/PlayButton" (names from the canvas root down).
    Entity* Find(const std::string& path) const {
        Entity* e = const_cast<ScreensFixture*>(this)->GetWorld().FindEntity("Screens");
        std::string rest = path == "Screens" ? "" : path.substr(std::string("Screens/").size());
        while (e && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            Entity* next = nullptr;
            for (size_t i = 0; i < e->ChildCount() && !next; ++i)
                if (e->Child(i).Name() == name) next = &e->Child(i);
            e = next;
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return e;
    }
    bool IsShown(const std::string& path) const {
        Entity* e = Find(path);
        return e && e->ActiveSelf();
    }
    /// Screen pixels (bottom-left origin) of an object's centre.
    Vector2 ScreenCentre(const std::string& path) const {
        Vector3 corners[4];
        Find(path)->GetRectTransform()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    /// Press and release over the object, a few frames apart, as a finger would.
    void Tap(const std::string& path) {
        const Vector2 at = ScreenCentre(path);
        pointer_.BeginFrame();
        pointer_.Press(0, at);
        StepFrames(1);
        pointer_.BeginFrame();
        StepFrames(2);
        pointer_.BeginFrame();
        pointer_.Release(0, at);
        StepFrames(1);
        pointer_.BeginFrame();
    }

    ManualPointerSource pointer_;
};

}  // namespace lh::test
