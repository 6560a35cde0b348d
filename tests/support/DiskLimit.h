#pragma once
// A disk that fills up: for one scope no file of the process may grow past a size, as on a
// full disk (a write crossing the limit is cut short, the next one fails). Plain C++.
#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace testsupport {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(uint64_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // The signal would end the process; the failed write is what the program must see.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace testsupport
