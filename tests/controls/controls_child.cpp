// The child the runner's tests start:
//   bytes N    writes N bytes (every byte value, zeros included) in writes of 4096 bytes
//   args ...   writes each argument followed by a zero byte
//   exit N     ends with exit code N
//   line       reads one line from its input and writes it back
//   forever    writes lines until its output is closed
//   session    writes 1 when it leads a session of its own, else 0

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {
bool writeAll(const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(1, p, n);
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    if (mode == "bytes" && argc > 2) {
        const long n = std::atol(argv[2]);
        std::string data(size_t(n), '\0');
        for (long i = 0; i < n; ++i) data[size_t(i)] = char((i * 7) % 256);
        for (long at = 0; at < n; at += 4096) writeAll(data.data() + at, size_t(std::min(4096L, n - at)));
        return 0;
    }
    if (mode == "args") {
        for (int i = 2; i < argc; ++i) writeAll(argv[i], std::strlen(argv[i]) + 1);
        return 0;
    }
    if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
    if (mode == "line") {
        std::string line;
        char c;
        while (::read(0, &c, 1) == 1) {
            line += c;
            if (c == '\n') break;
        }
        writeAll(line.data(), line.size());
        return 0;
    }
    if (mode == "forever") {
        const char tick[] = "tick\n";
        while (writeAll(tick, sizeof tick - 1)) {}
        return 0;
    }
    if (mode == "session") {
        const char* r = ::getsid(0) == ::getpid() ? "1" : "0";
        writeAll(r, 1);
        return 0;
    }
    return 2;
}
