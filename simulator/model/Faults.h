#pragma once
// Faults on demand: rules that spoil chosen exchanges of one logger.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class FaultKind {
    NoReply,    // the frame reaches the logger, its reply is lost
    ShortReply, // only the first `value` bytes of the reply arrive
    WrongEcho,  // byte 0 of the reply is spoiled
    Latency,    // the reply arrives `value` ms late
    Unplug,     // the cable is pulled as the frame goes out; back after `value` ms (0: on demand)
    RefuseOpen, // opening the device object is refused (ERROR_ACCESS_DENIED)
    FlipBit,    // one bit of a stored record is flipped (applied once, when the rule is added)
    ClearSerial // programming firmware clears the serial number whatever the versions
};

// A rule matches every exchange, or only frames of one command code, or only one
// exchange number (1 = the logger's first frame). times < 0: no limit.
struct FaultRule {
    FaultKind kind = FaultKind::NoReply;
    std::optional<uint8_t> command{};
    std::optional<uint64_t> exchange{};
    uint32_t value = 0;
    int times = -1;
    // FlipBit only: which record (0 = oldest), byte 0..7 and bit 0..7.
    uint32_t record = 0;
    uint8_t byte = 5;
    uint8_t bit = 0;
    // NoReply only: the read stays pending until its bound, as a real driver's read of a
    // silent logger does. Off for rules built in code (tests stay fast); the text form
    // (scenario files, control requests) holds unless it says instant=1.
    bool holdRead = false;
};

// What the matching rules do to one exchange.
struct ExchangeFaults {
    bool noReply = false;
    bool holdRead = false; // the lost reply's read waits for its bound
    std::optional<std::size_t> shortLength;
    bool wrongEcho = false;
    uint32_t latencyMs = 0;
    std::optional<uint32_t> unplugForMs; // set: unplug, 0 = until replugged on demand
};

// Builds a rule from its text form: kind=noreply|short|echo|latency|unplug|refuse|flip|
// clearserial with bytes=, ms=, replug=, record=, byte=, bit=, code=, exchange=, times=,
// instant=. Throws std::invalid_argument with a message naming the bad key.
FaultRule parseFaultRule(const std::map<std::string, std::string>& fields);

class FaultPlan {
public:
    void add(const FaultRule& rule);
    void clear() { rules_.clear(); }
    ExchangeFaults onExchange(uint64_t exchangeNumber, uint8_t command);
    // Each wears out one use of a matching rule.
    bool refuseOpen() { return take(FaultKind::RefuseOpen); }
    bool clearsSerial() { return take(FaultKind::ClearSerial); }

private:
    bool take(FaultKind kind);

    std::vector<FaultRule> rules_;
};

} // namespace sim
