#include "controls/OneByteGuard.h"

#include <chrono>
#include <random>

namespace rr::controls {

namespace {
int randomPause()
{
    thread_local std::minstd_rand engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 24)(engine);
}
} // namespace

bool OneByteGuard::take()
{
    const auto self = std::this_thread::get_id();
    if (byte_.load() != 0 && owner_.load() == self) return false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(randomPause()));
        unsigned char clear = 0;
        if (byte_.compare_exchange_strong(clear, 1)) {
            owner_.store(self);
            return true;
        }
    }
}

void OneByteGuard::release()
{
    owner_.store(std::thread::id{});
    byte_.store(0);
}

} // namespace rr::controls
