/*
 * Averages frame durations in OnFrame and formats them in the label pass, which it joins on enable
 * and leaves on disable.
 */
#include "framework/devtools/FPSDisplay.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Rect.h"
#include "engine/core/Time.h"

namespace lh {

void FPSDisplay::OnEnable() { ImmediateGui::AddHandler(*this, *this); }

void FPSDisplay::OnDisable() { ImmediateGui::RemoveHandler(*this); }

void FPSDisplay::OnStart() { Application::SetTargetFrameRate(60); }

// The average starts at 0, so a steady 20 ms frame first shows as 2.0 ms and climbs towards 20.
void FPSDisplay::OnFrame() { deltaTime += (Time::UnscaledDeltaTime() - deltaTime) * 0.1f; }

const char* FPSDisplay::Format() {
    // Before the first frame there is no rate to show rather than an infinite one.
    const double fps = deltaTime > 0 ? 1.0 / static_cast<double>(deltaTime) : 0.0;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0, fps);
    return text;
}

void FPSDisplay::OnImmediateGui() {
    const int w = Screen::Width();
    const int h = Screen::Height();
    GuiStyle style;
    style.alignment = TextAlignment::UpperLeft;
    // Integer arithmetic scales the font with the screen: a height of 1080 gives 43.
    style.fontSize = h * 2 / 50;
    style.textColor = color;
    ImmediateGui::Label(Rect(0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)), Format(), style);
}

}  // namespace lh
