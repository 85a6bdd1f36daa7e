// SPDX-License-Identifier: GPL-3.0-or-later
// The log on disk: which runs are kept, the size bound, whole lines under threads, and a
// directory that cannot be written.
#include "engine/base/LogFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::LogFile;

namespace {

std::vector<std::string> readLines(const std::string& path) {
    // A missing file gives an empty list, the same as an empty one, so tests that care about the
    // difference use fs::exists.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/quennet-logfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/quennet.log";
    }
    void TearDown() override {
        // One test takes away write permission, without which remove_all could not delete the
        // directory's entries.
        chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
    }

    // The files of the log, oldest first, that exist.
    std::vector<std::string> files(int keep) const {
        std::vector<std::string> out;
        // Starts one past the last number that should exist, so a surplus file shows up in the
        // result: with keep at 2 it looks for .3, .2 and .1.
        for (int n = keep + 1; n >= 1; --n)
            if (fs::exists(path_ + "." + std::to_string(n)))
                out.push_back(path_ + "." + std::to_string(n));
        if (fs::exists(path_))
            out.push_back(path_);
        return out;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(LogFileTest, EachOpenKeepsTheLastRunsAndDropsTheOldest) {
    constexpr int kKeep = 2;
    for (int run = 1; run <= 4; ++run) {
        // Declared inside the loop, so each pass destroys its log before the next one opens and
        // stands for one run of the program.
        LogFile log;
        // Set before open, because open already shifts the older files and needs to know how many
        // to keep.
        log.setLimits(LogFile::kDefaultLimit, kKeep);
        ASSERT_TRUE(log.open(path_));
        log.write("run " + std::to_string(run));
    }
    EXPECT_EQ(readLines(path_), std::vector<std::string>{"run 4"});
    EXPECT_EQ(readLines(path_ + ".1"), std::vector<std::string>{"run 3"});
    EXPECT_EQ(readLines(path_ + ".2"), std::vector<std::string>{"run 2"});
    EXPECT_FALSE(fs::exists(path_ + ".3")) << "run 1 should have been dropped";
}

TEST_F(LogFileTest, TheLogNeverOutgrowsItsFilesAndKeepsTheNewestLinesInOrder) {
    constexpr size_t kLimit = 100;
    constexpr int kKeep = 2;
    LogFile log;
    log.setLimits(kLimit, kKeep);
    ASSERT_TRUE(log.open(path_));
    constexpr int kLines = 200;
    for (int i = 0; i < kLines; ++i) log.write("line " + std::to_string(i));
    log.close();

    const std::vector<std::string> kept = files(kKeep);
    // Two older files plus the live one; a fourth would mean that rotation does not delete the
    // oldest.
    ASSERT_EQ(kept.size(), size_t(kKeep + 1));
    std::vector<std::string> all;
    for (const std::string& file : kept) {
        EXPECT_LE(fs::file_size(file), kLimit) << file;
        for (const std::string& line : readLines(file)) all.push_back(line);
    }
    // Whatever survived is the unbroken tail of what was written, ending with the last line.
    ASSERT_FALSE(all.empty());
    // The kept lines must end at 199, so their number gives the first: 26 lines would have to be
    // 174 to 199.
    const int first = kLines - int(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], "line " + std::to_string(first + int(i)));
    EXPECT_GT(all.size(), size_t(kKeep) * 8) << "the files hold far less than their limit";
}

TEST_F(LogFileTest, ALineLongerThanTheLimitIsKeptWhole) {
    LogFile log;
    // Both sizes matter: the long line alone exceeds 16 bytes, and a single older file means that
    // the second rotation drops "short".
    log.setLimits(16, 1);
    ASSERT_TRUE(log.open(path_));
    const std::string longLine(64, 'x');
    log.write("short");
    log.write(longLine);
    log.write("after");
    log.close();
    EXPECT_EQ(readLines(path_), std::vector<std::string>{"after"});
    // The long line moved "short" aside, then "after" moved the long line aside, still in one
    // piece.
    EXPECT_EQ(readLines(path_ + ".1"), std::vector<std::string>{longLine});
}

TEST_F(LogFileTest, LinesFromManyThreadsStayWhole) {
    LogFile log;
    ASSERT_TRUE(log.open(path_));
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&log, t] {
            // Seven characters, one digit and 40 letters make 48. The letter depends on the digit,
            // so a mix of two threads' lines is detectable; the thread number must stay a single
            // digit.
            const std::string line = "thread " + std::to_string(t) + std::string(40, 'a' + t);
            for (int i = 0; i < kPerThread; ++i) log.write(line);
        });
    for (std::thread& thread : threads) thread.join();
    log.close();

    const std::vector<std::string> lines = readLines(path_);
    // Only the live file is read, so all 2000 lines, 98000 bytes with newlines, must fit under the
    // default limit without a rotation.
    ASSERT_EQ(lines.size(), size_t(kThreads * kPerThread));
    for (const std::string& line : lines) {
        // Fatal, because the next line reads the character at index 7.
        ASSERT_EQ(line.size(), 48u) << line;
        const int t = line[7] - '0';
        EXPECT_EQ(line, "thread " + std::to_string(t) + std::string(40, char('a' + t)));
    }
}

