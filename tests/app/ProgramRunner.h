#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/data/ContentFixture.h"

extern char** environ;

namespace glintmoor {

// What a run of the built program left: its exit code, its output and its JSON lines.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<nlohmann::json> lines;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the program is started: by its full path from here, or by name through PATH from `cwd`.
// `extraEnv` ("NAME=value" entries) goes into its environment last, in place of any inherited
// entry of the same name.
struct Start {
    bool jsonLines = true;
    std::string cwd;
    std::vector<std::string> extraEnv;
    // A data folder prepared by the caller; empty for a fresh one of the run's own.
    std::string dataDir;
};

// Runs the built program with `args` and a data folder of its own, reading the shipped content
// unless the start points it elsewhere.
inline ProgramRun runProgram(const std::vector<std::string>& args, const Start& start = {}) {
    TempDir dir;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("GLINTMOOR_")) {
            env.push_back(entry);
        }
    }
    env.push_back("GLINTMOOR_DATA_DIR=" +
                  (start.dataDir.empty() ? dir.path() + "/data" : start.dataDir));
    for (const std::string& extra : start.extraEnv) {
        // The first of two entries of one name wins a getenv, so drop the inherited one.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&name](const std::string& e) { return e.starts_with(name); });
        env.push_back(extra);
    }
    const std::string binary = GLINTMOOR_BINARY;
    const std::string binaryDir = std::filesystem::path(binary).parent_path().string();
    if (!start.cwd.empty()) {
        std::erase_if(env, [](const std::string& e) { return e.starts_with("PATH="); });
        env.push_back("PATH=" + binaryDir + ":/usr/bin:/bin");
    }
    std::vector<std::string> argv{
        start.cwd.empty() ? binary : std::filesystem::path(binary).filename().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPtrs;
    for (auto& a : argv) {
        argvPtrs.push_back(a.data());
    }
    argvPtrs.push_back(nullptr);
    std::vector<char*> envPtrs;
    for (auto& e : env) {
        envPtrs.push_back(e.data());
    }
    envPtrs.push_back(nullptr);
    const std::string outPath = dir.path() + "/stdout";
    const std::string errPath = dir.path() + "/stderr";

    ProgramRun run;
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        if (!start.cwd.empty() && chdir(start.cwd.c_str()) != 0) {
            _exit(127);
        }
        execve(start.cwd.empty() ? binary.c_str() : (binaryDir + "/" + argv[0]).c_str(),
               argvPtrs.data(), envPtrs.data());
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        ADD_FAILURE() << "the program did not exit normally";
        return run;
    }
    run.exitCode = WEXITSTATUS(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    std::istringstream lines(start.jsonLines ? run.out : std::string());
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        EXPECT_TRUE(j.is_object() && j.contains("frame") && j.contains("event")) << line;
        run.lines.push_back(std::move(j));
    }
    return run;
}

inline std::vector<nlohmann::json> eventsOf(const ProgramRun& run, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const auto& line : run.lines) {
        if (line.value("event", "") == event) {
            found.push_back(line);
        }
    }
    return found;
}

}  // namespace glintmoor
