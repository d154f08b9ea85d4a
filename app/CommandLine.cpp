/*
 * Turns the program's arguments into an options structure and holds the help text that describes
 * them. The parser walks the arguments once from left to right, setting a flag or taking the
 * following argument as a value, and converts numbers with a strict helper that accepts only fully
 * numeric text. The first bad argument ends the walk with a message in the result. Rules about
 * which options may be combined are checked after the walk, so the order on the command line does
 * not matter to them. Nothing is printed or started here; the caller gets both the options and the
 * error text.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace lh::app {

namespace {

// Succeeds only when the whole text is one number that fits T. Empty text, leading spaces, a
// leading plus sign and overflow all fail, and a minus sign is accepted only for a signed T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: for "12abc" the conversion reports no error and stops at the "a",
    // with out already set to 12. A false return therefore does not mean that out is unchanged.
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The adjacent literals join into one string. The parser does not read this text, so an option or
// default changed elsewhere has to be changed here by hand.
std::string UsageText() {
    return "usage: longhand [options]\n"
           "  --help             show this text\n"
           "  --headless         run without a window, with a fixed frame step\n"
           "  --frames N         stop after N frames\n"
           "  --window WxH       window size in window units (default 540x960)\n"
           "  --screenshot F     write the frame after --frames N (default 1) to the PNG file F and exit;\n"
           "                     without a display it draws offscreen (SDL_VIDEODRIVER=offscreen)\n"
           "  --sandbox          the rope sandbox: hold the mouse button (or the arrow keys) to push the\n"
           "                     tip, space lifts it; F3 shows the debug lines\n"
           "  --ui-test          a canvas with a panel, a button and a progress bar\n"
           "  --unpaced          draw as fast as possible (no vsync, no frame-rate target)\n"
           "  --seed S           seed of the random generator (default 1)\n"
           "  --save-dir DIR     where saves live (default: the per-user data folder)\n"
           "  --content DIR      content folder (default: the checkout's content/)\n"
           "  --scene FILE       scene to load, relative to the content folder (default scenes/Game.json)\n"
           "  --screen WxH       headless screen size in pixels (default 1080x1920; also --headless "
           "--screenshot)\n"
           "  --input-script F   replay input from a JSON Lines file\n"
           "  --record-input F   record this session's input as JSON Lines\n"
           "  --sweep-staff      smoke run of the game scene: a pusher sweeps each level's staff into its\n"
           "                     triggers and the next level follows (it plays on the save: see --save-dir)\n"
           "  --autoplay         a bot plays the game as a person would, through the on-screen controls\n"
           "  --attempts N       with --autoplay: stop after N attempts\n"
           "  --level N          with --autoplay: start on displayed level N (stored before the first reset)\n"
           "  --autoplay-buys    with --autoplay: buy what upgrades the coins allow before each attempt\n"
           "  --report FILE      with --autoplay: write a JSON summary of the attempts at exit\n"
           "  --check-content    load every scene, template, level and settings asset, report each problem\n"
           "                     with its file and JSON path, and exit (1 when there is any)\n";
}

// Expects args to begin with the first option; a program name at index 0 would be refused as
// unknown. When an option is repeated, the last value wins. On an error the options read so far
// stay in the result, so check the error before using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--frames --headless" fails as a bad
        // number and does not count as a missing value. Returns null, with the error set, only at
        // the end of the list.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            // Moving i here keeps the loop from reading the value as an option. The reference a
            // still names the option itself, which later messages rely on.
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument following --help still gives an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("a frame count");
            if (!v) return r;
            if (!ParseNumber(*v, o.frames) || o.frames < 0) {
                r.error = "--frames needs a whole number of frames, not \"" + *v + "\"";
                return r;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return r;
            if (!ParseNumber(*v, o.seed)) {
                r.error = "--seed needs a non-negative whole number, not \"" + *v + "\"";
                return r;
            }
        } else if (a == "--save-dir") {
            const std::string* v = value("a folder");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--save-dir needs a folder name";
                return r;
            }
            o.saveDir = *v;
        } else if (a == "--content") {
            const std::string* v = value("a folder");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--content needs a folder name";
                return r;
            }
            o.contentDir = *v;
        } else if (a == "--scene") {
            const std::string* v = value("a scene file");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--scene needs a file name";
                return r;
            }
            o.scene = *v;
        } else if (a == "--screen" || a == "--window") {
            const bool window = a == "--window";
            const std::string* v = value(window ? "a size such as 540x960" : "a size such as 1080x1920");
            if (!v) return r;
            // References let one branch serve both options. They also mean the numbers land in the
            // options before the range check: "800x" leaves the width at 800 and then fails.
            int& w = window ? o.windowWidth : o.screenWidth;
            int& h = window ? o.windowHeight : o.screenHeight;
            const int least = window ? 16 : 1;
            // Splits at the first x: "540x960" gives "540" and "960". In "1x2x3" the second part
            // is "2x3", which the number helper refuses.
            size_t x = v->find('x');
            // The test for a missing x has to come first, because the substr calls after it depend
            // on a real position.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) ||
                !ParseNumber(v->substr(x + 1), h) || w < least || h < least || w > 16384 || h > 16384) {
                r.error = a + " needs WIDTHxHEIGHT in " + (window ? "window units" : "pixels") + " (" +
                          std::to_string(least) + " to 16384 each), not \"" + *v + "\"";
                return r;
            }
        } else if (a == "--screenshot") {
            const std::string* v = value("a PNG file");
            if (!v) return r;
            if (v->empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
            o.screenshot = *v;
        } else if (a == "--sandbox") {
            o.sandbox = true;
        } else if (a == "--ui-test") {
            o.uiTest = true;
        } else if (a == "--sweep-staff") {
            o.sweepStaff = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-buys") {
            o.autoplayBuys = true;
        } else if (a == "--attempts" || a == "--level") {
            const std::string* v = value("a whole number");
            if (!v) return r;
            int& out = a == "--attempts" ? o.attempts : o.level;
            // Since 0 is refused, the check after the loop can take any value above zero as given.
            if (!ParseNumber(*v, out) || out < 1) {
                r.error = a + " needs a whole number of at least 1, not \"" + *v + "\"";
                return r;
            }
        } else if (a == "--report") {
            const std::string* v = value("a file name");
            if (!v) return r;
            o.report = *v;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--unpaced") {
            o.unpaced = true;
        } else if (a == "--input-script") {
            const std::string* v = value("a file");
            if (!v) return r;
            o.inputScript = *v;
        } else if (a == "--record-input") {
            const std::string* v = value("a file");
            if (!v) return r;
            o.recordInput = *v;
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
            return r;
        }
    }
    // Each of these checks overwrites the message before it, so with several conflicts the last
    // one that applies is reported. For example, --sandbox --ui-test --sweep-staff ends with the
    // --sweep-staff message.
    if (o.sandbox && o.uiTest) r.error = "--sandbox and --ui-test are different scenes; pick one";
    if (o.sweepStaff && (o.sandbox || o.uiTest)) r.error = "--sweep-staff plays the game scene; drop --sandbox and --ui-test";
    if (o.autoplay && (o.sandbox || o.uiTest || o.sweepStaff))
        r.error = "--autoplay plays the game scene; drop --sandbox, --ui-test and --sweep-staff";
    // Without the bot these options would have no effect, so they are refused and not silently
    // ignored.
    if (!o.autoplay && (o.attempts > 0 || o.level > 0 || o.autoplayBuys || !o.report.empty()))
        r.error = "--attempts, --level, --autoplay-buys and --report go with --autoplay";
    return r;
}

}  // namespace lh::app
