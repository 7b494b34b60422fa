#pragma once

// The hostile peers that the servers' tests and the join benchmark replay
// against a server on 127.0.0.1, each on a thread of its own and bounded in
// frames and in time: what was seen to make a server use freed memory, exit,
// freeze every other peer or grow without bound.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/Packet.h"
#include "engine/Network/ReservedCommand.h"
#include "tests/game/Server/RawFrameClient.h"

namespace tarsune::testing {

// The server under attack: its port, what a peer says first to be taken
// (VERSION, and PLAYER_NAME on the game server), and a command it answers
// or acts on (a chat line, a list query).
struct AttackTarget {
    unsigned short port = 0;
    std::string greeting;
    unsigned short request = 0;
    std::string requestPayload;

    std::string requestFrame() const { return RawFrameClient::frame(request, requestPayload); }
};

// What an attack reports while it runs.
struct AttackState {
    using Clock = std::chrono::steady_clock;
    // The longest any one attack runs.
    static constexpr std::chrono::seconds LIMIT{20};

    std::atomic<bool> stopped{false};
    // Set once the attack's first bytes are on their way (or it gave up).
    std::atomic<bool> underWay{false};
    // Attacking connections the server closed.
    std::atomic<int> closedByServer{0};

    bool running(Clock::time_point started) const { return !stopped.load() && Clock::now() - started < LIMIT; }

    // Waits up to the limit for the server to close the attacker, or until
    // the attack is stopped.
    void awaitClose(RawFrameClient& attacker, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!stopped.load() && Clock::now() < end) {
            if (attacker.waitClosed(std::chrono::milliseconds(50))) {
                closedByServer.fetch_add(1);
                return;
            }
        }
    }

