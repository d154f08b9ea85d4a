#pragma once
// The process-wide name-to-id lookup for material properties. Code looks a name up once and keeps
// the id ("_Color" -> an int); materials store and find properties by id only.
//
// Ids are dense, small and never change for the life of the process. The names the engine and the
// game use everywhere are registered first, so their ids are also the same on every run.
#include <string_view>

namespace lh {

class ShaderProperty {
public:
    static constexpr int kColor = 0;                 ///< "_Color": the main colour
    static constexpr int kShadowColor = 1;           ///< "_ShadowColor": the toon shadow tint
    static constexpr int kMainTex = 2;               ///< "_MainTex": the main texture
    static constexpr int kCustomLightDirection = 3;  ///< "_CustomLightDirection": a toon light vector
    static constexpr int kEmissionColor = 4;         ///< "_EmissionColor"

    /// The id of `name`, registering it on first use (which allocates once). An empty name is a
    /// misuse: it logs an error and returns -1, which no material property ever has.
    static int PropertyToId(std::string_view name);
    /// The name an id was registered under, or "" for an id never handed out.
    static std::string_view NameOf(int id);
    /// Number of names registered so far.
    static int Count();
};

}  // namespace lh
