/*
 * Hands out objects as unique_ptr, so the caller owns an item until Release moves it onto the free
 * stack. Get takes the item returned last, or creates one when the stack is empty, and runs onGet
 * in both cases. onRelease runs before the item is stored, which is how ListPool's lists come back
 * empty.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace glintmoor {

// Keeps released objects for reuse, so per-frame work does not allocate afresh each time.
template <typename T>
class ObjPool {
public:
    explicit ObjPool(std::function<void(T&)> onGet = nullptr,
                     std::function<void(T&)> onRelease = nullptr)
        : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

    std::unique_ptr<T> Get() {
        std::unique_ptr<T> item;
        if (free_.empty()) {
            item = std::make_unique<T>();
            ++countAll_;
        } else {
            item = std::move(free_.back());
            free_.pop_back();
        }
        if (onGet_) {
            onGet_(*item);
        }
        return item;
    }

    void Release(std::unique_ptr<T> item) {
        if (item == nullptr) {
            return;
        }
        if (onRelease_) {
            onRelease_(*item);
        }
        free_.push_back(std::move(item));
    }

    // Counts the items Get has created, not those in use; an item that is destroyed instead of
    // released stays in the count.
    int countAll() const { return countAll_; }
    int countInactive() const { return static_cast<int>(free_.size()); }

private:
    std::function<void(T&)> onGet_;
    std::function<void(T&)> onRelease_;
    std::vector<std::unique_ptr<T>> free_;
    int countAll_ = 0;
};

}  // namespace glintmoor
