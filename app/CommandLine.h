#pragma once
// The command line of the longhand executable.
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
    std::string scene = "scenes/Boot.json";
    std::string inputScript;
    std::string recordInput;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

struct ParseResult {
    Options options;
    std::string error;  ///< set when the command line is wrong; the program exits with code 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace lh::app
