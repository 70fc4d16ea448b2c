#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunner.h"

namespace glintmoor {

// The build folder, beside the program.
inline const std::filesystem::path kBuildDir =
    std::filesystem::path(GLINTMOOR_BINARY).parent_path();

// The environment of a drawn run: offscreen video, silent audio, Mesa's shader cache in the
// build folder, a home and XDG folders of the run's own, and no network (a drawn run has nothing
// to download, and LeakSanitizer trips over the name-service modules that a host lookup loads and
// unloads in a process that also holds the GL driver).
class DrawnRun {
public:
    DrawnRun() {
        std::filesystem::create_directories(dir.path() + "/home");
        std::filesystem::create_directories(dir.path() + "/runtime");
        chmod((dir.path() + "/runtime").c_str(), 0700);
    }

    std::vector<std::string> env(const std::string& videoDriver = "offscreen") const {
        return {"SDL_VIDEODRIVER=" + videoDriver,
                "SDL_AUDIODRIVER=dummy",
                "MESA_SHADER_CACHE_DIR=" + (kBuildDir / "mesa-shader-cache").string(),
                "HOME=" + dir.path() + "/home",
                "XDG_CONFIG_HOME=" + dir.path() + "/home/.config",
                "XDG_CACHE_HOME=" + dir.path() + "/home/.cache",
                "XDG_DATA_HOME=" + dir.path() + "/home/.local/share",
                "XDG_RUNTIME_DIR=" + dir.path() + "/runtime",
                "GLINTMOOR_NET_OFFLINE=true"};
    }
    ProgramRun run(const std::vector<std::string>& args) const {
        return runProgram(args, Start{true, "", env(), ""});
    }
    std::string file(const std::string& name) const { return dir.path() + "/" + name; }

    TempDir dir;
};

}  // namespace glintmoor
