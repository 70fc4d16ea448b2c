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
namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<nlohmann::json> lines;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the program is started: by its full path from here, or by name through PATH from `cwd`.
struct Start {
    bool jsonLines = true;
    std::string cwd;
};

// Runs the built program with `args` and a data folder of its own, reading the shipped content.
ProgramRun runProgram(const std::vector<std::string>& args, const Start& start = {}) {
    TempDir dir;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("GLINTMOOR_")) {
            env.push_back(entry);
        }
    }
    env.push_back("GLINTMOOR_DATA_DIR=" + dir.path() + "/data");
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

std::vector<nlohmann::json> eventsOf(const ProgramRun& run, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const auto& line : run.lines) {
        if (line.value("event", "") == event) {
            found.push_back(line);
        }
    }
    return found;
}

TEST(HeadlessDriverTest, RunsTheSandboxToTheLastFrame) {
    ProgramRun run = runProgram({"--headless", "--scene", "Sandbox", "--frames", "600"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    auto loaded = eventsOf(run, "sceneLoaded");
    ASSERT_EQ(loaded.size(), 1u) << run.out;
    EXPECT_EQ(loaded[0]["scene"], "Sandbox");
    EXPECT_EQ(loaded[0]["frame"], 0);
    for (const auto& log : eventsOf(run, "log")) {
        EXPECT_NE(log["level"], "error") << log.dump();
    }
    ASSERT_FALSE(run.lines.empty());
    const nlohmann::json& end = run.lines.back();
    EXPECT_EQ(end["event"], "end");
    EXPECT_EQ(end["frame"], 600);
    EXPECT_EQ(end["scene"], "Sandbox");
    EXPECT_GT(end["objects"].get<int>(), 0);

    ProgramRun zero = runProgram({"--headless", "--scene", "Sandbox", "--frames", "0"});
    ASSERT_EQ(zero.exitCode, 0) << zero.out;
    ASSERT_FALSE(zero.lines.empty());
    EXPECT_EQ(zero.lines.back()["event"], "end");
    EXPECT_EQ(zero.lines.back()["frame"], 0);
}

TEST(HeadlessDriverTest, AProgramStartedByNameReadsItsOwnContentNotTheCurrentFolders) {
    TempDir cwd;
    cwd.write("content/project.json", R"({"layers": {}, "tags": []})");
    cwd.write("content/settings.json", "{}");
    cwd.write("content/scenes/Sandbox.json", R"({"objects": [{"name": "Stranger"}]})");
    ProgramRun here = runProgram({"--headless", "--scene", "Sandbox", "--frames", "1"});
    ProgramRun elsewhere =
        runProgram({"--headless", "--scene", "Sandbox", "--frames", "1"}, Start{true, cwd.path()});
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.out << elsewhere.err;
    ASSERT_FALSE(elsewhere.lines.empty());
    EXPECT_EQ(elsewhere.lines.back(), here.lines.back());
}

TEST(HeadlessDriverTest, TheSameCommandPrintsTheSameLines) {
    const std::vector<std::string> args{"--headless", "--scene", "Sandbox", "--frames",
                                        "600",        "--seed",  "7"};
    ProgramRun first = runProgram(args);
    ProgramRun second = runProgram(args);
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.exitCode, second.exitCode);
}

TEST(HeadlessDriverTest, AMissingSceneExitsWithAnErrorNamingIt) {
    ProgramRun run = runProgram({"--headless", "--scene", "NoSuchScene", "--frames", "10"});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    bool named = false;
    for (const auto& log : eventsOf(run, "log")) {
        named = named || (log["level"] == "error" && log["message"].get<std::string>().find(
                                                         "NoSuchScene") != std::string::npos);
    }
    EXPECT_TRUE(named) << run.out;
    EXPECT_TRUE(eventsOf(run, "sceneLoaded").empty());
}

TEST(HeadlessDriverTest, BadOptionsExitWithAMessageOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "x"}, "\"x\""},
        {{"--headless", "--frames", "-5"}, "\"-5\""},
        {{"--headless", "--frames", "12x"}, "\"12x\""},
        {{"--headless", "--frames"}, "--frames needs"},
        {{"--headless", "--scene"}, "--scene needs"},
        {{"--headless", "--seed", "-1"}, "\"-1\""},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "Sandbox"}, "\"Sandbox\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        ProgramRun run = runProgram(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
}

TEST(HeadlessDriverTest, HelpPrintsTheUsage) {
    ProgramRun run = runProgram({"--help"}, Start{false, ""});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace glintmoor