    // The same for an attacker that never reads: a write fails once the
    // server has closed the connection.
    void awaitCloseWithoutReading(RawFrameClient& attacker, std::chrono::milliseconds limit) {
        const std::string ping = RawFrameClient::frame(orvek::network::ReservedCommand::PING);
        const auto end = Clock::now() + limit;
        while (!stopped.load() && Clock::now() < end) {
            if (!attacker.write(ping)) {
                closedByServer.fetch_add(1);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
};

using AttackBody = std::function<void(const AttackTarget&, AttackState&)>;

// Runs an attack on a thread of its own until it ends by itself or is stopped.
class Attack {
public:
    Attack(AttackBody body, AttackTarget target)
        : worker([this, body, target] {
              body(target, state);
              state.underWay.store(true);
          }) {}
    ~Attack() { stop(); }
    Attack(const Attack&) = delete;
    Attack& operator=(const Attack&) = delete;

    void stop() {
        state.stopped.store(true);
        if (worker.joinable()) {
            worker.join();
        }
    }

    AttackState state;

private:
    std::thread worker;
};

namespace attacks {

// The attack by callers that never say who they are.
inline AttackBody unannounced(AttackBody body) {
    return [body](const AttackTarget& target, AttackState& state) {
        AttackTarget bare = target;
        bare.greeting.clear();
        body(bare, state);
    };
}

// Floods requests until the server closes it for flooding while 4 MB frames
// are still arriving; three times over.
inline void floodThenHugeFrames(const AttackTarget& target, AttackState& state) {
    const std::string flood = RawFrameClient::repeat(target.requestFrame(), 600);
    const std::string huge = RawFrameClient::frame(target.request, std::string(4 << 20, 'h'));
    for (int round = 0; round < 3 && !state.stopped.load(); ++round) {
        RawFrameClient attacker;
        if (!attacker.connect(target.port)) {
            continue;
        }
        attacker.write(target.greeting);
        state.underWay.store(true);
        attacker.write(flood);
        for (int i = 0; i < 6 && attacker.write(huge); ++i) {
        }
        state.awaitClose(attacker, std::chrono::seconds(10));
    }
}

// Callers that reset their connections as soon as they stand.
inline void resetCallers(const AttackTarget& target, AttackState& state) {
    const auto started = AttackState::Clock::now();
    for (int i = 0; i < 300 && state.running(started); ++i) {
        RawFrameClient caller;
        if (caller.connect(target.port)) {
            caller.reset();
            state.underWay.store(true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A batch of `pings` pings, then a second batch that begins while the first
// is handed out: each round gives the first batch a little longer. The last
// second batch is kept open as long as the server lets it.
inline AttackBody secondBatchAfter(int pings) {
    return [pings](const AttackTarget& target, AttackState& state) {
        using orvek::network::ReservedCommand;
        const std::string ping = RawFrameClient::frame(ReservedCommand::PING);
        const std::string first = RawFrameClient::frame(ReservedCommand::BEGIN_BATCH) +
                                  RawFrameClient::repeat(ping, pings) +
                                  RawFrameClient::frame(ReservedCommand::END_BATCH);
        const auto started = AttackState::Clock::now();
        std::vector<std::unique_ptr<RawFrameClient>> attackers;
        for (int round = 0; round < 8 && state.running(started); ++round) {
            attackers.push_back(std::make_unique<RawFrameClient>());
            RawFrameClient& attacker = *attackers.back();
            if (!attacker.connect(target.port)) {
                continue;
            }
            attacker.write(target.greeting + first);
            std::this_thread::sleep_for(std::chrono::milliseconds(round * 15));
            attacker.write(RawFrameClient::frame(ReservedCommand::BEGIN_BATCH) + ping);
            state.underWay.store(true);
        }
        if (attackers.empty()) {
            return;
        }
        RawFrameClient& last = *attackers.back();
        while (state.running(started)) {
            if (!last.write(ping) || last.waitClosed(std::chrono::milliseconds(200))) {
                state.closedByServer.fetch_add(1);
                return;
            }
        }
    };
}

// The same with a first batch of 5000 pings.
inline void secondBatch(const AttackTarget& target, AttackState& state) { secondBatchAfter(5000)(target, state); }

// About 400 frames of length 1 (command 0) a second for at most 10 s.
inline void commandZeroFlood(const AttackTarget& target, AttackState& state) {
    RawFrameClient attacker;
    if (!attacker.connect(target.port)) {
        return;
    }
    const std::string empty = RawFrameClient::repeat(std::string("\x01\x00\x00\x00", 4) + "x", 4);
    for (int i = 0; i < 1000 && !state.stopped.load(); ++i) {
        if (!attacker.write(empty)) {
            state.closedByServer.fetch_add(1);
            return;
        }
        state.underWay.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A batch that is never ended, fed with requests the server must hold.
inline void batchThatNeverEnds(const AttackTarget& target, AttackState& state) {
    RawFrameClient attacker;
    if (!attacker.connect(target.port)) {
        return;
    }
    attacker.write(target.greeting + RawFrameClient::frame(orvek::network::ReservedCommand::BEGIN_BATCH));
    state.underWay.store(true);
    const std::string held = RawFrameClient::repeat(target.requestFrame(), 1000);
    for (int i = 0; i < 30 && !state.stopped.load() && attacker.write(held); ++i) {
    }
    state.awaitClose(attacker, std::chrono::seconds(10));
}

// A peer that never reads lets the answers to its pings pile up, then floods.
inline void stopsReadingAndFloods(const AttackTarget& target, AttackState& state) {
    RawFrameClient attacker;
    if (!attacker.connect(target.port, 1024)) {
        return;
    }
    attacker.write(target.greeting);
    state.underWay.store(true);
    const std::string pings = RawFrameClient::repeat(RawFrameClient::frame(orvek::network::ReservedCommand::PING), 5000);
    for (int i = 0; i < 20 && !state.stopped.load() && attacker.write(pings); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    attacker.write(RawFrameClient::repeat(target.requestFrame(), 3000));
    // A loaded server may reach the flood seconds after it was written.
    state.awaitCloseWithoutReading(attacker, AttackState::LIMIT);
}

// Asks the relay for the endpoints of every connection it might have.
inline void punchesAnyPeer(const AttackTarget& target, AttackState& state) {
    RawFrameClient attacker;
    if (!attacker.connect(target.port)) {
        return;
    }
    orvek::core::Packet endpoint;
    endpoint << std::string("10.0.0.2") << static_cast<unsigned short>(4000);
    attacker.write(target.greeting + RawFrameClient::frame(orvek::network::ReservedCommand::PRIVATE_ENDPOINT, endpoint));
    for (unsigned short id = 0; id < 8 && !state.stopped.load(); ++id) {
        orvek::core::Packet asked;
        asked << id;
        attacker.write(RawFrameClient::frame(orvek::network::ReservedCommand::PUNCH_HOLE, asked));
        attacker.waitFor(orvek::network::ReservedCommand::PUNCH_HOLE_INVALID_HOST, std::chrono::seconds(2));
    }
    state.underWay.store(true);
    state.awaitClose(attacker, AttackState::LIMIT);
}

} // namespace attacks

// One reproduction and what the server must show for it.
struct HostileCase {
    const char* name;
    AttackBody attack;
    // The warning the server logs about the attacker; "|" separates
    // warnings of which any one will do.
    const char* warning;
    // Whether the server closes an attacking connection by itself.
    bool closes;
};

// Whether the log holds the case's warning (any one of its alternatives).
inline bool showsWarning(const std::string& log, const std::string& warning) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = warning.find('|', start);
        if (log.find(warning.substr(start, bar == std::string::npos ? std::string::npos : bar - start)) !=
            std::string::npos) {
            return true;
        }
        if (bar == std::string::npos) {
            return false;
        }
        start = bar + 1;
    }
}

} // namespace tarsune::testing
