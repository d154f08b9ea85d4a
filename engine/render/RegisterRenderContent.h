#pragma once
// Content registration of the render types (components, assets, records and enums).
namespace lh {

class TypeRegistry;

/// Registers Camera, MeshFilter, MeshRenderer, SkinnedMeshRenderer, Light, ParticleSystem,
/// Animator and the Material, Texture, Mesh and AnimatorController assets.
void RegisterRenderContent(TypeRegistry& registry);

}  // namespace lh
