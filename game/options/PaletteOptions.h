#pragma once
// PaletteOptions: the player's choice of staff and trigger colours, kept in a small file of its
// own ("options.json") in the save folder, apart from the key-value store. A missing file is
// the default (the level art's own colours); a file that cannot be used is moved aside and the
// default taken, so a damaged options file never stops the game.
#include <string>

namespace lh {

struct PaletteOptions {
    bool colorBlindPalette = false;

    /// The options file in `saveDirectory`.
    static std::string PathIn(const std::string& saveDirectory);
    /// Reads the options of `saveDirectory`; problems are logged and give the defaults.
    static PaletteOptions Load(const std::string& saveDirectory);
    /// Replaces the options file atomically; returns the error, empty on success.
    std::string Save(const std::string& saveDirectory) const;
};

}  // namespace lh
