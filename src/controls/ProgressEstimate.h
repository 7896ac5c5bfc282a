#pragma once
// The arithmetic of the progress bar TGProgressBar, without a window: 64-bit maximum,
// minimum and position scaled down by powers of ten to the 32-bit bar, the percentage done
// and the time left, and the text the bar shows ("Caption - 25% - [00:00:30]").
//
// The text is recomputed at most once per tenth of a second and not while the position sits
// on the whole percent shown last, so callers may set the position in tight loops.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace rr::controls {

// The program's long time format: two-digit hours, minutes and seconds.
inline constexpr const char* kLongTimeFormat = "HH:mm:ss";

class ProgressEstimate {
public:
    // Milliseconds on a steady clock; the tests give a clock of their own.
    using Clock = std::function<std::int64_t()>;
    explicit ProgressEstimate(Clock clock = {});

    void SetMax(std::int64_t v);
    void SetMin(std::int64_t v);
    // Returns true when the shown text was recomputed.
    bool SetPos(std::int64_t v);
    void SetCaption(std::string caption);
    // The position plus the bar's 32-bit step.
    bool StepIt() { return SetPos(pos_ + std::int64_t(step)); }

    std::int64_t max() const { return max_; }
    std::int64_t min() const { return min_; }
    std::int64_t pos() const { return pos_; }
    const std::string& Caption() const { return caption_; }
    // The text the bar shows.
    const std::string& text() const { return text_; }

    // The 32-bit values the bar is drawn from.
    std::int32_t baseMaximum() const { return baseMax_; }
    std::int32_t baseMinimum() const { return baseMin_; }
    std::int32_t basePosition() const { return basePos_; }
    // One more than the number of divisions by ten applied to the counts.
    int scaleCount() const { return scale_; }
    std::int32_t step = 1;

    const std::string& percentText() const { return percentText_; }
    const std::string& remainingText() const { return remainingText_; }

    // "[hh:mm:ss]", or "[d:hh:mm:ss]" from one day on, for a span in milliseconds (the
    // milliseconds themselves are not shown).
    static std::string formatRemaining(std::int64_t milliseconds);

private:
    std::int32_t scaled(std::int64_t v) const;
    void restartRun();

    Clock clock_;
    std::int64_t max_ = 100, min_ = 0, pos_ = 0;
    std::int32_t baseMax_ = 100, baseMin_ = 0, basePos_ = 0;
    int scale_ = 1;
    bool restart_ = true;
    std::int64_t start_ = 0;
    std::int64_t lastStamp_ = -1;
    int lastPercent_ = 0;
    std::string caption_, text_;
    std::string percentText_ = "0%", remainingText_ = "[~:~:~]";
};

} // namespace rr::controls
