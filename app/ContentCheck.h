#pragma once
// The content checker behind `longhand --check-content`: loads every scene, template, level and
// settings asset of a content folder as the game would, instantiates each level once (headless),
// and collects every problem found, each naming its file and JSON path, instead of stopping at
// the first as the start-up does.
#include <string>
#include <vector>

namespace lh::app {

struct ContentCheckReport {
    std::vector<std::string> problems;
    int files = 0;   ///< content files read
    int levels = 0;  ///< level templates instantiated
    int scenes = 0;  ///< scenes loaded
    bool ok() const { return problems.empty(); }
};

/// Checks the content folder `contentDir` (empty: the checkout's). Saves made while scenes run
/// go to `scratchSaveDir`, never to the player's save folder.
ContentCheckReport CheckContent(const std::string& contentDir, const std::string& scratchSaveDir);

}  // namespace lh::app
