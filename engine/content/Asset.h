#pragma once
// A named piece of content that is not in a scene: settings records and templates.
// Assets live in the resource store for the whole process.
#include <string>

#include "engine/scene/Object.h"

namespace lh {

class Asset : public Object {
public:
    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The content file the asset came from ("" for assets made in code).
    const std::string& SourceFile() const { return sourceFile_; }
    void SetSourceFile(std::string file) { sourceFile_ = std::move(file); }

private:
    std::string name_;
    std::string sourceFile_;
};

}  // namespace lh
