#pragma once
// Writes the events of a live session as an input script (the format ScriptedInputSource reads),
// with a line per frame for its length and, when it changed, the screen size, so that the session
// can be replayed headless exactly as it ran.
#include <cstdio>
#include <string>

#include "engine/input/FrameTiming.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScriptResult.h"

namespace lh {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates (or truncates) the script file. Closes a file opened before.
    InputScriptResult Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    /// Appends one event as one line; nothing happens while no file is open. A write error is
    /// logged once and reported by Flush/Close.
    void Record(const InputEvent& event);
    /// Appends the frame line of `timing`: the loop calls it at the start of every frame, before
    /// the frame's events. Its width and height are written only when they differ from the last
    /// ones written (always on the first frame); nothing happens while no file is open.
    void RecordFrame(FrameTiming timing);
    /// Pushes the lines written so far to the operating system; the loop calls it at the end of a
    /// frame so that a crash loses at most that frame's events.
    InputScriptResult Flush();
    /// Flushes and closes; a later Record does nothing until the next Open.
    InputScriptResult Close();

    /// The script line for `event`, without the newline, for example
    /// {"frame":120,"type":"down","x":540,"y":1500,"finger":0}. Coordinates are written exactly
    /// (whole pixels stay whole: 540, not 540.0), so a replay sees the very same floats.
    static std::string FormatLine(const InputEvent& event);
    /// The frame line, for example {"frame":7,"type":"frame","delta":0.016,"width":540,"height":960};
    /// width and height are left out when 0.
    static std::string FormatFrameLine(const FrameTiming& timing);

private:
    InputScriptResult Failed(const char* what);
    void Write(const char* data, size_t size);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool writeFailed_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace lh
