/*
 * Keeps a set of loggers by identifier and routes driver exchanges and text commands to them. An
 * exchange is logged, counted and shown to the logger's fault plan, which can unplug the logger
 * before its model sees the frame or alter the reply afterwards. The reply is handed back with its
 * latency, but it enters the log only when the caller reports the read through noteRead. Timed
 * replugging happens only inside replugDue, so the caller has to keep calling it.
 */
#include "simulator/model/Rack.h"

#include "simulator/model/ExchangeLog.h"
#include "simulator/model/Numbers.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

constexpr std::string_view kHelp =
    "commands: list | state ID | fault ID kind=... [key=value ...] | clear ID | "
    "unplug ID [replug=MS] | replug ID | firmware ID high=N low=N | help";

// The 0x prefix is optional and the base is 16 either way, so "10" means logger 16. A value past
// 32 bits comes back from from_chars as an error, and the end check refuses leftovers such as the
// G of "1G".
uint32_t parseId(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    uint32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, 16);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("'" + std::string(text) + "' is not a logger identifier (hexadecimal)");
    return id;
}

// Splits at the first '=', so a value may contain '=' itself or be empty. When a key is repeated,
// its last value wins.
std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, std::size_t from)
{
    std::map<std::string, std::string> fields;
    for (std::size_t i = from; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::invalid_argument("'" + words[i] + "' is not key=value");
        fields[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return fields;
}

// The 14 comment bytes between quotes, blanks kept; a byte outside printable ASCII as \xNN.
std::string commentText(const std::array<uint8_t, 14>& comment)
{
    std::string t = "\"";
    for (uint8_t b : comment) {
        // Quotes and backslashes are escaped too, so a comment byte can't close the text early or
        // pass for the start of an escape.
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\')
            t += static_cast<char>(b);
        else
            t += "\\x" + hexByte(b);
    }
    return t + "\"";
}

std::string pointerText(const FlashPointer& p)
{
    return std::to_string(p.page) + "/" + std::to_string(p.offset);
}

} // namespace

Rack::Rack(SteadyClock now) : now_(std::move(now)) {}

void Rack::add(const LoggerConfig& config)
{
    if (has(config.uniqueId))
        throw std::invalid_argument("logger " + hexId(config.uniqueId) + " is already present");
    Entry e;
    // Built before either container is touched, so a configuration the model refuses leaves the
    // rack as it was.
    e.logger = std::make_unique<Logger>(config, now_);
    loggers_.emplace(config.uniqueId, std::move(e));
    order_.push_back(config.uniqueId);
    // Faults come last because addFault looks the logger up in loggers_, and a flip rule needs the
    // model's records to be there.
    for (const FaultRule& rule : config.faults)
        addFault(config.uniqueId, rule);
}

std::vector<uint32_t> Rack::plugged() const
{
    std::vector<uint32_t> ids;
    // Walks order_ because the map would give the loggers sorted by identifier.
    std::copy_if(order_.begin(), order_.end(), std::back_inserter(ids),
                 [this](uint32_t id) { return loggers_.at(id).plugged; });
    return ids;
}

bool Rack::isPlugged(uint32_t id) const
{
    return entry(id).plugged;
}

Rack::Entry& Rack::entry(uint32_t id)
{
    const auto it = loggers_.find(id);
    if (it == loggers_.end())
        throw std::out_of_range("no logger " + hexId(id));
    return it->second;
}

const Rack::Entry& Rack::entry(uint32_t id) const
{
    return const_cast<Rack*>(this)->entry(id);
}

Logger& Rack::logger(uint32_t id)
{
    return *entry(id).logger;
}

void Rack::write(Entry& e, char direction, uint32_t id, const std::optional<Bytes>& bytes)
{
    if (!logSink_ && !keepLog_)
        return;
    const std::string line = exchangeLine(direction, id, bytes);
    if (logSink_)
        logSink_(line);
    if (keepLog_)
        e.log.push_back(line);
}

Outcome Rack::exchange(uint32_t id, std::span<const uint8_t> frame)
{
    Entry& e = entry(id);
    // Logged before any fault acts, so the log also shows frames that end in an unplug or in
    // silence.
    write(e, 'W', id, Bytes(frame.begin(), frame.end()));
    const uint8_t code = frame.empty() ? 0 : frame[0];
    // The counter goes up first, so the first exchange is number 1. Exchanges that get no reply
    // are counted as well.
    const ExchangeFaults faults = e.faults.onExchange(++e.exchanges, code);
    // Tests that a value is present, not that it is above zero: 0 still unplugs, with no timed
    // return. The model doesn't see this frame, so its state stays unchanged.
    if (faults.unplugForMs) {
        unplug(id, *faults.unplugForMs);
        return {};
    }
    Outcome out;
    // Runs before the reply faults, so a command whose reply is then lost or damaged has still
    // taken effect in the logger.
    out.reply = e.logger->handle(frame);
    if (!out.reply && noteSink_)
        noteSink_("logger " + hexId(id) + ": no answer to command code " + std::to_string(code));
    // A logger that does not know the code stays silent: its read waits for its bound.
    if (!out.reply)
        return {.reply = std::nullopt, .latencyMs = 0, .holdsRead = true};
    if (faults.noReply)
        return {.reply = std::nullopt, .latencyMs = 0, .holdsRead = faults.holdRead};
    // Inverting all bits makes the first byte certain to differ: 0x01 becomes 0xFE.
    if (faults.wrongEcho && !out.reply->empty())
        (*out.reply)[0] ^= 0xFF;
    // A length of 5 cuts an 8-byte reply to 5 bytes. Longer lengths are ignored, since resize
    // would otherwise pad the reply with zeros.
    if (faults.shortLength && *faults.shortLength < out.reply->size())
        out.reply->resize(*faults.shortLength);
    out.latencyMs = faults.latencyMs;
    return out;
}

void Rack::noteRead(uint32_t id, const std::optional<Bytes>& bytes)
{
    write(entry(id), 'R', id, bytes);
}

bool Rack::refuseOpen(uint32_t id)
{
    return entry(id).faults.refuseOpen();
}

void Rack::addFault(uint32_t id, const FaultRule& rule)
{
    Entry& e = entry(id);
    // A flip changes the stored record itself and is not kept in the plan, so clearFaults doesn't
    // undo it. The same flip applied twice restores the bit.
    if (rule.kind != FaultKind::FlipBit) {
        e.faults.add(rule);
        return;
    }
    if (!e.logger->flipRecordBit(rule.record, rule.byte, rule.bit))
        throw std::invalid_argument("fault flip: logger " + hexId(id) + " has no record " +
                                    std::to_string(rule.record) + " (it holds " +
                                    std::to_string(e.logger->recordCount()) + ")");
}

void Rack::clearFaults(uint32_t id)
{
    entry(id).faults.clear();
}

void Rack::unplug(uint32_t id, uint32_t replugAfterMs)
{
    Entry& e = entry(id);
    e.plugged = false;
    // Drops an earlier schedule, so a plain unplug after a timed one keeps the logger out until
    // replug is called.
    e.replugAt.reset();
    if (replugAfterMs > 0)
        e.replugAt = now_() + std::chrono::milliseconds(replugAfterMs);
}

void Rack::replug(uint32_t id)
{
    Entry& e = entry(id);
    e.plugged = true;
    // Left set, the old time would still be reported by replugDue for a logger that is already
    // back.
    e.replugAt.reset();
}

std::optional<Rack::TimePoint> Rack::replugDue()
{
    const TimePoint now = now_();
    std::optional<TimePoint> next;
    for (auto& entry : loggers_) {
        Entry& e = entry.second;
        if (!e.replugAt)
            continue;
        // A time equal to now counts as due. With loggers due at 100, 250 and 400 and now at 100,
        // the first is plugged back and 250 is returned.
        if (*e.replugAt <= now) {
            e.plugged = true;
            e.replugAt.reset();
        } else if (!next || *e.replugAt < *next) {
            next = e.replugAt;
        }
    }
    return next;
}

const std::vector<std::string>& Rack::log(uint32_t id) const
{
    return entry(id).log;
}

void Rack::clearLog(uint32_t id)
{
    entry(id).log.clear();
}

LoggerState Rack::state(uint32_t id) const
{
    const Entry& e = entry(id);
    LoggerState s = e.logger->state();
    // The plug state and the exchange count live in the rack's entry, so they are filled in over
    // the model's snapshot.
    s.plugged = e.plugged;
    s.exchanges = e.exchanges;
    return s;
}

std::string Rack::describe(uint32_t id) const
{
    const LoggerState s = state(id);
    std::ostringstream out;
    // The int{} conversions matter: a stream prints a uint8_t as a character, not as a number.
    out << "plugged=" << s.plugged << "\nserial=" << s.serial << "\ninhibited=" << s.inhibited
        << "\nclock=" << s.clock << "\nperiod=" << s.settings.samplingPeriod
        << "\nmode=" << int{s.settings.mode} << "\ncalibration=" << int{s.calibrationMode}
        << "\nflowtest=" << s.flowTest << "\ncorrection=" << s.clockCorrection
        << "\nexchanges=" << s.exchanges << "\nrecords=" << s.records.size()
        << "\nwrite=" << pointerText(s.writePointer) << "\nread=" << pointerText(s.readPointer);
    // Every setting a parameter write changes, so that a write can be checked from outside.
    const RecordingSettings& r = s.settings;
    out << "\nstart=" << r.programmedStart << "\ntrigger=" << r.triggerPeriod
        << "\nthreshold1=" << r.threshold1 << "\nthreshold2=" << r.threshold2 << "\nscale=" << int{r.scale}
        << "\nfastcharge=" << int{r.fastCharge} << "\ncomment=" << commentText(r.comment) << "\ncontext112=";
    for (std::size_t a = cell::PulseWeight; a < cell::FlowTimeBase + 4; ++a)
        out << (a == cell::PulseWeight ? "" : " ") << hexByte(s.eeprom[a]);
    out << "\n";
    return out.str();
}

// Words are split at whitespace, so a value can't contain a blank. Exceptions from the parsers and
// the rack's own calls become a failed answer carrying their message.
ControlAnswer Rack::control(std::string_view command)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(command)};
    for (std::string w; in >> w;)
        words.push_back(w);
    try {
        if (words.empty() || words[0] == "help")
            return {true, std::string(kHelp)};
        if (words[0] == "list") {
            std::string text;
            for (uint32_t id : order_)
                text += hexId(id) + (loggers_.at(id).plugged ? " plugged\n" : " unplugged\n");
            return {true, text};
        }
        if (words.size() < 2)
            throw std::invalid_argument(words[0] + ": the logger identifier is missing");
        const uint32_t id = parseId(words[1]);
        // Called only for its exception: an unknown identifier is reported before the command word
        // or its arguments are looked at.
        entry(id);
        if (words[0] == "state" && words.size() == 2)
            return {true, describe(id)};
        if (words[0] == "fault") {
            addFault(id, parseFaultRule(keyValues(words, 2)));
            return {true, "ok"};
        }
        if (words[0] == "clear" && words.size() == 2) {
            clearFaults(id);
            return {true, "ok"};
        }
        if (words[0] == "unplug") {
            const auto fields = keyValues(words, 2);
            // Goes through the fault parser so that replug= is read the same way here as in a
            // fault rule; "0" stands for no timed return.
            FaultRule rule = parseFaultRule(
                {{"kind", "unplug"}, {"replug", fields.contains("replug") ? fields.at("replug") : "0"}});
            // The count is 0 or 1, so only an empty list or replug alone passes. With replug=500
            // x=1 the sizes are 2 and 1, and the command is refused.
            if (fields.size() > fields.count("replug"))
                throw std::invalid_argument("unplug: only replug=MS may follow the identifier");
            unplug(id, rule.value);
            return {true, "ok"};
        }
        if (words[0] == "firmware" && words.size() == 4) {
            const auto f = keyValues(words, 2);
            // Also catches a repeated key: "high=1 high=2" has the right number of words but
            // leaves low missing.
            const auto part = [&f](const char* key) {
                const auto v = f.contains(key) ? parseWholeNumber(f.at(key), 255) : std::nullopt;
                if (!v)
                    throw std::invalid_argument(std::string("firmware: ") + key + "= takes 0 to 255");
                return static_cast<uint8_t>(*v);
            };
            Entry& e = entry(id);
            e.logger->programFirmware(part("high"), part("low"), e.faults.clearsSerial());
            return {true, "ok"};
        }
        if (words[0] == "replug" && words.size() == 2) {
            replug(id);
            return {true, "ok"};
        }
        // Known commands with the wrong number of words end here too, such as "clear" with
        // something after the identifier.
        return {false, "unknown or malformed command '" + std::string(command) + "'; " + std::string(kHelp)};
    } catch (const std::exception& error) {
        return {false, error.what()};
    }
}

} // namespace sim
