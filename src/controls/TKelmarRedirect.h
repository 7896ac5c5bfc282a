#pragma once
// TKelmarRedirect runs a console program as a child process whose standard input and
// output are pipes of this program. A reader thread (ReadFromStdout) reads what the child
// writes to its standard output and standard error, in chunks of at most 32767 bytes, and
// hands each chunk to OnReadFromPipe on that thread; WriteToPipe writes a line to the
// child's standard input; IsAlive tells whether the child still runs.
//
// The child is started from an argument vector: each argument reaches it exactly as given
// (spaces, quotes, "$" and ";" included); no shell ever reads a command line.
//
// Threads: OnReadFromPipe runs on the reader thread, without any synchronisation with the
// caller's thread; a handler writes to a stream of its own and updates counters the caller
// only reads. Once StopProcess (or the destructor) has returned, the handler is never called
// again, so the caller may free what it uses right after.
//
// Chunks: each call receives exactly the bytes one read returned (zero bytes and line feeds
// included), so output stored by the handler (a database dump) is the child's output byte
// for byte.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace rr::controls {

class ReadFromStdout {
public:
    using Handler = std::function<void(ReadFromStdout* sender, std::string_view chunk)>;
    static constexpr int kChunkSize = 32767;

    // fd: the read end of the output pipe (-1: nothing to read); wakeFd: the read end of
    // the pipe on which a stop is announced. Both stay owned by the caller.
    ReadFromStdout(int fd, int wakeFd, Handler handler);
    ~ReadFromStdout();
    ReadFromStdout(const ReadFromStdout&) = delete;
    ReadFromStdout& operator=(const ReadFromStdout&) = delete;

    void start();
    // Asks the thread to stop; it makes no further call of the handler.
    void requestStop() { stop_.store(true); }
    // Waits for the end of the thread (not from the thread itself).
    void join();
    // True once the thread has ended: end of data, a read error, or a stop.
    bool finished() const { return finished_.load(); }
    bool onThisThread() const { return thread_.get_id() == std::this_thread::get_id(); }

private:
    void Execute();

    int fd_;
    int wakeFd_;
    Handler handler_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
};

class TKelmarRedirect {
public:
    TKelmarRedirect() = default;
    // Stops the plumbing of a running child as StopProcess does (the child itself runs on;
    // it is reaped in the background when it ends).
    ~TKelmarRedirect();
    TKelmarRedirect(const TKelmarRedirect&) = delete;
    TKelmarRedirect& operator=(const TKelmarRedirect&) = delete;

    // Called on the reader thread with the reader as sender; copied when the child starts.
    ReadFromStdout::Handler OnReadFromPipe;

    // The folder the child starts in; empty: this program's current folder. (The program's
    // own current folder is never changed for it.) A relative program name with a folder is
    // resolved by the system from the child's folder, so callers pass absolute paths.
    std::string WorkingDirectory;

    // Starts program with the arguments (the program is looked up in PATH when it names no
    // folder) in a session of its own, hidden, with the program's environment and current
    // folder. True when the child and the reader run. On failure a message is shown and
    // false returned. A component that still runs a child stops its plumbing first.
    bool StartProcess(const std::string& program, const std::vector<std::string>& arguments);

    // Writes the text to the child's standard input, adding a line feed when it does not end
    // with one; returns the number of bytes written (0 for an empty text and on failure).
    int WriteToPipe(std::string_view text);

    // True while the child runs; false when none was started or it has ended.
    bool IsAlive();
    // The child's process id (0 when none was started).
    pid_t pid() const { return pid_; }
    // The child's exit code once IsAlive has seen it end; a child ended by a signal gives
    // 128 + the signal number, as shells report it.
    std::optional<int> exitCode() const { return exitCode_; }

    // Ends the plumbing: the reader is stopped and joined, the pipes are closed. The child
    // is not ended (it sees the end of its input, and a broken pipe if it writes on).
    void StopProcess();

    // Waits until the reader has delivered everything the child wrote: the reader ends when
    // every writer of the output pipe (the child and any program it started) has closed it.
    // For callers that must not lose the last chunk (a backup), after IsAlive turned false.
    void WaitForOutputEnd();

    bool running() const { return running_; }

private:
    bool CreateChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    void closeAll();
    void reap(bool wait);

    int outRead_ = -1, outWrite_ = -1;   // child's stdout/stderr
    int inRead_ = -1, inWrite_ = -1;     // child's stdin
    int wakeRead_ = -1, wakeWrite_ = -1; // announces a stop to the reader
    pid_t pid_ = 0;
    bool reaped_ = true;
    std::optional<int> exitCode_;
    ReadFromStdout* reader_ = nullptr;
    bool running_ = false;
};

} // namespace rr::controls
