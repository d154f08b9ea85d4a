#pragma once
// OnceCachedValue<T>: a value computed on its first read and kept for the object's life.
// Subclasses supply CalculateValue().
namespace lh {

template <class T>
class OnceCachedValue {
public:
    virtual ~OnceCachedValue() = default;

    /// The value; CalculateValue() runs on the first call only (again on the next call if it
    /// threw, so a failed computation is never taken for the value).
    const T& GetValue() {
        if (!isCached_) {
            cachedValue_ = CalculateValue();
            isCached_ = true;
        }
        return cachedValue_;
    }
    bool IsCached() const { return isCached_; }

protected:
    virtual T CalculateValue() = 0;

private:
    bool isCached_ = false;
    T cachedValue_{};
};

}  // namespace lh
