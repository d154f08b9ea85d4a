#pragma once
namespace lh {
class TypeRegistry;
/// The tween library's enums as content names them: eases ("OutQuad"), loop types and update
/// phases.
void RegisterTweenContent(TypeRegistry& registry);
}  // namespace lh
