#pragma once
// Writes the events of a live session as an input script (the format ScriptedInputSource reads),
// so that the session can be replayed headless.
#include <cstdio>
#include <string>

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
    /// Pushes the lines written so far to the operating system; the loop calls it at the end of a
    /// frame so that a crash loses at most that frame's events.
    InputScriptResult Flush();
    /// Flushes and closes; a later Record does nothing until the next Open.
    InputScriptResult Close();

    /// The script line for `event`, without the newline, for example
    /// {"frame":120,"type":"down","x":540,"y":1500,"finger":0}. Coordinates are written exactly
    /// (whole pixels stay whole: 540, not 540.0), so a replay sees the very same floats.
    static std::string FormatLine(const InputEvent& event);

private:
    InputScriptResult Failed(const char* what);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool writeFailed_ = false;
};

}  // namespace lh
