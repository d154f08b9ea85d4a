/*
 * Gives each test its own temp folder and an engine that keeps its content and saves there unless
 * the configuration names other folders.
 */
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <random>

namespace lh::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("longhand-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        // False when the folder already exists, so the loop draws a new name instead of sharing
        // one.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate.string();
            break;
        }
    }
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
    return p.string();
}

void EngineFixture::MakeEngine(EngineConfig config) {
    // The old engine is gone before the next is built, so two never overlap.
    engine_.reset();
    if (config.contentDir.empty()) config.contentDir = temp_.Path() + "/content";
    if (config.saveDir.empty()) config.saveDir = temp_.Path() + "/save";
    engine_ = std::make_unique<Engine>(std::move(config));
}

void EngineFixture::SetUp() { MakeEngine(); }
void EngineFixture::TearDown() { engine_.reset(); }

}  // namespace lh::test
