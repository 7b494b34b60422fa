#include "engine/Core/RepeatedLines.h"

#include <algorithm>

namespace orvek::core {

const std::string RepeatedLines::OTHERS = "\x01others";

RepeatedLines::RepeatedLines(std::uint64_t interval, std::size_t subjectsPerKind)
    : interval(std::max<std::uint64_t>(interval, 1)), subjectsPerKind(subjectsPerKind) {}

bool RepeatedLines::isOver(const Entry& entry, std::uint64_t now) const {
    return now < entry.start || now - entry.start >= interval;
}

void RepeatedLines::drop(Entries::iterator entry, std::uint64_t now) {
    const auto& [kind, subject] = entry->first;
    if (entry->second.count > 0 && entry->second.write) {
        const std::uint64_t elapsed = now > entry->second.start ? now - entry->second.start : 0;
        const std::uint64_t seconds = std::max<std::uint64_t>((elapsed + 999) / 1000, 1);
        const std::string about = subject == OTHERS ? " of further ones" : subject.empty() ? "" : " about " + subject;
        entry->second.write(std::to_string(entry->second.count) + " more lines like \"" + entry->second.line + "\"" +
                            about + " in " + std::to_string(seconds) + " s were left out of the log.");
    }
    if (subject != OTHERS) {
        const auto told = subjects.find(kind);
        if (told != subjects.end() && --told->second == 0) {
            subjects.erase(told);
        }
    }
    entries.erase(entry);
}

void RepeatedLines::log(const std::string& kind, const std::string& subject, const std::string& line,
                        std::uint64_t now, const Write& write) {
    flush(now);
    auto found = entries.find({kind, subject});
    if (found != entries.end() && isOver(found->second, now)) {
        drop(found, now);
        found = entries.end();
    }
    if (found == entries.end()) {
        const auto told = subjects.find(kind);
        std::string key = subject;
        if (told != subjects.end() && told->second >= subjectsPerKind) {
            key = OTHERS;
            found = entries.find({kind, OTHERS});
            if (found != entries.end() && isOver(found->second, now)) {
                drop(found, now);
                found = entries.end();
            }
        }
        if (found == entries.end()) {
            if (key != OTHERS) {
                ++subjects[kind];
            }
            entries.emplace(std::make_pair(kind, key), Entry{now, 0, line, write});
            write(line);
            return;
        }
    }
    ++found->second.count;
}

void RepeatedLines::flush(std::uint64_t now) {
    if (now >= lastFlush && now - lastFlush < std::min<std::uint64_t>(interval, 1000)) {
        return;
    }
    lastFlush = now;
    for (auto it = entries.begin(); it != entries.end();) {
        const auto next = std::next(it);
        if (isOver(it->second, now)) {
            drop(it, now);
        }
        it = next;
    }
}

void RepeatedLines::flushAll() {
    while (!entries.empty()) {
        const auto first = entries.begin();
        drop(first, first->second.start + interval);
    }
}

} // namespace orvek::core
