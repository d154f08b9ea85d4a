#include "game/options/PaletteManager.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "game/economy/Staff.h"
#include "game/economy/StaffDestroyTrigger.h"
#include "game/economy/StaffParticleTrigger.h"
#include "game/economy/StaffRewardTrigger.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/Level.h"

namespace lh {

namespace {

// A palette made to stay distinct under red-green and blue-yellow colour blindness: sky blue,
// bluish green, vermilion and yellow for the bands, blue and reddish purple for the triggers.
constexpr Color kSmall = Color::FromBytes(0x56, 0xB4, 0xE9);
constexpr Color kMedium = Color::FromBytes(0x00, 0x9E, 0x73);
constexpr Color kLarge = Color::FromBytes(0xD5, 0x5E, 0x00);
constexpr Color kHuge = Color::FromBytes(0xF0, 0xE4, 0x42);
constexpr Color kRewardTrigger = Color::FromBytes(0x00, 0x72, 0xB2);
constexpr Color kOtherTrigger = Color::FromBytes(0xCC, 0x79, 0xA7);

void Recolor(Renderer& r, bool on, const Color& c) {
    if (!on) {
        // Back to the shared material: the instance made for the palette goes.
        if (r.HasMaterialInstance()) r.SetSharedMaterial(r.SharedMaterial());
        return;
    }
    Material& m = r.GetMaterial();
    m.SetMainColor(c);
    m.SetColor("_ShadowColor", Color(c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a));
}

void RecolorTree(Entity& e, bool on, const Color& c) {
    std::vector<Renderer*> renderers;
    e.GetComponentsInChildren<Renderer>(renderers);
    for (Renderer* r : renderers) Recolor(*r, on, c);
}

void Walk(Entity& e, bool on) {
    if (const Staff* s = e.GetComponent<Staff>()) {
        RecolorTree(e, on, PaletteManager::BandColor(s->reward));
        return;
    }
    if (e.GetComponent<StaffRewardTrigger>()) {
        if (Renderer* r = e.GetComponent<Renderer>()) Recolor(*r, on, kRewardTrigger);
    } else if (e.GetComponent<StaffParticleTrigger>() || e.GetComponent<StaffDestroyTrigger>()) {
        if (Renderer* r = e.GetComponent<Renderer>()) Recolor(*r, on, kOtherTrigger);
    }
    for (size_t i = 0, n = e.ChildCount(); i < n; ++i) Walk(e.Child(i), on);
}

}  // namespace

lh::Color PaletteManager::TriggerColor(bool rewardTrigger) { return rewardTrigger ? kRewardTrigger : kOtherTrigger; }

lh::Color PaletteManager::BandColor(int reward) {
    if (reward < 10) return kSmall;
    if (reward < 20) return kMedium;
    if (reward < 30) return kLarge;
    return kHuge;
}

void PaletteManager::OnCreate() {
    BaseSingleton<PaletteManager>::OnCreate();
    options_ = PaletteOptions::Load(Application::SaveDirectory());
}

void PaletteManager::SetColorBlindPalette(bool on) {
    options_.colorBlindPalette = on;
    const std::string error = options_.Save(Application::SaveDirectory());
    if (!error.empty()) Log::Error("palette options not saved: " + error, this);
    // The next late frame recolours the level with the new choice.
}

void PaletteManager::OnLateFrame() {
    // A new level, or a new choice: recolour once. Otherwise only two comparisons a frame.
    const GenerationManager* generation = GenerationManager::GetInstance();
    Level* level = generation ? generation->GetSpawnedLevel() : nullptr;
    if (!level) return;
    if (level == applied_.Get() && appliedPalette_ == options_.colorBlindPalette) return;
    const bool fresh = level != applied_.Get();
    applied_ = level;
    appliedPalette_ = options_.colorBlindPalette;
    // A fresh level shows its shared materials already: nothing to undo when the palette is off.
    if (fresh && !options_.colorBlindPalette) return;
    Apply(level->GetEntity());
}

void PaletteManager::Apply(Entity& level) { Walk(level, options_.colorBlindPalette); }

}  // namespace lh
