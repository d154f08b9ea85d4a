#pragma once
// Small development and content aids.
//   SlowmoToggler            Slowmo(true) sets the time scale to 0.25, Slowmo(false) to 1.
//   EditorScaler             a uniform scale set in content (applied when created).
//   UIPointerMoveDirection   turns drags on its UI element into a shared, smoothed direction.
//   FlipCounter              counts half turns of `root` against a direction.
//   PrefabsGenerator         shows one of several templates as its only child.
//   AnimatorTest             writes float parameters into its animator every frame.
//   PlayOnEnableParticle     plays its particle system whenever it is enabled.
//   ToonCustomLightDirection writes its negated forward axis into a material every frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineEndReset.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/core/Base.h"
#include "framework/utils/UpdateType.h"

namespace lh {

class Animator;
class Material;
class ParticleSystem;
class Template;

class SlowmoToggler : public Component {
public:
    void Slowmo(bool slowmo);
};

class EditorScaler : public Component {
public:
    float scale = 1.0f;

protected:
    void OnCreate() override;
};

class UIPointerMoveDirection : public Component, public IDragHandler {
public:
    /// Pixels: smaller drags add up until they pass it.
    float threshold = 5.0f;
    /// Shared by every instance.
    static inline Vector2 thresholdDelta;
    static inline Vector2 delta;
    static inline const EngineEndReset engineEndReset_{thresholdDelta, delta};

    /// The last direction, unit length (zero before any move).
    static Vector2 GetPointerMoveDirection() { return delta.Normalized(); }
    void OnDrag(const PointerEventData& data) override;
    /// The same rule with a movement in pixels.
    void ApplyDrag(Vector2 d);
};

class FlipCounter : public Base {
public:
    float angleThreshold = 20.0f;
    int updateType = UpdateType::Frame;
    Ref<Transform> root;
    bool wasNearFlip = true;
    int semiFlipsCount = 0;
    Vector3 loopDirectionChecker = Vector3::Up();
    std::function<void()> onFlipCountChanged;

    void SetFlipDirectionChecker(const Vector3& direction) { loopDirectionChecker = direction; }
    void ResetCounter() { semiFlipsCount = 0; }
    void StartCount();
    void StopCount() { StopAllRoutines(); }
    int GetSemiFlipsCount() const { return semiFlipsCount; }
    int GetFullFlipsCount() const { return semiFlipsCount / 2; }
    /// One counting step (the routine's body).
    void CountStep();
};

class PrefabsGenerator : public Base {
public:
    int selectionIndex = -1;
    std::vector<Ref<Template>> prefabs;

    void SpawnNext();
    void SpawnPrevious();
    /// Its children destroyed at once, then a copy of prefabs[selectionIndex] as its child.
    void SpawnPrefab();
    void Select() {}
};

class AnimatorTest : public Base {
public:
    struct FloatSettings {
        std::string parameterName;
        float value = 0.0f;
    };
    std::vector<FloatSettings> floatSettings;
    Ref<Animator> animator;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

class PlayOnEnableParticle : public Base {
public:
    Ref<ParticleSystem> particle;

protected:
    void OnCreate() override;
    void OnEnable() override;
};

class ToonCustomLightDirection : public Component {
public:
    Ref<Material> material;
    static int CustomLightDirectionPropertyID();

protected:
    void OnFrame() override;
};

}  // namespace lh
