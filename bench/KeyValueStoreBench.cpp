/*
 * Times integer and string writes and integer reads on a KeyValueStore kept in a fresh temporary
 * folder. Each case builds its own TempStore, checks ok() before using the store and does its
 * filling ahead of the timed loop, so set-up is not measured.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace glintmoor {
namespace {

// A store in a temporary folder of its own, removed when the case ends.
class TempStore {
public:
    TempStore() {
        dir_ = (std::filesystem::temp_directory_path() / "glintmoor-kv-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so dir_ must hold the template itself; an empty
        // dir_ then marks failure for ok().
        if (mkdtemp(dir_.data()) == nullptr) {
            dir_.clear();
        }
        store_ = std::make_unique<KeyValueStore>(dir_ + "/prefs.db");
    }
    ~TempStore() {
        // The store is destroyed before its folder is deleted, and the error code keeps remove_all
        // from throwing out of the destructor.
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    KeyValueStore& store() { return *store_; }
    bool ok() const { return !dir_.empty() && store_->isPersistent(); }

private:
    std::string dir_;
    std::unique_ptr<KeyValueStore> store_;
};

void BM_KeyValueStoreSetInt(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary store");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        // Counting up means no iteration writes the value already stored.
        temp.store().setInt("coins", ++value);
    }
}
BENCHMARK(BM_KeyValueStoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreSetString(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary store");
        return;
    }
    std::string value = "level-42:stars=3;time=31.25;hand=draw";
    for (auto _ : state) {
        // The ending alternates between "draw" and "drax", so each write differs from the last at
        // the same length.
        value.back() = value.back() == 'w' ? 'x' : 'w';
        temp.store().setString("progress", value);
    }
}
BENCHMARK(BM_KeyValueStoreSetString)->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreGetIntExisting(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary store");
        return;
    }
    for (int i = 0; i < 200; ++i) {
        temp.store().setInt("level" + std::to_string(i), i);
    }
    const std::string key = "level117";
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.store().getInt(key));
    }
}
BENCHMARK(BM_KeyValueStoreGetIntExisting);

void BM_KeyValueStoreGetIntMissing(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary store");
        return;
    }
    for (int i = 0; i < 200; ++i) {
        temp.store().setInt("level" + std::to_string(i), i);
    }
    // The filling writes only level0 to level199, so each read of this key is a miss.
    const std::string key = "level-none";
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.store().getInt(key, -1));
    }
}
BENCHMARK(BM_KeyValueStoreGetIntMissing);

}  // namespace
}  // namespace glintmoor
