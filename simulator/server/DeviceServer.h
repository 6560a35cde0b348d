#pragma once
// The driver side of platform/deviceio/DriverProtocol.h: one poll loop serving the
// control device and one device object per plugged logger of a Rack. Each device keeps
// one reply queue shared by all its connections: a write queues its outcome, the next
// read (on any connection of that device) takes it, waiting up to its timeout.
#include "simulator/model/Rack.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class DeviceServer {
public:
    // dir must have passed prepareDeviceDir. Throws std::runtime_error when the control
    // socket cannot be made, or another driver already serves the folder.
    DeviceServer(std::string dir, Rack& rack);
    ~DeviceServer(); // closes every connection and removes the sockets
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    // Serves until stop(); any thread may call stop(), a signal handler too.
    void run();
    void stop();

    // From another thread while run() is going: runs fn on the server's thread with the
    // rack, then brings the sockets in line with it. Rethrows what fn throws.
    void call(const std::function<void(Rack&)>& fn);

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        std::optional<uint32_t> device; // none: the control device
        bool opened = false;
    };
    struct QueuedOutcome {
        std::optional<Bytes> reply;
        Clock::time_point ready;
    };
    struct PendingRead {
        int fd;
        uint32_t sequence;
        uint32_t count;
        Clock::time_point deadline;
    };
    struct Device {
        int listener = -1;
        std::deque<QueuedOutcome> outcomes;
        std::deque<PendingRead> reads;
    };
    struct Task {
        std::function<void(Rack&)> fn;
        std::exception_ptr error;
        bool done = false;
    };

    int listen(const std::string& name);
    void reconcile();
    void closeDevice(uint32_t id);
    void closeConnection(int fd);
    void closeHungUp(uint32_t device, int except);
    void accept(int listener, std::optional<uint32_t> device);
    void receive(int fd);
    void handle(int fd, Connection& c, uint32_t op, uint32_t arg, const uint8_t* payload, std::size_t size);
    void handleIoctl(int fd, uint32_t code, const uint8_t* payload, std::size_t size);
    void deliver(uint32_t id);
    void expireReads();
    void runTasks();
    int pollTimeoutMs(std::optional<Clock::time_point> next) const;
    void send(int fd, uint32_t op, uint32_t arg, const uint8_t* payload = nullptr, std::size_t size = 0);

    std::string dir_;
    Rack& rack_;
    int wake_ = -1;
    int control_ = -1;
    std::map<int, Connection> connections_;
    std::map<uint32_t, Device> devices_;
    std::atomic<bool> stopping_{false};
    std::mutex tasksMutex_;
    std::condition_variable tasksDone_;
    std::vector<Task*> tasks_;
};

} // namespace sim
