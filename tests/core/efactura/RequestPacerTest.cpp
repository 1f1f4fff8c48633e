/*
 * Checks that RequestPacer keeps calls to wait() at least the 1000 ms gap apart, both between
 * pacers in one process and across processes that share a stamp file. The clock reads now_, and
 * the sleep records each pause and moves now_ forward by it, so no test really waits and pauses_
 * lists every pause in order. The stamp file holds the last request time as decimal milliseconds
 * since the epoch.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/efactura/RequestPacer.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;
using Duration = std::chrono::system_clock::duration;

// Pacers over one stamp file, on one made-up clock whose sleeps pass at once.
class RequestPacerTest : public ::testing::Test {
  protected:
    // A later wait sees the time this sleep moved to, as it would with a real clock.
    RequestPacer pacer(const std::filesystem::path& stamp) {
        return RequestPacer(
            1000ms, [this] { return now_; },
            [this](Duration pause) {
                pauses_.push_back(pause);
                now_ += pause;
            },
            stamp);
    }

    std::string stampText() const {
        std::ifstream in(stamp_);
        std::string text;
        std::getline(in, text);
        return text;
    }

    // The stamp is compared as text, so this must give whole milliseconds as bare digits.
    static std::string millisecondsOf(TimePoint when) {
        return std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
    }

    TempDir dir_;
    std::filesystem::path stamp_ = dir_.path() / "requests.stamp";
    TimePoint now_ = TimePoint(1'796'000'000'000ms);
    std::vector<Duration> pauses_;
};

// Trace from start T: first finds no stamp, so it does not pause and writes T. Second comes at
// T+300 and pauses 700, to T+1000. At T+3000 first needs no pause, so second, right after it,
// pauses the full 1000.
TEST_F(RequestPacerTest, PacersOverOneFileKeepTheGapBetweenThem) {
    RequestPacer first = pacer(stamp_);
    RequestPacer second = pacer(stamp_);
    first.wait();
    EXPECT_EQ(stampText(), millisecondsOf(now_));
    now_ += 300ms;
    second.wait();
    now_ += 2000ms;
    first.wait();
    second.wait();
    EXPECT_EQ(pauses_, (std::vector<Duration>{700ms, 1000ms}));
}

TEST_F(RequestPacerTest, APacerWaitsForTheRequestOfAnotherProcess) {
    // The other process is in the middle of its request: it holds the file and writes its
    // stamp only after this pacer has started waiting for it.
    const int held = ::open(stamp_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const TimePoint otherRequest = now_;
    // After the fork the child has its own copy of the fixture, so its now_ and pauses_ never
    // reach the parent; the pause comes back through the pipe.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(held);
        now_ += 300ms;
        pacer(stamp_).wait();
        const long long paused =
            pauses_.empty()
                ? 0
                : std::chrono::duration_cast<std::chrono::milliseconds>(pauses_.front()).count();
        // The child sends its first pause, or 0 if there was none. _exit keeps the fixture's
        // cleanup and gtest's exit handling in the parent only.
        const bool sent = ::write(pipeEnds[1], &paused, sizeof paused) == sizeof paused;
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The stamp is written before the descriptor is closed, so the lock is dropped only with T in
    // place. The child, at T+300, must then pause 700.
    const std::string stamp = millisecondsOf(otherRequest);
    ASSERT_EQ(::pwrite(held, stamp.data(), stamp.size(), 0), static_cast<ssize_t>(stamp.size()));
    ::close(held);
    long long paused = -1;
    EXPECT_EQ(::read(pipeEnds[0], &paused, sizeof paused), static_cast<ssize_t>(sizeof paused));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(paused, 700);
    // The child stamps after its pause, at T+1000, because its own clock moved by the 700 it
    // slept.
    EXPECT_EQ(stampText(), millisecondsOf(otherRequest + 1000ms));
}

// A stamp an hour ahead costs one gap, not an hour, and a stamp that cannot be read costs nothing.
// Either way the stamp is then rewritten to the time after any pause.
TEST_F(RequestPacerTest, AStampThatIsNoneOrFromAClockSetBackCostsAtMostTheGap) {
    struct Case {
        const char* name;
        std::string stamp;
        std::vector<Duration> pauses;
    };
    const Case cases[] = {
        {"set back an hour", millisecondsOf(now_ + 1h), {1000ms}},
        {"not digits", "soon", {}},
        {"digits and more", millisecondsOf(now_) + "x", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        std::ofstream(stamp_, std::ios::trunc) << c.stamp;
        pauses_.clear();
        pacer(stamp_).wait();
        EXPECT_EQ(pauses_, c.pauses) << c.name;
        EXPECT_EQ(stampText(), millisecondsOf(now_)) << c.name;
    }
}

// The first pacer creates home/quorint; the second, 100 ms later, reads that stamp and pauses 900.
TEST_F(RequestPacerTest, TheFolderOfTheStampIsMadeWhenMissing) {
    const std::filesystem::path stamp = dir_.path() / "home" / "quorint" / "requests.stamp";
    RequestPacer first = pacer(stamp);
    first.wait();
    now_ += 100ms;
    pacer(stamp).wait();
    EXPECT_TRUE(std::filesystem::is_regular_file(stamp));
    EXPECT_EQ(pauses_, std::vector<Duration>{900ms});
}

// Neither path gives a usable stamp, yet the same pacer's second wait, 400 ms after its first,
// still pauses 600.
TEST_F(RequestPacerTest, WithoutAUsableFileAPacerStillKeepsItsOwnGap) {
    // A regular file stands where the folder of the stamp should be.
    std::ofstream(dir_.path() / "file") << "not a folder";
    for (const std::filesystem::path& stamp :
         {std::filesystem::path(), dir_.path() / "file" / "requests.stamp"}) {
        pauses_.clear();
        RequestPacer alone = pacer(stamp);
        alone.wait();
        now_ += 400ms;
        alone.wait();
        EXPECT_EQ(pauses_, std::vector<Duration>{600ms}) << stamp;
    }
}

}  // namespace
}  // namespace quorint::test
