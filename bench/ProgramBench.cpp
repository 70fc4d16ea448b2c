#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

// The built program started from outside, as a player's device starts it: what a run costs from
// the spawn to its exit (the dynamic linker, the start-up, the frames), and its own --stats.
// GLINTMOOR_BENCH_PROGRAM names another build of the program to measure instead.

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

const fs::path kSolutions = fs::path(GLINTMOOR_SOURCE_CONTENT_DIR) / "LevelSolutions";

// A folder of its own for one run's saved game or caches, removed with it.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "glintmoor-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Run {
    bool ok = false;
    double seconds = 0.0;
    nlohmann::json stats;  // the last line, with --stats
};

// Runs the program with `args`, its saved game in `data` (a returning player's once a run has
// made it), its caches in `cache`, drawing offscreen when it draws, offline; its output is read
// from a file once it has exited.
Run spawn(const std::vector<std::string>& args, const std::string& cache, const std::string& data) {
    Folder scratch;
    const std::string out = scratch.path() + "/out";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("GLINTMOOR_") && !entry.starts_with("XDG_CACHE_HOME=") &&
            !entry.starts_with("MESA_SHADER_CACHE_DIR=")) {
            env.push_back(entry);
        }
    }
    env.push_back("GLINTMOOR_DATA_DIR=" + data);
    env.push_back("XDG_CACHE_HOME=" + cache);
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("GLINTMOOR_NET_OFFLINE=true");
    // Another build (the one before a change) can be measured the same way.
    const char* other = std::getenv("GLINTMOOR_BENCH_PROGRAM");
    std::vector<std::string> argv{other != nullptr && *other != '\0' ? other : GLINTMOOR_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPtrs;
    for (std::string& a : argv) {
        argvPtrs.push_back(a.data());
    }
    argvPtrs.push_back(nullptr);
    std::vector<char*> envPtrs;
    for (std::string& e : env) {
        envPtrs.push_back(e.data());
    }
    envPtrs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPtrs.data(), envPtrs.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(out);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        last = line;
    }
    run.stats = nlohmann::json::parse(last, nullptr, false);
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Frame 122 loads "Compose" and draws its first picture, after the splash and the one-second
// minimum wait of "Loading". Headless, the waits cost no wall time.
const std::vector<std::string> kToHomeScreen{"--seed", "1", "--frames", "122"};

// Spawn to the home screen, headless, for a returning player (a first run made the saved game):
// the dynamic linker, the game's set-up and three scenes.
void BM_SpawnToHomeScreenHeadless(benchmark::State& state) {
    Folder cache;
    Folder data;
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), kToHomeScreen.begin(), kToHomeScreen.end());
    spawn(args, cache.path(), data.path());
    for (auto _ : state) {
        Run run = spawn(args, cache.path(), data.path());
        if (!run.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_SpawnToHomeScreenHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// The program's own --help: the dynamic linker and little else.
void BM_SpawnHelp(benchmark::State& state) {
    Folder cache;
    Folder data;
    for (auto _ : state) {
        Run run = spawn({"--help"}, cache.path(), data.path());
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_SpawnHelp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Spawn to the home screen drawn offscreen, with Mesa's shader cache warm (state.range(0) = 1,
// three starts before) or empty (0, a new cache folder each start). The iteration time is what
// the player waits beyond the fixed waits: the whole run less the frames that only wait (the
// splash's second, "Loading"'s minimum second), which a device paces by its refresh anyway. The
// splash's first frame, the first picture on screen, is firstFrameMs.
void BM_SpawnToHomeScreenDrawn(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    Folder shared;
    Folder data;
    std::vector<std::string> args{"--screenshot", shared.path() + "/home.png"};
    args.insert(args.end(), kToHomeScreen.begin(), kToHomeScreen.end());
    args.push_back("--stats");
    if (warm) {
        for (int i = 0; i < 3; ++i) {
            spawn(args, shared.path(), data.path());
        }
    } else {
        spawn(args, shared.path(), data.path());
    }
    std::vector<double> firstFrames;
    std::vector<double> wholeRuns;
    for (auto _ : state) {
        Folder fresh;
        Run run = spawn(args, warm ? shared.path() : fresh.path(), data.path());
        if (!run.ok || !run.stats.is_object()) {
            state.SkipWithError("the program failed or drew nothing");
            return;
        }
        double waitingMs = run.stats["frameMs"]["total"].get<double>();
        for (const auto& load : run.stats["sceneLoadMs"]) {
            if (load["frame"].get<int>() > 0) {
                waitingMs -= load["ms"].get<double>();
            }
        }
        state.SetIterationTime(run.seconds - waitingMs / 1000.0);
        wholeRuns.push_back(run.seconds * 1000.0);
        firstFrames.push_back(run.stats["sceneLoadMs"][0]["ms"].get<double>());
    }
    state.counters["firstFrameMs"] = median(firstFrames);
    state.counters["wholeRunMs"] = median(wholeRuns);
    state.SetLabel(warm ? "warm shader cache" : "empty shader cache");
}
BENCHMARK(BM_SpawnToHomeScreenDrawn)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Every level's solution replayed headless (the naive attempts left out), each run with its
// --stats: the median and the worst of the runs' frame p99, the worst frame past a run's first
// (a next scene's load included, as a player waits through it) and past every scene's load
// frame, and the first level's load.
void BM_SolutionReplaysHeadless(benchmark::State& state) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(kSolutions)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" && !name.ends_with("_naive")) {
            scripts.push_back(entry.path());
        }
    }
    std::sort(scripts.begin(), scripts.end());
    std::vector<double> p99s;
    std::vector<double> afterFirst;
    std::vector<double> inPlay;
    std::vector<double> firstLoads;
    for (auto _ : state) {
        Folder cache;
        for (const fs::path& script : scripts) {
            Folder data;
            const std::string name = script.stem().string();
            const std::string scene = name.substr(0, name.rfind('_'));
            const std::string hand = name.substr(name.rfind('_') + 1);
            Run run = spawn({"--headless", "--scene", scene, "--hand", hand, "--seed", "1",
                             "--pref", "smallLevel_ICE=2", "--script", script.string(),
                             "--until-end", "--frames", "1800", "--stats"},
                            cache.path(), data.path());
            if (!run.ok || !run.stats.is_object()) {
                state.SkipWithError(("the replay of " + name + " failed").c_str());
                return;
            }
            const nlohmann::json& s = run.stats;
            p99s.push_back(s["frameMs"]["p99"].get<double>());
            afterFirst.push_back(s["worstAfterFirst"]["ms"].get<double>());
            inPlay.push_back(s["worstInPlay"]["ms"].get<double>());
            firstLoads.push_back(s["sceneLoadMs"][0]["ms"].get<double>());
        }
    }
    state.counters["replays"] = static_cast<double>(scripts.size());
    state.counters["p99MedianMs"] = median(p99s);
    state.counters["p99WorstMs"] = maximum(p99s);
    state.counters["worstAfterFirstMs"] = maximum(afterFirst);
    state.counters["worstInPlayMs"] = maximum(inPlay);
    state.counters["firstLoadMedianMs"] = median(firstLoads);
    state.counters["firstLoadWorstMs"] = maximum(firstLoads);
}
BENCHMARK(BM_SolutionReplaysHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace glintmoor
