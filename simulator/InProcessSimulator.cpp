/*
 * Runs a device server on its own thread over a temporary folder and passes each request to it as
 * a function given to call(). The functions capture locals by reference and their results are read
 * right afterwards, which relies on call() returning only once the function has run. The folder
 * and the environment variable belong to this object and are undone when it goes.
 */
#include "simulator/InProcessSimulator.h"

#include "platform/deviceio/DriverProtocol.h"
#include "simulator/model/Rack.h"
#include "simulator/model/Scenario.h"
#include "simulator/server/DeviceServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace sim {

namespace {

// mkdtemp replaces the six X in place, so the returned pattern is the name of the new folder. An
// unset or empty TMPDIR falls back to /tmp.
std::string makeTemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavro-sim-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a device folder from " + pattern + ": " +
                                 std::strerror(errno));
    return pattern;
}

} // namespace

// The member order matters: the server is built on the rack, so the rack comes first and is
// destroyed after it. The thread starts in the constructor's body, once both exist.
struct InProcessSimulator::Impl {
    explicit Impl(const std::string& dir) : server(dir, rack)
    {
        // Set before the thread starts, while nothing else can touch the rack.
        rack.keepLog(true);
        thread = std::thread([this] { server.run(); });
    }
    ~Impl()
    {
        // The stop must come first: join waits for run() to return, and a std::thread destroyed
        // without a join ends the program.
        server.stop();
        thread.join();
    }
    Rack rack;
    DeviceServer server;
    std::thread thread;
};

InProcessSimulator::InProcessSimulator(bool setEnvironment)
    : dir_(makeTemporaryFolder()), setEnvironment_(setEnvironment)
{
    try {
        impl_ = std::make_unique<Impl>(dir_);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the folder is
        // removed here.
        std::filesystem::remove_all(dir_);
        throw;
    }
    if (setEnvironment_) {
        // The old value is copied before setenv replaces it; no value stays distinct from an empty
        // one, so that the destructor can unset the variable again.
        if (const char* previous = std::getenv(driver::kDeviceDirVariable))
            previousEnv_ = previous;
        setenv(driver::kDeviceDirVariable, dir_.c_str(), 1);
    }
}

InProcessSimulator::~InProcessSimulator()
{
    // The server and its thread end before their folder is deleted. The error_code form keeps a
    // failed removal from throwing out of the destructor.
    impl_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    if (setEnvironment_) {
        if (previousEnv_)
            setenv(driver::kDeviceDirVariable, previousEnv_->c_str(), 1);
        else
            unsetenv(driver::kDeviceDirVariable);
    }
}

void InProcessSimulator::addScenarioFile(const std::string& path)
{
    // The scenario is read before the server is involved, so an error in it throws here with no
    // logger added.
    const std::vector<LoggerConfig> loggers = loadScenarioFile(path);
    impl_->server.call([&](Rack& rack) {
        for (const LoggerConfig& c : loggers)
            rack.add(c);
    });
}

void InProcessSimulator::addScenarioText(const std::string& xml)
{
    const std::vector<LoggerConfig> loggers = parseScenario(xml);
    impl_->server.call([&](Rack& rack) {
        for (const LoggerConfig& c : loggers)
            rack.add(c);
    });
}

void InProcessSimulator::addLogger(const LoggerConfig& config)
{
    impl_->server.call([&](Rack& rack) { rack.add(config); });
}

void InProcessSimulator::addFault(uint32_t id, const FaultRule& rule)
{
    impl_->server.call([&](Rack& rack) { rack.addFault(id, rule); });
}

void InProcessSimulator::clearFaults(uint32_t id)
{
    impl_->server.call([&](Rack& rack) { rack.clearFaults(id); });
}

void InProcessSimulator::unplug(uint32_t id)
{
    impl_->server.call([&](Rack& rack) { rack.unplug(id); });
}

void InProcessSimulator::replug(uint32_t id)
{
    impl_->server.call([&](Rack& rack) { rack.replug(id); });
}

std::string InProcessSimulator::control(const std::string& command)
{
    // The refusal is thrown only after call() is back, thus on the caller's thread and not inside
    // the server's.
    ControlAnswer answer;
    impl_->server.call([&](Rack& rack) { answer = rack.control(command); });
    if (!answer.ok)
        throw std::runtime_error(answer.text);
    return answer.text;
}

LoggerState InProcessSimulator::state(uint32_t id)
{
    LoggerState s;
    impl_->server.call([&](Rack& rack) { s = rack.state(id); });
    return s;
}

std::vector<std::string> InProcessSimulator::exchangeLog(uint32_t id)
{
    std::vector<std::string> lines;
    impl_->server.call([&](Rack& rack) { lines = rack.log(id); });
    return lines;
}

void InProcessSimulator::clearExchangeLog(uint32_t id)
{
    impl_->server.call([&](Rack& rack) { rack.clearLog(id); });
}

// The Logger reference is meant for use inside fn; kept for later, it would be used outside the
// server's thread.
void InProcessSimulator::withLogger(uint32_t id, const std::function<void(Logger&)>& fn)
{
    impl_->server.call([&](Rack& rack) { fn(rack.logger(id)); });
}

} // namespace sim
