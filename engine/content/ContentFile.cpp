#include "engine/content/ContentFile.h"

#include <fstream>
#include <sstream>

namespace lh {

ContentFileResult ParseContent(std::string_view text, const std::string& origin) {
    ContentFileResult r;
    try {
        r.json = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        r.error = origin + ": not valid JSON (" + e.what() + ")";
    }
    return r;
}

ContentFileResult ReadContentFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {Json(), path + ": cannot be opened"};
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return {Json(), path + ": read error"};
    return ParseContent(ss.str(), path);
}

}  // namespace lh
