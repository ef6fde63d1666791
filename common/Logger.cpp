// Leveled trace, and always-written output, to standard output.
#include "Logger.hpp"

#include <cstdarg>
#include <cstdio>

// Filters messages against one shared level and formats them to stdout; print skips the filter.
std::atomic<int32_t> Logger::currentLogLevel{LEVEL_ERRORS};

void Logger::setLogLevel(LogLevel level) {
    currentLogLevel.store(level, std::memory_order_relaxed);
}

void Logger::log(LogLevel level, const char* format, ...) {
    // At level 3, messages of levels 1 and 3 pass and those of 5 and 6 are dropped.
    if (!enabled(level)) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}

void Logger::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
}
