#pragma once
// The driver side of platform/deviceio/DriverProtocol.h: one poll loop serving the
// control device and one device object per plugged logger of a Rack. Each device keeps
// one reply queue per client process, shared by that process's connections: its write
// handle queues an outcome, its read handle takes it, waiting up to the read's bound.
// Another process never sees that queue.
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
#include <sys/types.h>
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
        pid_t pid = 0;                  // the client process, which pairs its connections
        bool opened = false;
        Clock::time_point openBy; // a connection that sends no Open by then is closed
    };
    struct QueuedOutcome {
        std::optional<Bytes> reply;
        bool holdsRead = false;
        Clock::time_point ready;
    };
    struct PendingRead {
        int fd;
        uint32_t sequence;
        uint32_t count;
        Clock::time_point deadline;
    };
    // One client process's exchanges with one device.
    struct ClientQueue {
        std::deque<QueuedOutcome> outcomes;
        std::deque<PendingRead> reads;
        std::deque<PendingRead> held; // took a lost reply: answered empty at their bound
    };
    struct Device {
        int listener = -1;
        std::map<pid_t, ClientQueue> clients;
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
    // Closes the device's connections whose client has gone (of that process only, when given).
    void closeHungUp(std::optional<uint32_t> device, std::optional<pid_t> pid, int except);
    void dropReads(uint32_t id, ClientQueue& q, int fd);
    std::size_t connectionsOf(std::optional<uint32_t> device) const;
    void accept(int listener, std::optional<uint32_t> device);
    void receive(int fd);
    void handle(int fd, Connection& c, uint32_t op, uint32_t arg, const uint8_t* payload, std::size_t size);
    void handleIoctl(int fd, uint32_t code, const uint8_t* payload, std::size_t size);
    void deliver(uint32_t id, ClientQueue& q);
    void expire();
    void runTasks();
    int pollTimeoutMs(std::optional<Clock::time_point> next, bool listenersPaused) const;
    void send(int fd, uint32_t op, uint32_t arg, const uint8_t* payload = nullptr, std::size_t size = 0);

    std::string dir_;
    Rack& rack_;
    int wake_ = -1;
    int control_ = -1;
    std::map<int, Connection> connections_;
    std::map<uint32_t, Device> devices_;
    Clock::time_point listenersPausedUntil_{}; // out of descriptors: accept again after this
    std::atomic<bool> stopping_{false};
    std::mutex tasksMutex_;
    std::condition_variable tasksDone_;
    std::vector<Task*> tasks_;
};

} // namespace sim
