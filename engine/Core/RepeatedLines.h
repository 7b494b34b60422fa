#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace orvek::core {

// Keeps a log readable under a flood: of the lines of one kind about one
// subject (a remote host, say) the first of each interval is written, and
// the others are only counted; once the interval is over, one line says how
// many were left out. Only so many subjects of a kind are told apart in an
// interval: the lines about any further ones are counted together, so that
// callers from ever new addresses fill the log no faster than a few hosts.
// Times are milliseconds of any steady clock. Not thread-safe: its owner
// keeps it under the lock that guards what it logs about.
class RepeatedLines {
public:
    static constexpr std::uint64_t INTERVAL_MILLISECONDS = 10000;
    static constexpr std::size_t SUBJECTS_PER_KIND_MAX = 16;

    using Write = std::function<void(const std::string&)>;

    explicit RepeatedLines(std::uint64_t interval = INTERVAL_MILLISECONDS,
                           std::size_t subjectsPerKind = SUBJECTS_PER_KIND_MAX);

    // A line of the kind about the subject at the time: written through
    // write when it is the first of its interval, else counted. The same
    // write serves the line that tells the count of its interval.
    void log(const std::string& kind, const std::string& subject, const std::string& line, std::uint64_t now,
             const Write& write);
    // Writes the counts of the intervals that are over by now and forgets
    // them. Cheap when called often: it looks at most once a second (or
    // once an interval, when that is shorter).
    void flush(std::uint64_t now);
    // Writes every count there is, whether its interval is over or not.
    void flushAll();

    // What the log holds back: the entries of kind and subject kept.
    std::size_t getEntries() const { return entries.size(); }

private:
    struct Entry {
        std::uint64_t start = 0;
        std::uint64_t count = 0;
        std::string line;
        Write write;
    };
    using Entries = std::map<std::pair<std::string, std::string>, Entry>;
    // The subject under which the lines of a kind beyond its subjects go.
    static const std::string OTHERS;

    bool isOver(const Entry& entry, std::uint64_t now) const;
    // Writes the entry's count, if any, and forgets it.
    void drop(Entries::iterator entry, std::uint64_t now);

    std::uint64_t interval;
    std::size_t subjectsPerKind;
    std::uint64_t lastFlush = 0;
    Entries entries;
    // Subjects told apart in their interval, by kind.
    std::map<std::string, std::size_t> subjects;
};

} // namespace orvek::core
