// Leveled trace to standard output, one level per binding library.
#ifndef VEXOR_LOGGER_HPP
#define VEXOR_LOGGER_HPP

#include <atomic>
#include <cstdint>

enum LogLevel : int32_t {
    LEVEL_SILENT = 0,
    LEVEL_ERRORS = 1,
    LEVEL_CALLS = 3,
    LEVEL_LIFECYCLE = 5,
    LEVEL_MEMORY = 6,
};

class Logger {
public:
    // 1 from the moment the library is loaded (constant-initialised data). Atomic so that
    // Java threads may set and read it concurrently; relaxed order is all it needs.
    static std::atomic<int32_t> currentLogLevel;

    // Stores any value, negative and above 6 included.
    static void setLogLevel(LogLevel level);

    // True when a message of this level would be written; lets callers skip building the
    // arguments of a filtered message.
    static bool enabled(LogLevel level) {
        return level <= currentLogLevel.load(std::memory_order_relaxed);
    }

    // Writes the printf-style message to stdout when its level is at most the current
    // level: one formatted write, no prefix, no added line end, no flush.
    static void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes the printf-style message whatever the current level, which it leaves alone:
    // for output that is always written, such as the print helpers'.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

    Logger() = delete;
};

#endif
