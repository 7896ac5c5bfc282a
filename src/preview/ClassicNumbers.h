#pragma once
// The C library's number formatting with "." while an object lives (the workbook writer).

#include <clocale>
#include <string>

#include <locale.h>

namespace rr::preview {

// The C library's number formatting with "." for the duration of a write: the workbook
// writer prints numbers with the C library, which follows the process's regional settings.
class ClassicNumbers {
public:
    ClassicNumbers()
    {
#if defined(_WIN32)
        previousMode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        const char* was = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = was ? was : "C";
        std::setlocale(LC_NUMERIC, "C");
#else
        c_ = newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)));
        if (c_) previous_ = uselocale(c_);
#endif
    }
    ~ClassicNumbers()
    {
#if defined(_WIN32)
        std::setlocale(LC_NUMERIC, previous_.c_str());
        _configthreadlocale(previousMode_);
#else
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
#endif
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
#if defined(_WIN32)
    int previousMode_ = 0;
    std::string previous_;
#else
    locale_t c_ = nullptr;
    locale_t previous_ = nullptr;
#endif
};

} // namespace rr::preview
