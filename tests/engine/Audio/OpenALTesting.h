#pragma once

// What the audio tests share: OpenAL Soft's driver chosen through the
// environment, tests re-run in a process of their own (OpenAL Soft reads its
// driver list once per process), the wave-file output read back, and the
// engine log read back.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/Core/Logger.h"
#include "tests/support/TestFiles.h"

extern char** environ;

namespace audiotest {

// Sets an environment variable for its lifetime and restores the earlier
// value (or its absence) when it goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string& name, const std::string& value) : name(name) {
        const char* old = std::getenv(name.c_str());
        if (old != nullptr) {
            saved = old;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (saved) {
            ::setenv(name.c_str(), saved->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> saved;
};

// Marks the process that runs one test on its own.
inline constexpr const char* OWN_PROCESS = "ORVEK_AUDIO_TEST_OWN_PROCESS";

inline bool isOwnProcess() { return std::getenv(OWN_PROCESS) != nullptr; }

// Runs the current test again in a new process of this program and returns
// its exit status; a process still running after the limit is killed and
// counts as a failure (-1).
inline int rerunInOwnProcess(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        variables.emplace_back(*entry);
    }
    variables.push_back(std::string(OWN_PROCESS) + "=1");
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace audiotest

// Runs the rest of the test body in a process of its own: for tests whose
// OpenAL driver differs from the null driver of the others.
#define AUDIO_TEST_IN_OWN_PROCESS()                                                    \
    if (!::audiotest::isOwnProcess()) {                                                \
        EXPECT_EQ(::audiotest::rerunInOwnProcess(), 0) << "failed in its own process"; \
        return;                                                                        \
    }

namespace audiotest {

// OpenAL Soft's null driver: a device without output.
class NullDriver {
public:
    NullDriver() : drivers("ALSOFT_DRIVERS", "null") {}

private:
    ScopedEnvironment drivers;
};

// The engine log redirected into a file of its own while it lives.
class LogCapture {
public:
    LogCapture() : directory("AudioLog"), previous(orvek::core::logger.getLogFile()) {
        orvek::core::logger.setLogFile((directory.path() / "test.log").string(), std::ios_base::out);
    }
    ~LogCapture() {
        if (!previous.empty()) {
            orvek::core::logger.setLogFile(previous, std::ios_base::app);
        }
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return testsupport::readFile(directory.path() / "test.log"); }
    // How often the text occurs in the log.
    int count(const std::string& needle) const {
        const std::string all = text();
        int found = 0;
        for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) {
            ++found;
        }
        return found;
    }

private:
    testsupport::TemporaryDirectory directory;
    std::string previous;
};

// Calls the step every 5 ms until the condition holds or the limit passes;
// whether it held.
inline bool pollUntil(const std::function<bool()>& condition, const std::function<void()>& step,
                      std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The 16-bit samples of a PCM wave file, channels interleaved.
struct Wave {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;

    // Seconds between the first and the last sample louder than the
    // threshold; 0 for silence.
    double loudSpan(int threshold) const {
        long first = -1;
        long last = -1;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) > threshold) {
                if (first < 0) {
                    first = static_cast<long>(i);
                }
                last = static_cast<long>(i);
            }
        }
        if (first < 0 || channels == 0 || rate == 0) {
            return 0.0;
        }
        return static_cast<double>(last - first) / channels / rate;
    }

    // The longest run in seconds, between the first and the last loud
    // sample, in which no sample is louder than the threshold.
    double longestQuietRun(int threshold) const {
        long previous = -1;
        long longest = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) > threshold) {
                if (previous >= 0) {
                    longest = std::max(longest, static_cast<long>(i) - previous);
                }
                previous = static_cast<long>(i);
            }
        }
        return channels == 0 || rate == 0 ? 0.0 : static_cast<double>(longest) / channels / rate;
    }
};

// The whole stream of an Ogg Vorbis file, decoded as the library gives it.
inline std::optional<Wave> decodeOgg(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&file, -1);
    Wave wave;
    wave.channels = info->channels;
    wave.rate = static_cast<int>(info->rate);
    std::vector<char> chunk(4096);
    int section = 0;
    long count = 0;
    while ((count = ov_read(&file, chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &section)) > 0) {
        const std::size_t at = wave.samples.size();
        wave.samples.resize(at + static_cast<std::size_t>(count) / 2);
        std::memcpy(wave.samples.data() + at, chunk.data(), static_cast<std::size_t>(count));
    }
    ov_clear(&file);
    return wave;
}

// Reads a 16-bit PCM wave file; nothing when it is not one.
inline std::optional<Wave> readWave(const std::filesystem::path& path) {
    const std::string bytes = testsupport::readFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    Wave wave;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            wave.channels = static_cast<int>(u16(body + 2));
            wave.rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
        } else if (id == "data") {
            // A writer that was not closed leaves the size unset.
            size = std::min(size, bytes.size() - body);
            if (bits != 16) {
                return std::nullopt;
            }
            wave.samples.resize(size / 2);
            std::memcpy(wave.samples.data(), bytes.data() + body, wave.samples.size() * 2);
            return wave;
        }
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

// OpenAL Soft's wave-file driver writing 16-bit stereo at 22050 Hz into a
// file of a temporary folder, through a configuration file written there.
class WaveDriver {
public:
    WaveDriver()
        : directory("AudioWave"),
          output(directory.path() / "output.wav"),
          configuration(writeConfiguration(directory.path(), output)),
          conf("ALSOFT_CONF", configuration.string()),
          drivers("ALSOFT_DRIVERS", "wave") {}

    const std::filesystem::path& getOutput() const { return output; }

private:
    static std::filesystem::path writeConfiguration(const std::filesystem::path& folder,
                                                    const std::filesystem::path& output) {
        const std::filesystem::path path = folder / "alsoft.conf";
        std::ostringstream text;
        text << "[general]\ndrivers = wave\nfrequency = 22050\nchannels = stereo\nsample-type = int16\n"
             << "[wave]\nfile = " << output.string() << "\n";
        testsupport::writeFile(path, text.str());
        return path;
    }

    testsupport::TemporaryDirectory directory;
    std::filesystem::path output;
    std::filesystem::path configuration;
    ScopedEnvironment conf;
    ScopedEnvironment drivers;
};

// The repository's data folder.
inline std::filesystem::path dataFolder() { return std::filesystem::path(TARSUNE_SOURCE_DIR) / "Data"; }

// The data set's wind sound and theme music, read by their files.
inline const std::string WIND = (dataFolder() / "Audio" / "Sounds" / "Ambient" / "Wind.ogg").string();
inline const std::string THEME = (dataFolder() / "Audio" / "Music" / "Theme.ogg").string();

} // namespace audiotest
