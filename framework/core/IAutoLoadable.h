#pragma once
// IAutoLoadable: the mark of a start-up loader. A loader is a class of static state and one
// static operation, `[[nodiscard]] static LoadResult Load()`, that AutoLoader runs once before
// the first scene; it is never instantiated and nothing else calls its Load.
namespace lh {

class IAutoLoadable {
protected:
    IAutoLoadable() = default;
};

}  // namespace lh
