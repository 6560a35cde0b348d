#include "simulator/server/DeviceServer.h"

#include "platform/deviceio/DriverProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr uint32_t kErrorInvalidFunction = 1;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidParameter = 87;
// A call from another thread that the server does not take up by then is a bug, not a wait.
constexpr auto kCallBound = std::chrono::seconds(10);

uint32_t op(driver::Op o)
{
    return static_cast<uint32_t>(o);
}

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        throw std::runtime_error("socket path too long for a Unix socket: " + path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

std::string deviceName(uint32_t id)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%08X", driver::kDevicePrefix, id);
    return name;
}

} // namespace

DeviceServer::DeviceServer(std::string dir, Rack& rack) : dir_(std::move(dir)), rack_(rack)
{
    const std::string controlPath = dir_ + "/" + driver::kControlDeviceName;
    // A control socket that still answers belongs to a running driver: leave it alone.
    const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = addressOf(controlPath);
    const bool served =
        probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (probe >= 0)
        close(probe);
    if (served)
        throw std::runtime_error("another driver already serves " + dir_);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0)
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
    try {
        control_ = listen(driver::kControlDeviceName);
    } catch (...) {
        close(wake_);
        throw;
    }
    reconcile();
}

DeviceServer::~DeviceServer()
{
    while (!connections_.empty())
        closeConnection(connections_.begin()->first);
    while (!devices_.empty())
        closeDevice(devices_.begin()->first);
    close(control_);
    unlink((dir_ + "/" + driver::kControlDeviceName).c_str());
    close(wake_);
}

int DeviceServer::listen(const std::string& name)
{
    const std::string path = dir_ + "/" + name;
    const sockaddr_un addr = addressOf(path);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    unlink(path.c_str()); // a socket left behind by a driver that died
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        const std::string error = std::strerror(errno);
        close(fd);
        throw std::runtime_error("cannot serve " + path + ": " + error);
    }
    return fd;
}

// The sockets follow the rack: a plugged logger has its device object, an unplugged one none.
void DeviceServer::reconcile()
{
    const std::vector<uint32_t> plugged = rack_.plugged();
    std::vector<uint32_t> gone;
    for (const auto& [id, device] : devices_)
        if (std::find(plugged.begin(), plugged.end(), id) == plugged.end())
            gone.push_back(id);
    for (uint32_t id : gone)
        closeDevice(id);
    for (uint32_t id : plugged)
        if (!devices_.contains(id))
            devices_[id].listener = listen(deviceName(id));
}

void DeviceServer::closeDevice(uint32_t id)
{
    std::vector<int> fds;
    for (const auto& [fd, c] : connections_)
        if (c.device == id)
            fds.push_back(fd);
    for (int fd : fds)
        closeConnection(fd);
    close(devices_.at(id).listener);
    unlink((dir_ + "/" + deviceName(id)).c_str());
    devices_.erase(id);
}

void DeviceServer::closeConnection(int fd)
{
    const auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    const std::optional<uint32_t> device = it->second.device;
    connections_.erase(it);
    close(fd);
    if (!device)
        return;
    const auto d = devices_.find(*device);
    if (d == devices_.end())
        return;
    std::erase_if(d->second.reads, [fd](const PendingRead& r) { return r.fd == fd; });
    // A reply nobody waits for any more is lost with the last handle, as with a real
    // driver; kept, it would answer the next program's first read.
    const bool stillOpen = std::any_of(connections_.begin(), connections_.end(), [&](const auto& c) {
        return c.second.opened && c.second.device == device;
    });
    if (!stillOpen)
        d->second.outcomes.clear();
}

