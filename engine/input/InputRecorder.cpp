#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"

namespace lh {

namespace {

// Long enough for the longest line: two floats in shortest form, an int64 frame, an int finger and
// the longest type and key names.
constexpr size_t kLineCapacity = 192;

struct LineWriter {
    char buffer[kLineCapacity];
    char* at = buffer;
    char* const end = buffer + kLineCapacity;

    void Text(std::string_view s) {
        size_t n = std::min(s.size(), static_cast<size_t>(end - at));
        std::memcpy(at, s.data(), n);
        at += n;
    }
    template <typename T>
    void Number(T v) {
        auto r = ToChars(at, end, v);
        if (r.ec == std::errc()) at = r.ptr;
    }
    // A float goes out as the shortest text of its exact double value: the reader parses doubles,
    // and the float's own shortest text could round differently on the way through a double.
    // JSON has no infinities; a position no window reports is written as 0 so the file stays readable.
    void Number(float v) {
        auto r = ToChars(at, end, std::isfinite(v) ? static_cast<double>(v) : 0.0);
        if (r.ec == std::errc()) at = r.ptr;
    }
};

void WriteEvent(LineWriter& w, const InputEvent& e) {
    w.Text("{\"frame\":");
    w.Number(e.frame);
    w.Text(",\"type\":\"");
    w.Text(InputEventTypeName(e.type));
    w.Text("\"");
    if (IsPointerEvent(e.type)) {
        w.Text(",\"x\":");
        w.Number(e.position.x);
        w.Text(",\"y\":");
        w.Number(e.position.y);
        w.Text(",\"finger\":");
        w.Number(e.finger);
    } else if (IsKeyEvent(e.type)) {
        w.Text(",\"key\":\"");
        w.Text(KeyName(e.key));
        w.Text("\"");
    }
    w.Text("}");
}

void WriteFrame(LineWriter& w, const FrameTiming& t) {
    w.Text("{\"frame\":");
    w.Number(t.frame);
    w.Text(",\"type\":\"frame\",\"delta\":");
    w.Number(t.delta);
    if (t.width > 0 && t.height > 0) {
        w.Text(",\"width\":");
        w.Number(t.width);
        w.Text(",\"height\":");
        w.Number(t.height);
    }
    w.Text("}");
}

}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) (void)Close();
}

InputScriptResult InputRecorder::Open(const std::string& path) {
    if (file_) (void)Close();
    writeFailed_ = false;
    lastWidth_ = lastHeight_ = 0;
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return InputScriptResult::Failure(path + ": cannot create the input recording (" +
                                          std::strerror(errno) + ")");
    return InputScriptResult::Ok();
}

std::string InputRecorder::FormatLine(const InputEvent& e) {
    LineWriter w;
    WriteEvent(w, e);
    return std::string(w.buffer, w.at);
}

std::string InputRecorder::FormatFrameLine(const FrameTiming& t) {
    LineWriter w;
    WriteFrame(w, t);
    return std::string(w.buffer, w.at);
}

void InputRecorder::Write(const char* data, size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        writeFailed_ = true;
        Log::Error(path_ + ": writing the input recording failed (" + std::strerror(errno) +
                   "); recording stops");
    }
}

// Both write from the stack: a recorded session allocates nothing per frame.
void InputRecorder::Record(const InputEvent& e) {
    if (!file_ || writeFailed_) return;
    LineWriter w;
    WriteEvent(w, e);
    w.Text("\n");
    Write(w.buffer, static_cast<size_t>(w.at - w.buffer));
}

void InputRecorder::RecordFrame(FrameTiming t) {
    if (!file_ || writeFailed_) return;
    if (t.width == lastWidth_ && t.height == lastHeight_) {
        t.width = t.height = 0;
    } else {
        lastWidth_ = t.width;
        lastHeight_ = t.height;
    }
    LineWriter w;
    WriteFrame(w, t);
    w.Text("\n");
    Write(w.buffer, static_cast<size_t>(w.at - w.buffer));
}

InputScriptResult InputRecorder::Failed(const char* what) {
    return InputScriptResult::Failure(path_ + ": " + what + " the input recording failed");
}

InputScriptResult InputRecorder::Flush() {
    if (!file_) return InputScriptResult::Ok();
    if (writeFailed_) return Failed("writing");
    if (std::fflush(file_) != 0) {
        writeFailed_ = true;
        return Failed("flushing");
    }
    return InputScriptResult::Ok();
}

InputScriptResult InputRecorder::Close() {
    if (!file_) return InputScriptResult::Ok();
    const bool failedBefore = writeFailed_;
    const bool closeFailed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (failedBefore) return Failed("writing");
    if (closeFailed) return Failed("closing");
    return InputScriptResult::Ok();
}

}  // namespace lh
