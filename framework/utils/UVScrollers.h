#pragma once
// Texture scrolling.
//   UVScroller        scrolls a texture offset of its renderer's own material instance.
//   SharedUVScroller  scrolls a shared material's offset and puts it back when destroyed, so
//                     the shared material is left as found.
//   DynamicUV, PointUV  settings records for palette textures; no behaviour.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lh {

class Material;
class Renderer;

class UVScroller : public Component {
public:
    std::string property = "_MainTex";
    bool scroll = true;
    /// Offset units per second.
    Vector2 scrollSpeed;
    int propertyID = 0;
    Ref<Renderer> renderer;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

class SharedUVScroller : public Component {
public:
    std::string property = "_MainTex";
    Ref<Material> material;
    bool scroll = true;
    Vector2 scrollSpeed;
    int propertyID = 0;
    Vector2 cachedOffset;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};

class DynamicUV : public Component {
public:
    int colorPixelSize = 2;
    int maxColors = 16;
    std::string textureNameInShader = "_MainTex";
    std::vector<Color> colors;
};

struct PointUV {
    int x = 0;
    int y = 0;
};

}  // namespace lh
