#pragma once
// The command line of the longhand executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lh::app {

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;  ///< -1: until the window closes (headless: a default)
    uint64_t seed = 1;
    std::string saveDir;
    std::string contentDir;
    std::string scene = "scenes/Game.json";
    std::string inputScript;
    std::string recordInput;
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Window client size (windowed runs); portrait by default.
    int windowWidth = 540;
    int windowHeight = 960;
    /// Write the frame after `frames` frames (default 1) to this PNG and exit.
    std::string screenshot;
    /// The rope sandbox instead of the game scene.
    bool sandbox = false;
    /// A canvas with one of each UI element instead of the game scene.
    bool uiTest = false;
    /// Windowed runs: no waiting for the display or the target frame rate (frame-cost figures).
    bool unpaced = false;
    /// The scripted smoke run: a pusher sweeps the staff of each level into its triggers.
    bool sweepStaff = false;
    /// A bot plays the game through the input layer (see app/Autoplay.h).
    bool autoplay = false;
    /// With autoplay: stop after this many attempts (0: until --frames or the default limit).
    int attempts = 0;
    /// With autoplay: the displayed level to start on (1-based; 0 keeps the save's).
    int level = 0;
    /// With autoplay: buy upgrades before each attempt.
    bool autoplayBuys = false;
    /// With autoplay: write the summary here as JSON at exit.
    std::string report;
    /// Check every content file and exit (1 when a problem is found).
    bool checkContent = false;
};

struct ParseResult {
    Options options;
    std::string error;  ///< set when the command line is wrong; the program exits with code 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace lh::app
