/*
 * Times single writes, a frame's worth of writes and reads against a KeyValueStore in a temporary
 * folder. Each case builds its own TempStore, so no case sees another's keys, and skips itself
 * when ok() is false. Filling the store happens before the timed loop, which leaves the store
 * calls as nearly all that is measured.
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
        // mkdtemp writes the folder's real name over the six X's in place, so dir_ itself must
        // hold the pattern.
        dir_ = (std::filesystem::temp_directory_path() / "glintmoor-kv-bench-XXXXXX").string();
        if (mkdtemp(dir_.data()) == nullptr) {
            dir_.clear();
        }
        store_ = std::make_unique<KeyValueStore>(dir_ + "/prefs.db");
    }
    ~TempStore() {
        // The store goes first, so that it is closed before its folder is deleted under it.
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    KeyValueStore& store() { return *store_; }
    // Both halves count: the constructor makes a store even when mkdtemp failed, and a folder
    // alone does not make the store persistent.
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
        // The value grows with each pass, so no write repeats what the key already holds.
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
        // The last letter flips between w and x ("draw", "drax", "draw"), which changes the value
        // each pass and keeps its length.
        value.back() = value.back() == 'w' ? 'x' : 'w';
        temp.store().setString("progress", value);
    }
}
BENCHMARK(BM_KeyValueStoreSetString)->Unit(benchmark::kMicrosecond);

// The win dialog of a bonus level writes five keys in one frame. Grouped (as the engine's frame
// does) they are one commit and one sync; ungrouped, as before frames grouped them, five.
void BM_KeyValueStoreFrameOfFiveWrites(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary store");
        return;
    }
    // The argument picks the case: 0 commits each write, 1 wraps the five in a group.
    const bool grouped = state.range(0) != 0;
    int value = 0;
    for (auto _ : state) {
        ++value;
        if (grouped) {
            temp.store().beginGroup();
        }
        temp.store().setInt("coin", value);
        temp.store().setInt("current_level", value);
        temp.store().setInt("totalLevelPassed", value);
        temp.store().setInt("BonusLevel_ICE", value);
        temp.store().setFloat("progressManValue", static_cast<float>(value) / 10.0f);
        if (grouped) {
            // The group closes inside the timed loop, so its commit is part of the iteration's
            // cost.
            temp.store().endGroup();
        }
    }
    state.SetLabel(grouped ? "one transaction" : "a commit each");
}
BENCHMARK(BM_KeyValueStoreFrameOfFiveWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_KeyValueStoreGetIntExisting(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary store");
        return;
    }
    // Fills level0 to level199 untimed, so that the lookup of level117 finds its key among 200.
    for (int i = 0; i < 200; ++i) {
        temp.store().setInt("level" + std::to_string(i), i);
    }
    const std::string key = "level117";
    for (auto _ : state) {
        // Without DoNotOptimize the compiler could drop a read whose result goes unused.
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
    // The stored keys have digits straight after "level", so this one matches none of them.
    const std::string key = "level-none";
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.store().getInt(key, -1));
    }
}
BENCHMARK(BM_KeyValueStoreGetIntMissing);

}  // namespace
}  // namespace glintmoor
