#pragma once
// A light in the scene. The renderer uses the main directional light (the first enabled one) for
// shading, its shadows and its hemisphere fill; point and spot lights are data for a later
// lighting pass.
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace lh {

enum class LightType : uint8_t { Directional, Point, Spot };
enum class LightShadows : uint8_t { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    /// Multiplies the colour; 1 is the usual sunlight.
    float intensity = 1.0f;
    /// Reach of point and spot lights in world units.
    float range = 10.0f;
    /// Full cone angle of a spot light in degrees.
    float spotAngle = 30.0f;
    /// Directional light: whether lit surfaces receive shadows (Hard: one sample; Soft: filtered edges).
    LightShadows shadows = LightShadows::None;
    /// 0..1: how far a shadowed surface goes towards its shadow colour (1: all the way).
    float shadowStrength = 1.0f;
    /// Directional light: the hemisphere fill that comes with it, added to lit surfaces (sky on
    /// faces pointing up, ground on faces pointing down). Black: no fill.
    Color ambientSkyColor = Color::Black();
    Color ambientGroundColor = Color::Black();

    /// The way the light travels: the transform's forward.
    Vector3 Direction() const { return GetTransform().Forward(); }

    /// The first active, enabled directional light, or nullptr.
    static Light* MainDirectional();
    static const std::vector<Light*>& AllLights();

    ~Light() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lh
