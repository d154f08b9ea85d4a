#pragma once
// A fixture that owns an engine with a fixed frame delta, so that tests step it frame by
// frame: StepFrames(3) runs exactly three frames of 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/loop/Engine.h"

namespace lh::test {

/// A fresh, empty folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    /// Writes `text` to `relative` (folders made as needed) and returns the full path.
    std::string Write(const std::string& relative, const std::string& text) const;

private:
    std::string path_;
};

/// An engine's configuration with its content in `temp`/content and its saves in `temp`/`name`,
/// so that engines of one test never share a save folder.
inline EngineConfig ConfigIn(const TempDir& temp, const std::string& name) {
    EngineConfig c;
    c.contentDir = temp.Path() + "/content";
    c.saveDir = temp.Path() + "/" + name;
    return c;
}

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Makes the engine; call again with another config to replace it.
    void MakeEngine(EngineConfig config = {});
    /// Destroys the engine (what ends a game); MakeEngine makes the next one.
    void DestroyEngine() { engine_.reset(); }
    void SetUp() override;
    void TearDown() override;
    void StepFrames(int n) { engine_->StepFrames(n, kFrame); }
    Engine& GetEngine() { return *engine_; }
    World& GetWorld() { return engine_->GetWorld(); }
    const TempDir& Temp() const { return temp_; }

private:
    TempDir temp_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lh::test