TEST_F(LogFileTest, ADirectoryThatCannotBeWrittenReportsFailureAndWritesAreHarmless) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any directory";
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    LogFile log;
    EXPECT_FALSE(log.open(path_));
    EXPECT_FALSE(log.isOpen());
    // Writing to a log that never opened must be a quiet no-op and must not create the file.
    log.write("nowhere");
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(LogFileTest, AMissingDirectoryReportsFailure) {
    LogFile log;
    // open does not create missing parent directories.
    EXPECT_FALSE(log.open(dir_ + "/missing/quennet.log"));
    log.write("nowhere");
    EXPECT_FALSE(log.isOpen());
}

// Rotation that cannot rename: "quennet.log.1" is a folder that is not empty, so the last
// run's file stays where it is.
class StuckRotationTest : public LogFileTest {
  protected:
    void SetUp() override {
        // The base goes first, since it sets path_.
        LogFileTest::SetUp();
        fs::create_directory(path_ + ".1");
        std::ofstream(path_ + ".1/keep") << "x";
    }
    // Returns the raw content, newlines included, so that the comparison covers every byte.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(StuckRotationTest, TheLastRunsLogIsContinuedNotTruncated) {
    // The temporary stream closes at the end of this statement, so its text is on disk before the
    // log opens.
    std::ofstream(path_) << "last run\n";
    LogFile log;
    log.setLimits(1024, 1);
    ASSERT_TRUE(log.open(path_));
    log.write("this run");
    // Read while the log is still open, so a written line must already have reached the file when
    // write returns.
    EXPECT_EQ(readLines(path_), (std::vector<std::string>{"last run", "this run"}));
}

TEST_F(StuckRotationTest, AFullFileThatCannotMoveStopsTheLogWithOneLine) {
    LogFile log;
    // Each line takes 7 bytes with its newline: two make 14, and a third would make 21 and require
    // the rotation that cannot happen.
    log.setLimits(20, 1);
    ASSERT_TRUE(log.open(path_));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i) log.write("line " + std::to_string(i));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.isStopped());
    EXPECT_LE(fs::file_size(path_), 20u);
    EXPECT_NE(said.find("cannot be moved aside"), std::string::npos) << said;
    // The only newline is the last character, so the writes after the stop add no further
    // messages.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

// What may sit in the log's place when it cannot be moved: nothing is written through a link
// and a FIFO does not hang the start.
TEST_F(StuckRotationTest, ALinkOrAFifoInTheLogsPlaceIsNeverWrittenThrough) {
    const std::string outside = dir_ + "/outside.txt";
    std::ofstream(outside) << "not the log\n";
    fs::create_symlink(outside, path_);
    {
        LogFile log;
        log.setLimits(1024, 1);
        EXPECT_FALSE(log.open(path_));
        log.write("through the link");
    }
    EXPECT_EQ(read(outside), "not the log\n");

    // Removes the link itself and leaves its target alone, which frees the name for the FIFO.
    fs::remove(path_);
    // Opening a FIFO for writing normally blocks until a reader appears, and there is none here.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    LogFile log;
    log.setLimits(1024, 1);
    EXPECT_FALSE(log.open(path_)) << "returns at once instead of waiting for a reader";
}

TEST_F(LogFileTest, TheLogStopsWhenItsDiskIsNearlyFull) {
    LogFile log;
    ASSERT_TRUE(log.open(path_));
    log.write("while there is room");
    // A floor above any disk's free space: as if the disk were nearly full.
    log.setMinimumFree(~0ull);
    testing::internal::CaptureStderr();
    log.write("one");
    log.write("two");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.isStopped());
    // Neither line was stored, and what was written earlier is still there.
    EXPECT_EQ(readLines(path_), (std::vector<std::string>{"while there is room"}));
    EXPECT_NE(said.find("nearly full"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;

    LogFile next;
    // With the floor set before opening, open itself must fail instead of leaving it to the first
    // write.
    next.setMinimumFree(~0ull);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(next.open(path_));
    // Ends the capture and restores stderr; the text is not needed.
    testing::internal::GetCapturedStderr();
}

}  // namespace
