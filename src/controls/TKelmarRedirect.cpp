#include "controls/TKelmarRedirect.h"

#include "ground/Dialogs.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rr::controls {

namespace {

void closeFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool makePipe(int& readEnd, int& writeEnd)
{
    int p[2];
    // Neither end is inherited as such: the child receives its copies as 0, 1 and 2 only.
    if (::pipe2(p, O_CLOEXEC) != 0) return false;
    readEnd = p[0];
    writeEnd = p[1];
    return true;
}

// Waits for a child that outlived its component, so it leaves no zombie behind.
void reapInBackground(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}

} // namespace

// ---------------------------------------------------------------- ReadFromStdout

ReadFromStdout::ReadFromStdout(int fd, int wakeFd, Handler handler)
    : fd_(fd), wakeFd_(wakeFd), handler_(std::move(handler))
{
}

ReadFromStdout::~ReadFromStdout()
{
    requestStop();
    join();
}

void ReadFromStdout::start()
{
    if (!thread_.joinable() && !finished_) thread_ = std::thread([this] { Execute(); });
}

void ReadFromStdout::join()
{
    if (thread_.joinable() && !onThisThread()) thread_.join();
}

void ReadFromStdout::Execute()
{
    if (fd_ < 0) {
        finished_ = true;
        return;
    }
    std::string buffer(kChunkSize, '\0');
    while (!stop_) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(p, wakeFd_ >= 0 ? 2 : 1, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (stop_ || (wakeFd_ >= 0 && p[1].revents != 0)) break;
        if (p[0].revents == 0) continue;
        const ssize_t n = ::read(fd_, buffer.data(), kChunkSize);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (n == 0) break;   // every writer has closed the pipe
        if (stop_) break;
        if (handler_) handler_(this, std::string_view(buffer.data(), size_t(n)));
    }
    finished_ = true;
}

// ---------------------------------------------------------------- TKelmarRedirect

TKelmarRedirect::~TKelmarRedirect()
{
    StopProcess();
    closeAll();
    reap(false);
    if (!reaped_) reapInBackground(pid_);
}

bool TKelmarRedirect::StartProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    StopProcess();
    closeAll();
    if (!reaped_) {
        reap(false);
        if (!reaped_) reapInBackground(pid_);
    }
    pid_ = 0;
    reaped_ = true;
    exitCode_.reset();

    if (!makePipe(outRead_, outWrite_) || !makePipe(wakeRead_, wakeWrite_)) {
        closeAll();
        rr::dialogs().error("Stdout pipe creation failed\n");
        return false;
    }
    if (!makePipe(inRead_, inWrite_)) {
        closeAll();
        rr::dialogs().error("Stdin pipe creation failed\n");
        return false;
    }
    if (!CreateChildProcess(program, arguments)) {
        closeAll();
        rr::dialogs().error("Create process failed");
        return false;
    }
    // The child has its copies; without ours, its end (and that of whatever it started) is
    // the end of the data for the reader.
    closeFd(outWrite_);
    closeFd(inRead_);

    reader_ = new ReadFromStdout(outRead_, wakeRead_, OnReadFromPipe);
    reader_->start();
    running_ = true;
    return true;
}

bool TKelmarRedirect::CreateChildProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, inRead_, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite_, 1);
    posix_spawn_file_actions_adddup2(&actions, outWrite_, 2);
    if (!WorkingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, WorkingDirectory.c_str());
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Nothing else of this program (database sockets, files) reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;   // a session of its own: no terminal, no terminal signals
#else
    flags |= POSIX_SPAWN_SETPGROUP;
#endif
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        rr::dialogs().error("CreateProcess failed");
        return false;
    }
    pid_ = pid;
    reaped_ = false;
    return true;
}

int TKelmarRedirect::WriteToPipe(std::string_view text)
{
    if (text.empty() || inWrite_ < 0) return 0;
    std::string data(text);
    if (data.back() != '\n') data += '\n';

    // A child that has closed its input must not end this program with SIGPIPE: the signal
    // is blocked on this thread for the write and a pending one it caused is taken back.
    sigset_t pipeSet, oldMask, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    size_t done = 0;
    bool failed = false;
    while (done < data.size()) {
        const ssize_t n = ::write(inWrite_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            if (errno == EPIPE && !wasPending) {
                const timespec zero{0, 0};
                while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {}
            }
            break;
        }
        done += size_t(n);
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    return failed ? 0 : int(done);
}

void TKelmarRedirect::reap(bool wait)
{
    if (reaped_ || pid_ <= 0) return;
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {}
    if (r == pid_) {
        reaped_ = true;
        if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) exitCode_ = 128 + WTERMSIG(status);
    } else if (r < 0) {
        reaped_ = true;   // not our child any more (reaped elsewhere)
    }
}

bool TKelmarRedirect::IsAlive()
{
    if (pid_ <= 0) return false;
    reap(false);
    return !reaped_;
}

void TKelmarRedirect::StopProcess()
{
    if (!running_) return;
    running_ = false;
    if (reader_) {
        reader_->requestStop();
        if (wakeWrite_ >= 0) {
            const char c = 's';
            while (::write(wakeWrite_, &c, 1) < 0 && errno == EINTR) {}
        }
        // From the handler itself the thread cannot be waited for; it ends when the handler
        // returns and is collected by the next start or by the destructor.
        if (reader_->onThisThread()) {
            closeFd(inWrite_);
            return;
        }
        delete reader_;   // joins: no call of the handler after this point
        reader_ = nullptr;
    }
    closeAll();
}

void TKelmarRedirect::WaitForOutputEnd()
{
    if (reader_) reader_->join();
}

void TKelmarRedirect::closeAll()
{
    if (reader_) {
        reader_->requestStop();
        if (wakeWrite_ >= 0) {
            const char c = 's';
            while (::write(wakeWrite_, &c, 1) < 0 && errno == EINTR) {}
        }
        if (reader_->onThisThread()) {
            // Reached from the handler itself: the thread ends when the handler returns and
            // still uses the reader and its read ends, so both are left to it.
            outRead_ = wakeRead_ = -1;
        } else {
            delete reader_;   // joins
        }
        reader_ = nullptr;
    }
    closeFd(inWrite_);
    closeFd(inRead_);
    closeFd(outWrite_);
    closeFd(outRead_);
    closeFd(wakeWrite_);
    closeFd(wakeRead_);
}

} // namespace rr::controls
