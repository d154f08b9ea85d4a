#pragma once
// Input read from a script instead of a window, so that a whole session replays headless.
//
// A script is JSON Lines, one event per line, for example
//   {"frame": 120, "type": "down", "x": 540, "y": 1500, "finger": 0}
//   {"frame": 121, "type": "key_down", "key": "space"}
//   {"frame": 300, "type": "focus_lost"}
// Fields: "frame" (integer >= 0, counted like Time::FrameCount(), required), "type" (one of
// InputEventTypeName's names, required); for down/move/up "x" and "y" (window pixels, top-left
// origin, required) and "finger" (integer >= 0, default 0); for key_down/key_up "key" (a KeyName,
// required). A field that does not belong to the type is an error, so a misspelt field never goes
// unnoticed. Blank lines are skipped. Lines need not be in frame order; events of one frame keep
// their order in the file.
//
// A recording also has a frame line per frame (InputRecorder writes them):
//   {"frame": 7, "type": "frame", "delta": 0.0213, "width": 540, "height": 960}
// "delta" (unscaled seconds, finite, >= 0) is required; "width" and "height" (pixels, 1 to 65536,
// both or neither) give the screen size from that frame on. A frame named by two frame lines is
// an error.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/FrameTiming.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScriptResult.h"

namespace lh {

class ScriptedInputSource {
public:
    /// Reads and parses a script file. On any error (unreadable file, malformed line) the source is
    /// left empty and the result names the file and the line: "FILE:LINE: what".
    InputScriptResult LoadFile(const std::string& path);
    /// Parses script text; `sourceName` stands for the file in error messages.
    InputScriptResult LoadText(std::string_view text, std::string_view sourceName);

    /// Every event, sorted by frame. Valid until the next Load.
    std::span<const InputEvent> Events() const { return events_; }
    /// The events of exactly `frame`, in file order; empty for a frame without events.
    std::span<const InputEvent> EventsForFrame(int64_t frame) const;
    /// The events not taken yet whose frame is <= `frame`, in order, each handed out once. Calling it
    /// once per frame with Time::FrameCount() delivers everything, including events scheduled for
    /// frame 0 (before the first frame) or for frames the loop skipped.
    std::span<const InputEvent> TakeUpTo(int64_t frame);
    /// True once TakeUpTo has handed out every event.
    bool IsFinished() const { return next_ == events_.size(); }
    /// The frame of the last event or frame line, or -1 for an empty script.
    int64_t LastFrame() const;

    /// Every frame line, sorted by frame. Valid until the next Load.
    std::span<const FrameTiming> Frames() const { return frames_; }
    /// The frame line of exactly `frame`, or nullptr when the script has none for it.
    const FrameTiming* TimingOf(int64_t frame) const;
    /// Makes TakeUpTo start from the first event again.
    void Rewind() { next_ = 0; }

private:
    std::vector<InputEvent> events_;
    std::vector<FrameTiming> frames_;
    size_t next_ = 0;
};

}  // namespace lh