// A program that closes its handles and opens new ones at once can reach us before we
// saw the old ones go; taking them now keeps a late reply from outliving them.
void DeviceServer::closeHungUp(uint32_t device, int except)
{
    std::vector<int> gone;
    for (const auto& [other, c] : connections_) {
        uint8_t b;
        // 0 with nothing left to read: the peer has closed; unread packets are served first.
        if (other != except && c.device == device && recv(other, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            gone.push_back(other);
    }
    for (int other : gone)
        closeConnection(other);
}

void DeviceServer::stop()
{
    stopping_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const auto n = write(wake_, &one, sizeof one);
}

void DeviceServer::call(const std::function<void(Rack&)>& fn)
{
    Task task{fn, nullptr, false};
    std::unique_lock lock(tasksMutex_);
    tasks_.push_back(&task);
    const uint64_t one = 1;
    [[maybe_unused]] const auto n = write(wake_, &one, sizeof one);
    if (!tasksDone_.wait_for(lock, kCallBound, [&] { return task.done; })) {
        std::erase(tasks_, &task);
        throw std::runtime_error("the simulator's server thread does not answer");
    }
    if (task.error)
        std::rethrow_exception(task.error);
}

void DeviceServer::runTasks()
{
    uint64_t count = 0;
    [[maybe_unused]] const auto n = read(wake_, &count, sizeof count);
    std::lock_guard lock(tasksMutex_);
    for (Task* task : tasks_) {
        try {
            task->fn(rack_);
            reconcile();
        } catch (...) {
            task->error = std::current_exception();
        }
        task->done = true;
    }
    tasks_.clear();
    tasksDone_.notify_all();
}

void DeviceServer::run()
{
    std::vector<pollfd> fds;
    std::vector<std::optional<uint32_t>> listenerOf;
    while (!stopping_) {
        const std::optional<Clock::time_point> replug = rack_.replugDue();
        reconcile();
        fds.clear();
        listenerOf.clear();
        fds.push_back({wake_, POLLIN, 0});
        fds.push_back({control_, POLLIN, 0});
        listenerOf.push_back(std::nullopt);
        for (const auto& [id, device] : devices_) {
            fds.push_back({device.listener, POLLIN, 0});
            listenerOf.push_back(id);
        }
        const std::size_t firstConnection = fds.size();
        for (const auto& [fd, c] : connections_)
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), pollTimeoutMs(replug)) < 0 && errno != EINTR)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        if (fds[0].revents & POLLIN) {
            runTasks();
            continue; // the tasks may have closed or reused descriptors polled above
        }
        for (std::size_t i = 1; i < firstConnection; ++i)
            if (fds[i].revents & POLLIN)
                accept(fds[i].fd, listenerOf[i - 1]);
        for (std::size_t i = firstConnection; i < fds.size(); ++i)
            if (fds[i].revents)
                receive(fds[i].fd);
        expireReads();
    }
}

int DeviceServer::pollTimeoutMs(std::optional<Clock::time_point> next) const
{
    for (const auto& [id, d] : devices_) {
        for (const PendingRead& r : d.reads)
            next = std::min(next.value_or(r.deadline), r.deadline);
        if (!d.reads.empty() && !d.outcomes.empty())
            next = std::min(next.value_or(d.outcomes.front().ready), d.outcomes.front().ready);
    }
    if (!next)
        return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return static_cast<int>(std::clamp<int64_t>(wait, 0, 60000));
}

void DeviceServer::accept(int listener, std::optional<uint32_t> device)
{
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        connections_[fd] = Connection{device, false};
    }
}

// One packet per call: poll reports the connection again while more are waiting.
void DeviceServer::receive(int fd)
{
    const auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    uint8_t buffer[sizeof(driver::Header) + driver::kMaxPayload];
    const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n < static_cast<ssize_t>(sizeof(driver::Header))) { // closed, failed or malformed
        closeConnection(fd);
        return;
    }
    driver::Header h;
    std::memcpy(&h, buffer, sizeof h);
    handle(fd, it->second, static_cast<uint32_t>(h.op), h.arg, buffer + sizeof h,
           static_cast<std::size_t>(n) - sizeof h);
}

