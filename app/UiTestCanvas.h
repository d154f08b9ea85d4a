#pragma once
// The UI test canvas (--ui-test): one screen-space canvas with a rounded panel, a title in rich
// text, a button with a label, a progress bar filled halfway and a round badge, over a plain
// camera background. Used to look at the UI renderer's output (see the README).
namespace lh::app {

/// Builds the canvas in the active world. Call after Engine::Start.
void BuildUiTestCanvas();

}  // namespace lh::app
