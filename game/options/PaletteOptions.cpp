/*
 * Loads and saves the palette choice as a one-key JSON object, reporting failures as log lines or
 * returned text so that callers carry on with defaults.
 */
#include "game/options/PaletteOptions.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/DurableFile.h"

namespace lh {

std::string PaletteOptions::PathIn(const std::string& saveDirectory) { return saveDirectory + "/options.json"; }

PaletteOptions PaletteOptions::Load(const std::string& saveDirectory) {
    PaletteOptions options;
    if (saveDirectory.empty()) return options;
    const std::string path = PathIn(saveDirectory);
    const FileReadResult read = DurableFile::ReadWholeFile(path);
    if (!read.IsOk()) {
        Log::Warning("palette options: " + read.Error() + "; using the default colours");
        return options;
    }
    // A file that does not exist yet is normal on a first run, so no warning is logged.
    if (!read.Value().exists) return options;
    // With exceptions off, broken JSON gives a discarded value, which fails the is_object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(read.Value().bytes, nullptr, false);
    // `contains` must come first: operator[] on a const object requires the key to exist. An
    // object without the key is still usable and gives false.
    const bool usable = j.is_object() && (!j.contains("colorBlindPalette") || j["colorBlindPalette"].is_boolean());
    if (!usable) {
        std::string movedTo;
        const FileResult moved = DurableFile::MoveAside(path, movedTo);
        Log::Warning(path + ": not an options object with a true/false \"colorBlindPalette\"; " +
                     (moved.IsOk() ? "kept as " + movedTo : "could not be moved aside (" + moved.Error() + ")") +
                     ", using the default colours");
        return options;
    }
    options.colorBlindPalette = j.value("colorBlindPalette", false);
    return options;
}

std::string PaletteOptions::Save(const std::string& saveDirectory) const {
    if (saveDirectory.empty()) return "palette options: no save folder";
    // The file is written from this one key, so other keys in an existing file are dropped.
    const nlohmann::json j = {{"colorBlindPalette", colorBlindPalette}};
    const FileResult made = DurableFile::CreatePrivateDirectories(saveDirectory);
    if (!made.IsOk()) return made.Error();
    return DurableFile::ReplaceAtomically(PathIn(saveDirectory), j.dump() + "\n").Error();
}

}  // namespace lh
