#pragma once
// The simulator inside a test: a fresh device folder served from a thread, loggers
// added and inspected through this object, everything torn down by the destructor.
//
//   sim::InProcessSimulator simulator;            // sets NORVANE_DEVICE_DIR
//   simulator.addScenarioText(R"(<scenario><logger id="0x1A2B" type="1"/></scenario>)");
//   ... call Ostrel / the link ...
//   EXPECT_EQ(simulator.state(0x1A2B).serial, 12345u);
//
// Every call runs on the server's thread, so what a call returns is the state after
// every frame that reached the simulator before it.
#include "simulator/model/Faults.h"
#include "simulator/model/LoggerConfig.h"
#include "simulator/model/LoggerState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class Logger;

class InProcessSimulator {
public:
    // setEnvironment: point NORVANE_DEVICE_DIR at the folder (the previous value comes
    // back in the destructor).
    explicit InProcessSimulator(bool setEnvironment = true);
    ~InProcessSimulator();
    InProcessSimulator(const InProcessSimulator&) = delete;
    InProcessSimulator& operator=(const InProcessSimulator&) = delete;

    const std::string& deviceDir() const { return dir_; }

    // Loggers appear in the device folder (and in the control device's count) at once.
    // Scenario errors throw std::runtime_error with the scenario's message.
    void addScenarioFile(const std::string& path);
    void addScenarioText(const std::string& xml);
    void addLogger(const LoggerConfig& config);

    void addFault(uint32_t id, const FaultRule& rule);
    void clearFaults(uint32_t id);
    void unplug(uint32_t id); // until replug()
    void replug(uint32_t id);

    // The same text commands as the control device's Control request (docs/simulator.md).
    // Returns the answer; throws std::runtime_error when the command is refused.
    std::string control(const std::string& command);

    LoggerState state(uint32_t id);
    // The lines the --log option would write for this logger, oldest first.
    std::vector<std::string> exchangeLog(uint32_t id);
    void clearExchangeLog(uint32_t id);
    // Anything else: runs fn on the server's thread with the logger's model.
    void withLogger(uint32_t id, const std::function<void(Logger&)>& fn);

private:
    struct Impl;
    std::string dir_;
    std::optional<std::string> previousEnv_;
    bool setEnvironment_;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
