// The child-process runner with a real child: output in chunks, exit codes, arguments passed
// as they are, input lines, stopping while the child runs.

#include "controls/TKelmarRedirect.h"
#include "ground/Dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

using rr::controls::ReadFromStdout;
using rr::controls::TKelmarRedirect;

namespace {

const std::string kChild = CONTROLS_CHILD;

// What the handler received, filled on the reader thread.
struct Received {
    std::mutex m;
    std::vector<std::string> chunks;
    std::string all() 
    {
        std::lock_guard<std::mutex> l(m);
        std::string s;
        for (const auto& c : chunks) s += c;
        return s;
    }
};

void collectInto(TKelmarRedirect& r, Received& got)
{
    r.OnReadFromPipe = [&got](ReadFromStdout*, std::string_view chunk) {
        std::lock_guard<std::mutex> l(got.m);
        got.chunks.emplace_back(chunk);
    };
}

// Waits for the child's end (a cap only keeps a broken runner from hanging the run).
void waitForExit(TKelmarRedirect& r)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (r.IsAlive() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(r.IsAlive()) << "the child did not end";
}

std::string run(const std::vector<std::string>& args, std::optional<int>* exitCode = nullptr)
{
    TKelmarRedirect r;
    Received got;
    collectInto(r, got);
    EXPECT_TRUE(r.StartProcess(kChild, args));
    waitForExit(r);
    r.WaitForOutputEnd();
    if (exitCode) *exitCode = r.exitCode();
    return got.all();
}

} // namespace

TEST(KelmarRedirect, LargeOutputArrivesWholeInChunksOfAtMost32767Bytes)
{
    TKelmarRedirect r;
    Received got;
    collectInto(r, got);
    ASSERT_TRUE(r.StartProcess(kChild, {"bytes", "100000"}));
    EXPECT_GT(r.pid(), 0);
    waitForExit(r);
    r.WaitForOutputEnd();

    std::string expected(100000, '\0');
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = char((i * 7) % 256);
    EXPECT_EQ(got.all(), expected);   // zero bytes and line feeds included
    EXPECT_GE(got.chunks.size(), 4u);
    for (const auto& c : got.chunks) EXPECT_LE(c.size(), 32767u);
    EXPECT_EQ(r.exitCode(), 0);
}

TEST(KelmarRedirect, ExitCodeOfTheChild)
{
    for (int code : {0, 7, 255}) {
        std::optional<int> exitCode;
        run({"exit", std::to_string(code)}, &exitCode);
        EXPECT_EQ(exitCode, code);
    }
}

TEST(KelmarRedirect, ArgumentsReachTheChildUnchanged)
{
    const std::vector<std::string> args = {
        "two words", "\"double quoted\"", "it's", "back\\slash\\", "", "$HOME", "a;b|c&d>e", "*", "  padded  ",
        "'single' \"and\" \\\"mixed\\\"", "ăîșț",
    };
    std::vector<std::string> call = {"args"};
    call.insert(call.end(), args.begin(), args.end());
    const std::string out = run(call);
    std::vector<std::string> seen;
    size_t start = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\0') {
            seen.push_back(out.substr(start, i - start));
            start = i + 1;
        }
    EXPECT_EQ(seen, args);
}

TEST(KelmarRedirect, ChildRunsInASessionOfItsOwn) { EXPECT_EQ(run({"session"}), "1"); }

TEST(KelmarRedirect, WriteToPipeEndsTheLineAndCountsTheBytes)
{
    struct Case {
        std::string text;
        int written;
    } cases[] = {{"x", 2}, {"x\n", 2}, {"", 0}, {"two words", 10}};
    for (const auto& c : cases) {
        TKelmarRedirect r;
        Received got;
        collectInto(r, got);
        ASSERT_TRUE(r.StartProcess(kChild, {"line"}));
        EXPECT_EQ(r.WriteToPipe(c.text), c.written) << c.text;
        // The child echoes its first line; an empty text wrote nothing, so "end" is first.
        r.WriteToPipe("end");
        waitForExit(r);
        r.WaitForOutputEnd();
        EXPECT_EQ(got.all(), c.written ? (c.text.back() == '\n' ? c.text : c.text + "\n") : "end\n") << c.text;
    }
}

TEST(KelmarRedirect, WritingToAChildThatEndedFailsWithoutEndingThisProgram)
{
    TKelmarRedirect r;
    ASSERT_TRUE(r.StartProcess(kChild, {"exit", "0"}));
    waitForExit(r);
    EXPECT_EQ(r.WriteToPipe("nobody reads this"), 0);
}

TEST(KelmarRedirect, AMissingProgramIsReportedAndNothingRuns)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    TKelmarRedirect r;
    EXPECT_FALSE(r.StartProcess("/nonexistent/folder/pg_dump", {"--version"}));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"CreateProcess failed", "Create process failed"}));
    EXPECT_FALSE(r.IsAlive());
    EXPECT_FALSE(r.running());
    EXPECT_EQ(r.WriteToPipe("x"), 0);
}

TEST(KelmarRedirect, OutputBufferedWhenTheChildEndedIsStillDelivered)
{
    TKelmarRedirect r;
    Received got;
    std::mutex m;
    std::condition_variable cv;
    bool childGone = false;
    r.OnReadFromPipe = [&](ReadFromStdout*, std::string_view chunk) {
        // The first chunk waits until the caller has seen the child end.
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return childGone; });
        std::lock_guard<std::mutex> g(got.m);
        got.chunks.emplace_back(chunk);
    };
    ASSERT_TRUE(r.StartProcess(kChild, {"bytes", "50000"}));
    waitForExit(r);
    {
        std::lock_guard<std::mutex> l(m);
        childGone = true;
    }
    cv.notify_all();
    r.WaitForOutputEnd();
    EXPECT_EQ(got.all().size(), 50000u);
}

TEST(KelmarRedirect, NoCallOfTheHandlerAfterStopOrDestruction)
{
    for (bool destroy : {false, true}) {
        std::atomic<int> calls{0}, lateCalls{0};
        std::atomic<bool> stopped{false};
        auto r = std::make_unique<TKelmarRedirect>();
        r->OnReadFromPipe = [&](ReadFromStdout*, std::string_view) {
            ++calls;
            if (stopped) ++lateCalls;
            std::this_thread::yield();
        };
        ASSERT_TRUE(r->StartProcess(kChild, {"forever"}));
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (calls < 3 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
        ASSERT_GE(calls.load(), 3);
        const pid_t child = r->pid();
        if (destroy) {
            r.reset();
        } else {
            r->StopProcess();
            EXPECT_FALSE(r->running());
        }
        stopped = true;
        const int atStop = calls;
        if (!destroy) {
            // The child's output is closed: it ends on its next write.
            waitForExit(*r);
            EXPECT_EQ(r->exitCode(), 128 + SIGPIPE);
        } else {
            while (::kill(child, 0) == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
        }
        EXPECT_EQ(lateCalls.load(), 0);
        EXPECT_EQ(calls.load(), atStop);
    }
}

TEST(KelmarRedirect, ANewStartReplacesTheRunningChild)
{
    TKelmarRedirect r;
    Received first, got;
    collectInto(r, first);
    ASSERT_TRUE(r.StartProcess(kChild, {"forever"}));
    collectInto(r, got);
    ASSERT_TRUE(r.StartProcess(kChild, {"args", "second"}));
    waitForExit(r);
    r.WaitForOutputEnd();
    EXPECT_EQ(got.all(), std::string("second") + '\0');
}
