#include "simulator/server/DeviceServer.h"

#include "platform/deviceio/DriverProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr uint32_t kErrorInvalidFunction = 1;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidParameter = 87;
// A call from another thread that the server does not take up by then is a bug, not a wait.
constexpr auto kCallBound = std::chrono::seconds(10);
// Bounds against clients that misbehave: a real device's buffers are small too.
constexpr std::size_t kMaxConnectionsPerDevice = 64;
constexpr std::size_t kMaxQueuedOutcomes = 16; // a full device FIFO drops its oldest reply
constexpr std::size_t kMaxReadsPerConnection = 16;
// Out of descriptors, the listener stays readable: look at it again only after this.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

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
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // The socket is made under a hidden name and renamed once it listens, so its name
    // never stands for a socket that refuses connections; it is owner only whatever the
    // umask, and nobody can connect before listen(), so no wider mode is ever usable.
    const std::string hidden = dir_ + "/." + name;
    const sockaddr_un addr = addressOf(hidden);
    unlink(hidden.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        chmod(hidden.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 ||
        rename(hidden.c_str(), path.c_str()) != 0) {
        const std::string error = std::strerror(errno);
        close(fd);
        unlink(hidden.c_str());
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

// Forgets the connection's reads; one that held a lost reply completes empty.
void DeviceServer::dropReads(uint32_t id, ClientQueue& q, int fd)
{
    std::erase_if(q.reads, [fd](const PendingRead& r) { return r.fd == fd; });
    const auto held = std::erase_if(q.held, [fd](const PendingRead& r) { return r.fd == fd; });
    for (std::size_t i = 0; i < held; ++i)
        rack_.noteRead(id, std::nullopt);
}

void DeviceServer::closeConnection(int fd)
{
    const auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    const Connection gone = it->second;
    connections_.erase(it);
    close(fd);
    if (!gone.device)
        return;
    const auto d = devices_.find(*gone.device);
    if (d == devices_.end())
        return;
    const auto q = d->second.clients.find(gone.pid);
    if (q == d->second.clients.end())
        return;
    dropReads(*gone.device, q->second, fd);
    // A reply nobody waits for any more is lost with the process's last handle, as with
    // a real driver; kept, it would answer that program's next first read.
    const bool stillOpen = std::any_of(connections_.begin(), connections_.end(), [&](const auto& c) {
        return c.second.opened && c.second.device == gone.device && c.second.pid == gone.pid;
    });
    if (!stillOpen)
        d->second.clients.erase(q);
}

// A program that closes its handles and opens new ones at once can reach us before we
// saw the old ones go; taking them now keeps a late reply from outliving them.
void DeviceServer::closeHungUp(std::optional<uint32_t> device, std::optional<pid_t> pid, int except)
{
    std::vector<int> gone;
    for (const auto& [other, c] : connections_) {
        uint8_t b;
        // 0 with nothing left to read: the peer has closed; unread packets are served first.
        if (other != except && c.device == device && (!pid || c.pid == *pid) &&
            recv(other, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            gone.push_back(other);
    }
    for (int other : gone)
        closeConnection(other);
}

std::size_t DeviceServer::connectionsOf(std::optional<uint32_t> device) const
{
    return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(),
                                                  [&](const auto& c) { return c.second.device == device; }));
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
        const bool listenersPaused = Clock::now() < listenersPausedUntil_;
        if (!listenersPaused) {
            fds.push_back({control_, POLLIN, 0});
            listenerOf.push_back(std::nullopt);
            for (const auto& [id, device] : devices_) {
                fds.push_back({device.listener, POLLIN, 0});
                listenerOf.push_back(id);
            }
        }
        const std::size_t firstConnection = fds.size();
        for (const auto& [fd, c] : connections_)
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), pollTimeoutMs(replug, listenersPaused)) < 0 && errno != EINTR)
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
        expire();
    }
}

