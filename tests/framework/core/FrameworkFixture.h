#pragma once
// A fixture for framework start-up tests: an engine with the framework's loaders installed
// and a content folder that holds the log manager's settings, which every start-up needs.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/TypeRegistry.h"
#include "framework/core/AutoLoader.h"
#include "tests/support/EngineFixture.h"

namespace lh::test {

class FrameworkFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AutoLoader::Install(GetEngine());
        WriteResource("LogSettings",
                      R"({"asset": "TovrikLogTypeScriptable", "fields": {"logTypes": ["Events"]}})");
    }

    /// Writes content/resources/<name>.json.
    void WriteResource(const std::string& name, const std::string& json) {
        Temp().Write("content/resources/" + name + ".json", json);
    }
    /// Writes content/scenes/<name>.json holding `objects` (a JSON array) and returns its path
    /// relative to the content folder.
    std::string WriteScene(const std::string& name, const std::string& objects) {
        Temp().Write("content/scenes/" + name + ".json",
                     R"({"scene": ")" + name + R"(", "objects": )" + objects + "}");
        return "scenes/" + name + ".json";
    }
    /// Starts the engine (loaders, then `scene` if given) and fails the test on an error.
    void StartFramework(const std::string& scene = {}) {
        LoadResult r = GetEngine().Start(scene);
        ASSERT_TRUE(r.IsOk()) << r.Error();
    }
};

}  // namespace lh::test
