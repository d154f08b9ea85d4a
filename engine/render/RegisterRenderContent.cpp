/*
 * Teaches the content loader the render types: the names they go by in JSON, the keys they accept
 * and where each value ends up. RegisterRenderContent enters enums, assets, records and components
 * in the TypeRegistry, while the FieldCodec specialisations ahead of it parse the values that have
 * several JSON forms or need merging. Field names a member to be filled, and Property names a
 * function to be called, for values that take more than an assignment. Codecs report errors to the
 * LoadContext with the path of the offending value, and test Failed before going on. The
 * specialisations have to be declared before the registrations that use them.
 */
#include "engine/render/RegisterRenderContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace lh {

/// A number for a constant, or [min, max] for a random value per particle.
template <>
struct FieldCodec<MinMaxFloat> {
    // 2 gives the constant 2, and [1, 3] gives a range from 1 to 3. When ReadFloats returns false,
    // out keeps the value it had, so a default survives a bad entry.
    static void Read(MinMaxFloat& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_number()) {
            out = MinMaxFloat(j.get<float>());
            return;
        }
        float f[2];
        if (detail::ReadFloats(f, j, ctx, path, "a number or [min, max]")) out = MinMaxFloat(f[0], f[1]);
    }
};

/// A colour for a constant, or {"min": colour, "max": colour} for a random blend per particle.
template <>
struct FieldCodec<MinMaxColor> {
    // An object is taken as a range and everything else goes to the plain colour codec, which also
    // reports whatever is no colour at all.
    static void Read(MinMaxColor& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_object()) {
            auto mn = j.find("min"), mx = j.find("max");
            // Once both keys are found, a size of 2 proves there is no third, so a stray or
            // misspelt extra key is an error and not silently dropped.
            if (mn == j.end() || mx == j.end() || j.size() != 2)
                return ctx.Fail(path,
                                "expected a colour or an object with exactly \"min\" and \"max\" colours");
            // Both ends are read into temporaries and out is assigned only when neither failed. A
            // good "min" followed by a bad "max" therefore leaves the old value whole.
            Color a, b;
            FieldCodec<Color>::Read(a, *mn, ctx, path + "/min");
            if (!ctx.Failed()) FieldCodec<Color>::Read(b, *mx, ctx, path + "/max");
            if (!ctx.Failed()) out = MinMaxColor(a, b);
            return;
        }
        Color c;
        FieldCodec<Color>::Read(c, j, ctx, path);
        if (!ctx.Failed()) out = MinMaxColor(c);
    }
};

/// Texture properties of a material: [{"name": "_MainTex", "texture": "resource", "offset": [x, y],
/// "scale": [x, y]}, ...]. Entries merge by name into the material's own (so "_MainTex" keeps its
/// defaults unless listed).
template <>
struct FieldCodec<std::vector<Material::TextureSlot>> {
    // Merges into the slots the material already has: a listed name updates its slot or adds one,
    // and unlisted slots stay as they are. There is no rollback, so fields read before an error
    // remain set.
    static void Read(std::vector<Material::TextureSlot>& out, const Json& j, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) return detail::WrongKind(ctx, path, "an array of texture properties", j);
        // Texture references resolve after the load into these slots: no growth may move them.
        out.reserve(out.size() + j.size());
        // Stops at the first failed entry, so later ones cannot bury the error that matters.
        for (size_t i = 0; i < j.size() && !ctx.Failed(); ++i) {
            const Json& e = j[i];
            // The index becomes part of the path: an error in the second entry is reported under
            // path/1.
            std::string at = path + "/" + std::to_string(i);
            if (!e.is_object()) return detail::WrongKind(ctx, at, "an object", e);
            auto name = e.find("name");
            // The order of the tests matters: the iterator must be valid before it is followed,
            // and get_ref throws if the value is not a string.
            if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
                return ctx.Fail(at + "/name", "a texture property needs a non-empty \"name\"");
            // The search includes slots added by earlier entries of this same array, so a name
            // listed twice updates one slot and the later values win.
            Material::TextureSlot* slot = nullptr;
            for (auto& s : out)
                if (s.name == name->get_ref<const std::string&>()) slot = &s;
            if (!slot) {
                // Stays within the room reserved above: one existing slot and three entries
                // reserve four, the most this loop can reach. A reallocation here would leave
                // texture references waiting on freed slots.
                slot = &out.emplace_back();
                slot->name = name->get<std::string>();
            }
            // Walks the keys that are present and does not look up the known ones, which is how a
            // misspelt key gets noticed. A key that is absent leaves the slot's value alone, so an
            // entry may change only the scale, for example.
            for (auto it = e.begin(); it != e.end() && !ctx.Failed(); ++it) {
                const std::string key = it.key();
                // Already used above to find the slot.
                if (key == "name") continue;
                if (key == "texture")
                    FieldCodec<Ref<Texture>>::Read(slot->texture, *it, ctx, at + "/texture");
                else if (key == "offset")
                    FieldCodec<Vector2>::Read(slot->offset, *it, ctx, at + "/offset");
                else if (key == "scale")
                    FieldCodec<Vector2>::Read(slot->scale, *it, ctx, at + "/scale");
                else
                    ctx.Fail(at + "/" + key, "unknown texture property field \"" + key +
                                                 "\" (known: name, texture, offset, scale)");
            }
        }
    }
};

