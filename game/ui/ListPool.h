#pragma once

#include <memory>
#include <vector>

#include "game/ui/ObjPool.h"

namespace glintmoor {

// Reusable lists, handed out empty. Main thread only, like every interface effect.
template <typename T>
class ListPool {
public:
    static std::unique_ptr<std::vector<T>> Get() { return pool().Get(); }
    static void Release(std::unique_ptr<std::vector<T>> list) { pool().Release(std::move(list)); }
    static ObjPool<std::vector<T>>& pool() {
        static ObjPool<std::vector<T>> instance(nullptr, [](std::vector<T>& l) { l.clear(); });
        return instance;
    }
};

}  // namespace glintmoor
