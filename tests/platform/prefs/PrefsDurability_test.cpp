/*
 * Kills a writing process again and again and checks that no acknowledged write is lost. In each
 * round a forked child opens the store and writes, sending the number of each finished write
 * through a pipe; the parent kills it at a random moment and opens the same folder. WriteNumber
 * derives each write from its round and sequence number alone, so the parent can replay them
 * without being told their contents. The rounds share one folder, so each starts from what the
 * last one left. SIGKILL ends the process but not the system, so this says nothing about a power
 * cut.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using ::testing::IsEmpty;

// The writes a killed game makes: new integers and strings, one key
// overwritten again and again, and deletes of keys written earlier.
struct Write {
    std::string key;
    std::optional<PrefValue> value;  // nothing: delete the key
};

// Writes repeat in groups of four. In round 2, sequence 0 sets round2/int0 to 0, 1 sets
// round2/text1 to "value 1", 2 sets round2/latest to 2, and 3 deletes round2/int0 again. Parent
// and child both call this, so the result must depend on nothing but the arguments.
Write WriteNumber(int round, std::int32_t sequence) {
    switch (sequence % 4) {
        case 0:
            return {fmt::format("round{}/int{}", round, sequence), sequence};
        case 1:
            return {fmt::format("round{}/text{}", round, sequence),
                    fmt::format("value {}", sequence)};
        case 2:
            return {fmt::format("round{}/latest", round), sequence};
        default:
            return {fmt::format("round{}/int{}", round, sequence - 3), std::nullopt};
    }
}

void Apply(const Write& write, PrefsMap& values) {
    if (write.value) {
        values.insert_or_assign(write.key, *write.value);
    } else {
        values.erase(write.key);
    }
}

// The child: writes until it is killed, reporting each write that returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int round, int ackPipe) {
    PrefsStore store;
    if (!store.Open(folder)) {
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process. The codes 3 and 4 show up in the parent's failure message.
        _exit(3);
    }
    for (std::int32_t sequence = 0; sequence < 1'000'000; ++sequence) {
        const Write write = WriteNumber(round, sequence);
        if (!write.value) {
            store.DeleteKey(write.key);
        } else if (const auto* number = std::get_if<std::int32_t>(&*write.value)) {
            store.SetInt(write.key, *number);
        } else {
            store.SetString(write.key, std::get<std::string>(*write.value));
        }
        // Sent only after the store's call has returned, which is what makes the number a promise.
        // So few bytes go through a pipe in one piece, so the parent never reads half a number.
        if (::write(ackPipe, &sequence, sizeof sequence) != sizeof sequence) {
            _exit(4);
        }
    }
    _exit(0);
}

PrefsMap AsMap(const std::vector<PrefEntry>& entries) {
    PrefsMap values;
    for (const auto& entry : entries) {
        values.emplace(entry.key, entry.value);
    }
    return values;
}

TEST(PrefsDurabilityTest, EveryAcknowledgedWriteSurvivesSigkill) {
    test::TempDir dir;
    // Shown with a failure so the random choices can be repeated; the timing between the two
    // processes still varies.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> acksBeforeKill(0, 40);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    PrefsMap onDisk;  // what the file held after the previous round
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int ackPipe[2];
        ASSERT_EQ(pipe(ackPipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ackPipe[0]);
            // Never returns, so the child cannot run on into the parent's half of the test.
            WriteUntilKilled(dir.Path(), round, ackPipe[1]);
        }
        // The parent must give up its own writing end. Otherwise the pipe would stay open after
        // the child's death, and the loop that drains it would wait forever.
        close(ackPipe[1]);

        std::int32_t acknowledged = 0;  // writes 0 .. acknowledged-1 returned
        const auto readAck = [&] {
            std::int32_t sequence = -1;
            if (read(ackPipe[0], &sequence, sizeof sequence) != sizeof sequence) {
                return false;
            }
            EXPECT_EQ(sequence, acknowledged) << "acknowledgements arrive in order";
            ++acknowledged;
            return true;
        };
        // Ends early if the child stops by itself. With 0 wanted, the kill may even come before
        // the store is open.
        for (int wanted = acksBeforeKill(random); acknowledged < wanted && readAck();) {
        }
        // Up to 3 ms more, so that the kill lands at different points within a write.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Numbers sent before the kill but not yet read are still in the pipe, and they count as
        // acknowledged. The child is dead by now, so the loop ends at the end of the pipe.
        while (readAck()) {
        }
        close(ackPipe[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        // The file holds every acknowledged write, plus at most the one that
        // was under way when the kill came.
        PrefsMap expected = onDisk;
        for (std::int32_t sequence = 0; sequence < acknowledged; ++sequence) {
            Apply(WriteNumber(round, sequence), expected);
        }
        // With 5 acknowledgements, writes 0 to 4 must be there; write 5 may have been saved
        // without its number being sent, so both outcomes are accepted.
        PrefsMap expectedWithNext = expected;
        Apply(WriteNumber(round, acknowledged), expectedWithNext);

        test::CapturedLog log;
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        EXPECT_THAT(log.Errors(), IsEmpty());
        // The next round builds on what was really found, since either outcome is possible.
        onDisk = AsMap(store.All());
        EXPECT_TRUE(onDisk == expected || onDisk == expectedWithNext)
            << acknowledged << " writes acknowledged, " << onDisk.size() << " keys on disk, "
            << expected.size() << " expected";
    }
}

}  // namespace
}  // namespace tb