int DeviceServer::pollTimeoutMs(std::optional<Clock::time_point> next, bool listenersPaused) const
{
    const auto sooner = [&next](Clock::time_point t) { next = std::min(next.value_or(t), t); };
    if (listenersPaused)
        sooner(listenersPausedUntil_);
    for (const auto& [fd, c] : connections_)
        if (!c.opened)
            sooner(c.openBy);
    for (const auto& [id, d] : devices_) {
        for (const auto& [pid, q] : d.clients) {
            for (const PendingRead& r : q.reads)
                sooner(r.deadline);
            for (const PendingRead& r : q.held)
                sooner(r.deadline);
            if (!q.reads.empty() && !q.outcomes.empty())
                sooner(q.outcomes.front().ready);
        }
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
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                listenersPausedUntil_ = Clock::now() + kAcceptPause;
            return;
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        // Clients that have gone may not have been seen to go yet: they count for nothing.
        if (connectionsOf(device) >= kMaxConnectionsPerDevice)
            closeHungUp(device, std::nullopt, fd);
        if (connectionsOf(device) >= kMaxConnectionsPerDevice ||
            getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
            close(fd); // the client sees the hang-up instead of an OpenReply
            continue;
        }
        connections_[fd] = Connection{device, peer.pid, false,
                                      Clock::now() + std::chrono::milliseconds(driver::ReadTimeoutMs())};
    }
}

// One packet per call: poll reports the connection again while more are waiting.
void DeviceServer::receive(int fd)
{
    const auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    uint8_t buffer[sizeof(driver::Header) + driver::kMaxPayload];
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const ssize_t n = recvmsg(fd, &message, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Closed, failed, shorter than a header or longer than the largest message.
    if (n < static_cast<ssize_t>(sizeof(driver::Header)) || (message.msg_flags & MSG_TRUNC)) {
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
            closeHungUp(*c.device, c.pid, fd);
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
            const pid_t pid = c.pid;
            Outcome out = rack_.exchange(id, {payload, size});
            if (!rack_.isPlugged(id)) {
                reconcile(); // the cable came out with this frame
                return;
            }
            const auto ready = Clock::now() + std::chrono::milliseconds(out.reply ? out.latencyMs : 0);
            ClientQueue& q = devices_.at(id).clients[pid];
            q.outcomes.push_back({std::move(out.reply), out.holdsRead, ready});
            if (q.outcomes.size() > kMaxQueuedOutcomes)
                q.outcomes.pop_front();
            deliver(id, q);
        }
        return;
    case driver::Op::Read: {
        if (!c.device || size < sizeof(driver::ReadRequest)) {
            send(fd, op(driver::Op::ReadReply), arg);
            return;
        }
        driver::ReadRequest request;
        std::memcpy(&request, payload, sizeof request);
        ClientQueue& q = devices_.at(*c.device).clients[c.pid];
        const auto own = [fd](const PendingRead& r) { return r.fd == fd; };
        if (static_cast<std::size_t>(std::count_if(q.reads.begin(), q.reads.end(), own)) >=
            kMaxReadsPerConnection)
            q.reads.erase(std::find_if(q.reads.begin(), q.reads.end(), own));
        q.reads.push_back(
            {fd, arg, request.count, Clock::now() + std::chrono::milliseconds(request.timeoutMs)});
        deliver(*c.device, q);
        return;
    }
    case driver::Op::Cancel:
        if (c.device)
            dropReads(*c.device, devices_.at(*c.device).clients[c.pid], fd);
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

// Pairs the process's oldest read with its oldest outcome that is ready, as often as it can.
void DeviceServer::deliver(uint32_t id, ClientQueue& q)
{
    const auto now = Clock::now();
    while (!q.reads.empty() && !q.outcomes.empty() && q.outcomes.front().ready <= now) {
        const PendingRead r = q.reads.front();
        q.reads.pop_front();
        QueuedOutcome o = std::move(q.outcomes.front());
        q.outcomes.pop_front();
        if (!o.reply && o.holdsRead) {
            q.held.push_back(r); // the logger stays silent: nothing completes it before its bound
            continue;
        }
        if (o.reply && o.reply->size() > r.count)
            o.reply->resize(r.count);
        rack_.noteRead(id, o.reply);
        const Bytes& bytes = o.reply ? *o.reply : Bytes{};
        send(r.fd, op(driver::Op::ReadReply), r.sequence, bytes.data(), bytes.size());
    }
}

// Reads whose bound has passed complete empty; connections that never opened are closed.
void DeviceServer::expire()
{
    const auto now = Clock::now();
    std::vector<int> unopened;
    for (const auto& [fd, c] : connections_)
        if (!c.opened && c.openBy <= now)
            unopened.push_back(fd);
    for (int fd : unopened)
        closeConnection(fd);
    for (auto& [id, d] : devices_) {
        for (auto& [pid, q] : d.clients) {
            deliver(id, q);
            for (auto* reads : {&q.reads, &q.held}) {
                std::vector<PendingRead> expired;
                std::erase_if(*reads, [&](const PendingRead& r) {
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
