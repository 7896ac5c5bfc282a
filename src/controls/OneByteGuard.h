#pragma once
// The one-byte guard around dataset searches of the data grid and the lookup edits.
//
// Taking it sleeps a random 0 to 24 ms, looks at the byte and repeats while it is set (the
// first sleep always happens); then it sets the byte. Releasing clears it. The byte is an
// atomic, so two threads can never both see it clear and take it.
//
// A thread that already holds the guard and asks for it again would wait for itself for
// ever; it is told instead (take() returns false) and goes on without holding it. Hold,
// the scoped form, releases only what it took, on every path, exceptions included.

#include <atomic>
#include <thread>

namespace rr::controls {

class OneByteGuard {
public:
    OneByteGuard() = default;
    OneByteGuard(const OneByteGuard&) = delete;
    OneByteGuard& operator=(const OneByteGuard&) = delete;

    // True when this call took the guard; false when the calling thread already held it.
    bool take();
    void release();
    bool held() const { return byte_.load() != 0; }

    class Hold {
    public:
        explicit Hold(OneByteGuard& g) : g_(g), taken_(g.take()) {}
        ~Hold() { if (taken_) g_.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        // Releases before the end of the scope (the lookup edit releases before it raises
        // its events).
        void release()
        {
            if (taken_) g_.release();
            taken_ = false;
        }

    private:
        OneByteGuard& g_;
        bool taken_;
    };

private:
    std::atomic<unsigned char> byte_{0};
    std::atomic<std::thread::id> owner_{};
};

} // namespace rr::controls