void DeviceServer::handle(int fd, Connection& c, uint32_t o, uint32_t arg, const uint8_t* payload,
                          std::size_t size)
{
    if (!c.opened) {
        if (o != op(driver::Op::Open)) {
            closeConnection(fd);
            return;
        }
        if (c.device && rack_.refuseOpen(*c.device)) {
            send(fd, op(driver::Op::OpenReply), kErrorAccessDenied);
            closeConnection(fd);
            return;
        }
        if (c.device)
            closeHungUp(*c.device, fd);
        c.opened = true;
        send(fd, op(driver::Op::OpenReply), 0);
        return;
    }
    switch (static_cast<driver::Op>(o)) {
    case driver::Op::Ioctl:
        if (c.device)
            send(fd, op(driver::Op::IoctlReply), kErrorInvalidFunction);
        else
            handleIoctl(fd, arg, payload, size);
        return;
    case driver::Op::Write:
        if (c.device) {
            const uint32_t id = *c.device;
            Outcome out = rack_.exchange(id, {payload, size});
            if (!rack_.isPlugged(id)) {
                reconcile(); // the cable came out with this frame
                return;
            }
            const auto ready = Clock::now() + std::chrono::milliseconds(out.reply ? out.latencyMs : 0);
            devices_.at(id).outcomes.push_back({std::move(out.reply), ready});
            deliver(id);
        }
        return;
    case driver::Op::Read: {
        if (!c.device || size < sizeof(driver::ReadRequest)) {
            send(fd, op(driver::Op::ReadReply), arg);
            return;
        }
        driver::ReadRequest request;
        std::memcpy(&request, payload, sizeof request);
        devices_.at(*c.device).reads.push_back(
            {fd, arg, request.count, Clock::now() + std::chrono::milliseconds(request.timeoutMs)});
        deliver(*c.device);
        return;
    }
    case driver::Op::Cancel:
        if (c.device)
            std::erase_if(devices_.at(*c.device).reads, [fd](const PendingRead& r) { return r.fd == fd; });
        return;
    case driver::Op::Control: {
        if (c.device) {
            const std::string refused = "control commands go to the control device";
            send(fd, op(driver::Op::ControlReply), 1, reinterpret_cast<const uint8_t*>(refused.data()),
                 refused.size());
            return;
        }
        const ControlAnswer answer = rack_.control({reinterpret_cast<const char*>(payload), size});
        send(fd, op(driver::Op::ControlReply), answer.ok ? 0 : 1,
             reinterpret_cast<const uint8_t*>(answer.text.data()),
             std::min<std::size_t>(answer.text.size(), driver::kMaxPayload));
        reconcile();
        return;
    }
    default:
        closeConnection(fd); // a client that speaks another protocol
        return;
    }
}

void DeviceServer::handleIoctl(int fd, uint32_t code, const uint8_t* payload, std::size_t size)
{
    const std::vector<uint32_t> plugged = rack_.plugged();
    uint8_t out[4];
    if (code == driver::kIoctlDeviceCount) {
        putLe(out, static_cast<uint32_t>(plugged.size()), 4);
        send(fd, op(driver::Op::IoctlReply), 0, out, sizeof out);
        return;
    }
    if (code == driver::kIoctlDeviceUniqueId) {
        const auto index = static_cast<int32_t>(size >= 4 ? le(payload, 4) : UINT32_MAX);
        if (size < 4 || index < 0 || static_cast<std::size_t>(index) >= plugged.size()) {
            send(fd, op(driver::Op::IoctlReply), kErrorInvalidParameter);
            return;
        }
        putLe(out, plugged[static_cast<std::size_t>(index)], 4);
        send(fd, op(driver::Op::IoctlReply), 0, out, sizeof out);
        return;
    }
    send(fd, op(driver::Op::IoctlReply), kErrorInvalidFunction);
}

void DeviceServer::deliver(uint32_t id)
{
    Device& d = devices_.at(id);
    const auto now = Clock::now();
    while (!d.reads.empty() && !d.outcomes.empty() && d.outcomes.front().ready <= now) {
        const PendingRead r = d.reads.front();
        d.reads.pop_front();
        QueuedOutcome o = std::move(d.outcomes.front());
        d.outcomes.pop_front();
        if (o.reply && o.reply->size() > r.count)
            o.reply->resize(r.count);
        rack_.noteRead(id, o.reply);
        const Bytes& bytes = o.reply ? *o.reply : Bytes{};
        send(r.fd, op(driver::Op::ReadReply), r.sequence, bytes.data(), bytes.size());
    }
}

void DeviceServer::expireReads()
{
    const auto now = Clock::now();
    for (auto& [id, d] : devices_) {
        deliver(id);
        std::vector<PendingRead> expired;
        std::erase_if(d.reads, [&](const PendingRead& r) {
            if (r.deadline > now)
                return false;
            expired.push_back(r);
            return true;
        });
        for (const PendingRead& r : expired) {
            rack_.noteRead(id, std::nullopt);
            send(r.fd, op(driver::Op::ReadReply), r.sequence);
        }
    }
}

void DeviceServer::send(int fd, uint32_t o, uint32_t arg, const uint8_t* payload, std::size_t size)
{
    uint8_t buffer[sizeof(driver::Header) + driver::kMaxPayload];
    const driver::Header h{static_cast<driver::Op>(o), arg};
    std::memcpy(buffer, &h, sizeof h);
    size = std::min<std::size_t>(size, driver::kMaxPayload);
    if (size > 0)
        std::memcpy(buffer + sizeof h, payload, size);
    // A peer that has gone shows as a hang-up at the next poll.
    [[maybe_unused]] const auto sent = ::send(fd, buffer, sizeof h + size, MSG_NOSIGNAL);
}

} // namespace sim
