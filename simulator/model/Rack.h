#pragma once
// The set of simulated loggers a driver serves: each logger's model, its faults, whether
// it is plugged in, and its exchange log. Pure logic; the socket server asks it what to
// answer and follows its plugged flags.
#include "simulator/model/Faults.h"
#include "simulator/model/Logger.h"
#include "simulator/model/LoggerConfig.h"
#include "simulator/model/LoggerState.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// What a written frame leads to: the reply (nothing for a silent logger) and how long
// after the write it becomes readable. A lost reply either holds the read that takes it
// until the read's bound, as a real driver does, or completes it empty at once.
struct Outcome {
    std::optional<Bytes> reply;
    uint32_t latencyMs = 0;
    bool holdsRead = false;
};

struct ControlAnswer {
    bool ok = true;
    std::string text;
};

class Rack {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Sink = std::function<void(const std::string&)>;

    explicit Rack(SteadyClock now = std::chrono::steady_clock::now);

    // Throws std::invalid_argument for an identifier already present or records that do
    // not fit; the config's faults are added with it.
    void add(const LoggerConfig& config);
    bool has(uint32_t id) const { return loggers_.contains(id); }
    // Plugged loggers in the order they were added: what the control device lists.
    std::vector<uint32_t> plugged() const;
    bool isPlugged(uint32_t id) const;

    // Every call below throws std::out_of_range for an unknown identifier.
    Logger& logger(uint32_t id);
    Outcome exchange(uint32_t id, std::span<const uint8_t> frame);
    void noteRead(uint32_t id, const std::optional<Bytes>& bytes);
    bool refuseOpen(uint32_t id);
    // A flip rule is applied at once (std::invalid_argument when there is no such record).
    void addFault(uint32_t id, const FaultRule& rule);
    void clearFaults(uint32_t id);
    void unplug(uint32_t id, uint32_t replugAfterMs = 0);
    void replug(uint32_t id);
    // Plugs back the loggers whose time has come; gives the next time one is due.
    std::optional<TimePoint> replugDue();

    // A text command of docs/simulator.md.
    ControlAnswer control(std::string_view command);

    LoggerState state(uint32_t id) const;

    // Where log lines go (the --log file); keepLog also holds them per logger in memory.
    void setLogSink(Sink sink) { logSink_ = std::move(sink); }
    void keepLog(bool keep) { keepLog_ = keep; }
    const std::vector<std::string>& log(uint32_t id) const;
    void clearLog(uint32_t id);
    // Remarks for the operator, such as frames with a code the logger does not know.
    void setNoteSink(Sink sink) { noteSink_ = std::move(sink); }

private:
    struct Entry {
        std::unique_ptr<Logger> logger;
        FaultPlan faults;
        bool plugged = true;
        std::optional<TimePoint> replugAt;
        uint64_t exchanges = 0;
        std::vector<std::string> log;
    };
    Entry& entry(uint32_t id);
    const Entry& entry(uint32_t id) const;
    void write(Entry& e, char direction, uint32_t id, const std::optional<Bytes>& bytes);
    std::string describe(uint32_t id) const;

    SteadyClock now_;
    std::map<uint32_t, Entry> loggers_;
    std::vector<uint32_t> order_;
    Sink logSink_;
    Sink noteSink_;
    bool keepLog_ = false;
};

} // namespace sim
