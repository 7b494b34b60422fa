// The client's start-up: from the start of the Tarsune process to the
// creation of its menu screen (the log line "Complete.", drawn in the frame
// that follows), with the whole data set, and the client's resident memory
// then; beside it, in the same run, reading every file of Data/ once. Each
// client runs in a home and a process table of its own and is ended once
// measured. Needs a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/Core/ProcessControl.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Kilobytes of resident memory of the process, 0 when unknown.
double residentKilobytes(pid_t id) {
    std::ifstream status("/proc/" + std::to_string(id) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6));
        }
    }
    return 0.0;
}

bool logShows(const fs::path& log, const std::string& text) {
    std::ifstream file(log);
    std::stringstream content;
    content << file.rdbuf();
    return content.str().find("] " + text + "\n") != std::string::npos;
}

void clientStartToMenu(benchmark::State& state) {
    const fs::path binaries = fs::canonical(TARSUNE_BINARIES_DIR);
    double memory = 0.0;
    int run = 0;
    for (auto _ : state) {
        const fs::path home = fs::temp_directory_path() / ("ClientStart-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(++run));
        fs::remove_all(home);
        fs::create_directories(home);
        const fs::path log = home / "data" / "Orvek Studios" / "Tarsune" / "Logs" / "Tarsune.log";
        const std::string suffix = "Bench" + std::to_string(::getpid()) + "-" + std::to_string(run);
        ::setenv(tarsune::core::ProcessControl::NAME_SUFFIX_VARIABLE.c_str(), suffix.c_str(), 1);
        std::string table = "/";
        table += tarsune::core::ProcessControl::getSharedMemoryName();
        const Clock::time_point start = Clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::chdir(binaries.c_str());
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            ::execl((binaries / "Tarsune").c_str(), "Tarsune", "--no-update", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        bool shown = false;
        while (Clock::now() - start < std::chrono::seconds(300)) {
            if (logShows(log, "Complete.")) {
                shown = true;
                break;
            }
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        memory = residentKilobytes(child);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (const std::string& name : {table, table + ".lock"}) {
            ::shm_unlink(name.c_str());
        }
        fs::remove_all(home);
        if (!shown) {
            state.SkipWithError("the client did not show its menu");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["residentMB"] = memory / 1024.0;
}

void readDataOnce(benchmark::State& state) {
    const fs::path data = fs::canonical(fs::path(TARSUNE_SOURCE_DIR) / "Data");
    std::vector<char> buffer(1 << 20);
    double bytes = 0.0;
    for (auto _ : state) {
        bytes = 0.0;
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
                bytes += static_cast<double>(file.gcount());
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["dataMB"] = bytes / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(readDataOnce)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(clientStartToMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