namespace {

// This and the next two structs are stopovers for parsing: content lists properties by name, while
// the material setters take an integer id. ApplyEach makes the step from one to the other, and
// relies on each struct having the members name and value.
struct MaterialColorEntry {
    std::string name;
    Color value = Color::White();
};
struct MaterialVectorEntry {
    std::string name;
    Vector4 value;
};
struct MaterialFloatEntry {
    std::string name;
    float value = 0;
};

// Content names of properties must not be empty; PropertyToId reports that, the load carries on.
template <class E, class F>
std::function<void(Material&, std::vector<E>)> ApplyEach(F apply) {
    // The returned function outlives this call, so it holds its own copy of apply. It receives the
    // whole parsed list and applies it in order, looking up the id by name each time.
    return [apply](Material& m, std::vector<E> entries) {
        for (const E& e : entries) apply(m, ShaderProperty::PropertyToId(e.name), e.value);
    };
}

}  // namespace

// The strings are what content files contain, so renaming one breaks the files that use it even
// though the code still compiles. A new enumerator or member can be used from content only after
// it gets an entry here.
void RegisterRenderContent(TypeRegistry& r) {
    r.Enum<PrimitiveType>("PrimitiveType", {{"None", PrimitiveType::None},
                                            {"Cube", PrimitiveType::Cube},
                                            {"Sphere", PrimitiveType::Sphere},
                                            {"Cylinder", PrimitiveType::Cylinder},
                                            {"Capsule", PrimitiveType::Capsule},
                                            {"Plane", PrimitiveType::Plane},
                                            {"Quad", PrimitiveType::Quad}});
    r.Enum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                  {"DepthOnly", CameraClearFlags::DepthOnly},
                                                  {"Nothing", CameraClearFlags::Nothing}});
    r.Enum<LightType>(
        "LightType",
        {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    r.Enum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    r.Enum<ParticleSimulationSpace>("ParticleSimulationSpace", {{"Local", ParticleSimulationSpace::Local},
                                                                {"World", ParticleSimulationSpace::World}});
    // The shape chosen here decides which of the ParticleShapeModule values further down have an
    // effect.
    r.Enum<ParticleShapeType>("ParticleShapeType", {{"Point", ParticleShapeType::Point},
                                                    {"Sphere", ParticleShapeType::Sphere},
                                                    {"Hemisphere", ParticleShapeType::Hemisphere},
                                                    {"Cone", ParticleShapeType::Cone},
                                                    {"Box", ParticleShapeType::Box},
                                                    {"Circle", ParticleShapeType::Circle}});
    r.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                            {"Int", AnimatorParameterType::Int},
                                                            {"Bool", AnimatorParameterType::Bool},
                                                            {"Trigger", AnimatorParameterType::Trigger}});
    r.Enum<TextureFilter>("TextureFilter",
                          {{"Point", TextureFilter::Point}, {"Bilinear", TextureFilter::Bilinear}});
    r.Enum<TextureWrap>("TextureWrap", {{"Clamp", TextureWrap::Clamp}, {"Repeat", TextureWrap::Repeat}});

    // --- assets ---
    r.Asset<Texture>("Texture")
        .Property<Vector2>("size",
                           [](Texture& t, Vector2 s) {
                               // Keeps the current format and casts the sizes to whole pixels, so
                               // 64.9 becomes 64. Refilling with the remembered colour is what
                               // lets "size" come after "fill" without losing it.
                               if (t.Reinitialize(static_cast<int>(s.x), static_cast<int>(s.y), t.Format()))
                                   t.Fill(t.contentFill_);
                           })
        .Property<Color>("fill",
                         [](Texture& t, Color c) {
                             // Remembered as well as painted, because a later "size" needs the
                             // colour again.
                             t.contentFill_ = c;
                             t.Fill(c);
                         })
        .Field("filter", &Texture::filter)
        .Field("wrap", &Texture::wrap);

    // The three records describe list entries such as {"name": "_Gloss", "value": 0.5}, used by
    // "colors", "vectors" and "floats" of the material below.
    r.Record<MaterialColorEntry>("MaterialColor")
        .Field("name", &MaterialColorEntry::name)
        .Field("value", &MaterialColorEntry::value);
    r.Record<MaterialVectorEntry>("MaterialVector")
        .Field("name", &MaterialVectorEntry::name)
        .Field("value", &MaterialVectorEntry::value);
    r.Record<MaterialFloatEntry>("MaterialFloat")
        .Field("name", &MaterialFloatEntry::name)
        .Field("value", &MaterialFloatEntry::value);
    // Most keys go through setters, and the three lists through ApplyEach. "textures" is a field
    // instead, so that its codec works on the material's own vector: merging by name needs the
    // slots that are already there, and the references resolved after the load need slots that
    // stay in place.
    r.Asset<Material>("Material")
        .Property<std::string>("shader", [](Material& m, std::string s) { m.SetShader(std::move(s)); })
        .Property<int>("renderQueue", [](Material& m, int q) { m.SetRenderQueue(q); })
        .Property<Color>("color", [](Material& m, Color c) { m.SetMainColor(c); })
        .Property<std::vector<MaterialColorEntry>>(
            "colors",
            ApplyEach<MaterialColorEntry>([](Material& m, int id, const Color& c) { m.SetColor(id, c); }))
        .Property<std::vector<MaterialVectorEntry>>(
            "vectors",
            ApplyEach<MaterialVectorEntry>([](Material& m, int id, const Vector4& v) { m.SetVector(id, v); }))
        .Property<std::vector<MaterialFloatEntry>>(
            "floats", ApplyEach<MaterialFloatEntry>([](Material& m, int id, float v) { m.SetFloat(id, v); }))
        .Field("textures", &Material::textures_);

    // The mesh being loaded already exists, so the shape is built in a temporary and its geometry
    // is handed over. Create is used and not Shared because this mesh belongs to the content and
    // may be changed without touching the process-wide one.
    r.Asset<Mesh>("Mesh").Property<PrimitiveType>("primitive", [](Mesh& m, PrimitiveType t) {
        auto built = PrimitiveMesh::Create(t);
        // Old geometry goes first, so "None" results in an empty mesh.
        m.Clear();
        m.SetVertices(built->Vertices());
        m.SetNormals(built->Normals());
        m.SetUvs(built->Uvs());
        m.SetTriangles(built->Indices());
    });

    // Describes one element of the controller's "states" list below; the parameter record after it
    // does the same for "parameters".
    r.Record<AnimatorStateDesc>("AnimatorState")
        .Field("name", &AnimatorStateDesc::name)
        .Field("clip", &AnimatorStateDesc::clip)
        .Field("length", &AnimatorStateDesc::length)
        .Field("loop", &AnimatorStateDesc::loop)
        .Field("speed", &AnimatorStateDesc::speed);
    r.Record<AnimatorParameterDesc>("AnimatorParameter")
        .Field("name", &AnimatorParameterDesc::name)
        .Field("type", &AnimatorParameterDesc::type)
        .Field("defaultValue", &AnimatorParameterDesc::defaultValue);
    r.Asset<AnimatorController>("AnimatorController")
        .Field("states", &AnimatorController::states)
        .Field("parameters", &AnimatorController::parameters)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("ikPass", &AnimatorController::ikPass);

    // --- components ---
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewportRect", &Camera::viewportRect);

    // Two ways to choose the geometry: "mesh" fills the member directly, while "primitive" goes
    // through SetPrimitive with one of the built-in shape names.
    r.Component<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::sharedMesh_)
        .Property<PrimitiveType>("primitive", [](MeshFilter& f, PrimitiveType t) { f.SetPrimitive(t); });

    // The settings common to all renderers are listed once here. The two renderer types below take
    // them over through Inherit, so a key added here is available to both.
    r.Component<Renderer>("Renderer")
        .Field("material", &Renderer::sharedMaterial_)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
    r.Component<MeshRenderer>("MeshRenderer").Inherit<Renderer>();
    // Adds its own "mesh" key, since it holds the mesh itself and a MeshRenderer has no such key.
    r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Inherit<Renderer>()
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh_)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::weights_);

    // The content key is "lightType" although the member is called type; the two must not be
    // matched up by renaming one of them.
    r.Component<Light>("Light")
        .Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("ambientSkyColor", &Light::ambientSkyColor)
        .Field("ambientGroundColor", &Light::ambientGroundColor);

    // No ranges are stated here, as the limits are applied when the system runs: EmitBursts skips
    // a burst whose count or cycles is not positive or whose time is negative.
    r.Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval)
        .Field("probability", &ParticleBurst::probability);
    // Here too values are checked later: a duration of 0 makes Play log an error and refuse, and a
    // maxParticles of 200000 is cut to 100000 by Capacity.
    r.Record<ParticleMainModule>("ParticleMainModule")
        .Field("duration", &ParticleMainModule::duration)
        .Field("loop", &ParticleMainModule::loop)
        .Field("startDelay", &ParticleMainModule::startDelay)
        .Field("startLifetime", &ParticleMainModule::startLifetime)
        .Field("startSpeed", &ParticleMainModule::startSpeed)
        .Field("startSize", &ParticleMainModule::startSize)
        .Field("startRotation", &ParticleMainModule::startRotation)
        .Field("startColor", &ParticleMainModule::startColor)
        .Field("gravityModifier", &ParticleMainModule::gravityModifier)
        .Field("simulationSpace", &ParticleMainModule::simulationSpace)
        .Field("maxParticles", &ParticleMainModule::maxParticles)
        .Field("playOnAwake", &ParticleMainModule::playOnAwake)
        .Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime)
        .Field("simulationSpeed", &ParticleMainModule::simulationSpeed);
    // Turning "enabled" off silences both the rate and the bursts, but not direct calls to
    // ParticleSystem::Emit.
    r.Record<ParticleEmissionModule>("ParticleEmissionModule")
        .Field("enabled", &ParticleEmissionModule::enabled)
        .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
        .Field("bursts", &ParticleEmissionModule::bursts);
    // Spawn reads only what the type needs: "radius" for Sphere, Hemisphere, Cone and Circle,
    // "angle" in degrees for Cone alone, and "boxSize" for Box alone. Values for the other types
    // have no effect.
    r.Record<ParticleShapeModule>("ParticleShapeModule")
        .Field("enabled", &ParticleShapeModule::enabled)
        .Field("type", &ParticleShapeModule::type)
        .Field("radius", &ParticleShapeModule::radius)
        .Field("angle", &ParticleShapeModule::angle)
        .Field("boxSize", &ParticleShapeModule::boxSize);
    // Start and end are factors on the particle's own start colour, not replacements for it, so
    // white at both ends changes nothing.
    r.Record<ParticleColorOverLifetime>("ParticleColorOverLifetime")
        .Field("enabled", &ParticleColorOverLifetime::enabled)
        .Field("start", &ParticleColorOverLifetime::start)
        .Field("end", &ParticleColorOverLifetime::end);
    // Factors again: a particle of start size 2 with "start" 1 and "end" 0 has size 1 halfway
    // through its life and shrinks to 0 at the end.
    r.Record<ParticleSizeOverLifetime>("ParticleSizeOverLifetime")
        .Field("enabled", &ParticleSizeOverLifetime::enabled)
        .Field("start", &ParticleSizeOverLifetime::start)
        .Field("end", &ParticleSizeOverLifetime::end);
    // Each module is a nested object read through its record above. "randomSeed" matters only when
    // "autoRandomSeed" is false; the same effect then repeats exactly at each Play.
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("autoRandomSeed", &ParticleSystem::autoRandomSeed)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("material", &ParticleSystem::material);

    // This speed belongs to the component and is separate from the "speed" of each state in the
    // controller.
    r.Component<Animator>("Animator")
        .Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed);
}

}  // namespace lh
