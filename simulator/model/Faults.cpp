/*
 * Turns the text form of a fault into a rule and decides which rules apply as the logger is used.
 * Parsing checks keys and ranges, so a misspelt key is an error and not a rule that silently does
 * nothing. The plan then keeps the rules in the order they were added; onExchange merges the
 * effects of those that match a frame, while take serves the kinds that act outside exchanges.
 * Both use up a limited rule as it fires and remove it once its count reaches 0.
 */
#include "simulator/model/Faults.h"

#include "simulator/model/Numbers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace sim {

namespace {

const std::map<std::string, FaultKind>& kindsByName()
{
    static const std::map<std::string, FaultKind> kinds{
        {"noreply", FaultKind::NoReply}, {"short", FaultKind::ShortReply},
        {"echo", FaultKind::WrongEcho},  {"latency", FaultKind::Latency},
        {"unplug", FaultKind::Unplug},   {"refuse", FaultKind::RefuseOpen},
        {"flip", FaultKind::FlipBit},    {"clearserial", FaultKind::ClearSerial}};
    return kinds;
}

// Shown in the messages for a missing or unknown kind; a kind added to kindsByName has to be added
// here by hand.
constexpr const char* kKinds = " (noreply, short, echo, latency, unplug, refuse, flip, clearserial)";

// Rules that spoil something other than an exchange.
bool outsideExchanges(FaultKind kind)
{
    return kind == FaultKind::RefuseOpen || kind == FaultKind::ClearSerial;
}

// The key must be present, since at() throws std::out_of_range otherwise; the parser passes keys
// it has just met in the same map.
uint64_t number(const std::map<std::string, std::string>& fields, const std::string& key, uint64_t max)
{
    const std::string& text = fields.at(key);
    const auto v = parseWholeNumber(text, max);
    if (!v)
        throw std::invalid_argument("fault: " + key + "=" + text + " is not a whole number from 0 to " +
                                    std::to_string(max));
    return *v;
}

} // namespace

FaultRule parseFaultRule(const std::map<std::string, std::string>& fields)
{
    const auto kind = fields.find("kind");
    if (kind == fields.end())
        throw std::invalid_argument(std::string("fault: kind= is missing") + kKinds);
    const auto known = kindsByName().find(kind->second);
    if (known == kindsByName().end())
        throw std::invalid_argument("fault: unknown kind '" + kind->second + "'" + kKinds);
    FaultRule rule;
    rule.kind = known->second;
    // A lost reply in text form holds the read by default; instant=1 turns that off in the loop
    // below.
    rule.holdRead = rule.kind == FaultKind::NoReply;
    // Each kind takes its own value key; the selectors apply to every kind but flip.
    const std::map<FaultKind, std::string> valueKeys{
        {FaultKind::ShortReply, "bytes"}, {FaultKind::Latency, "ms"}, {FaultKind::Unplug, "replug"}};
    const auto valueKey = valueKeys.find(rule.kind);
    const bool flip = rule.kind == FaultKind::FlipBit;
    // code= and exchange= choose among frames, so they are refused for kinds that do not act on a
    // frame.
    const bool selectable = !flip && !outsideExchanges(rule.kind);
    for (const auto& field : fields) {
        const std::string& key = field.first;
        if (key == "kind")
            continue;
        // A key is accepted only by the branch that fits the rule's kind; for example, ms= is read
        // for latency but falls through to the error for short.
        if (valueKey != valueKeys.end() && key == valueKey->second)
            rule.value = static_cast<uint32_t>(number(fields, key, std::numeric_limits<uint32_t>::max()));
        else if (flip && key == "record")
            rule.record = static_cast<uint32_t>(number(fields, key, std::numeric_limits<uint32_t>::max()));
        else if (flip && key == "byte")
            rule.byte = static_cast<uint8_t>(number(fields, key, 7));
        else if (flip && key == "bit")
            rule.bit = static_cast<uint8_t>(number(fields, key, 7));
        else if (selectable && key == "code")
            rule.command = static_cast<uint8_t>(number(fields, key, 255));
        else if (selectable && key == "exchange")
            rule.exchange = number(fields, key, std::numeric_limits<uint64_t>::max());
        else if (rule.kind == FaultKind::NoReply && key == "instant")
            rule.holdRead = number(fields, key, 1) == 0;
        else if (!flip && key == "times")
            rule.times = static_cast<int>(number(fields, key, std::numeric_limits<int>::max()));
        else
            throw std::invalid_argument("fault " + kind->second + ": unexpected key '" + key + "'");
    }
    // Without this check a forgotten length would leave value at 0 and cut the reply to nothing.
    // An unplug rule needs no such check, because 0 has a meaning of its own there.
    if (rule.kind == FaultKind::ShortReply && !fields.contains("bytes"))
        throw std::invalid_argument("fault short: bytes= is missing");
    if (rule.kind == FaultKind::Latency && !fields.contains("ms"))
        throw std::invalid_argument("fault latency: ms= is missing");
    // A rule for one exchange number can only ever fire once.
    if (rule.exchange && rule.times < 0)
        rule.times = 1;
    return rule;
}

void FaultPlan::add(const FaultRule& rule)
{
    // A flip is not kept because it acts on a stored record and not on later exchanges. A count of
    // 0 means used up, so such a rule must not enter the list.
    if (rule.kind != FaultKind::FlipBit && rule.times != 0)
        rules_.push_back(rule);
}

ExchangeFaults FaultPlan::onExchange(uint64_t exchangeNumber, uint8_t command)
{
    ExchangeFaults out;
    for (FaultRule& rule : rules_) {
        // Skipping here, before the count is lowered, keeps refuse and clearserial rules from
        // wearing out on ordinary frames.
        if (outsideExchanges(rule.kind) || (rule.command && *rule.command != command) ||
            (rule.exchange && *rule.exchange != exchangeNumber))
            continue;
        switch (rule.kind) {
        case FaultKind::NoReply:
            out.noReply = true;
            out.holdRead = out.holdRead || rule.holdRead;
            break;
        case FaultKind::ShortReply:
            // The shortest limit wins: rules for 5 and 3 bytes together leave 3.
            out.shortLength = std::min<std::size_t>(out.shortLength.value_or(rule.value), rule.value);
            break;
        case FaultKind::WrongEcho:
            out.wrongEcho = true;
            break;
        case FaultKind::Latency:
            // Delays add up, so rules of 100 and 250 ms give 350 ms.
            out.latencyMs += rule.value;
            break;
        case FaultKind::Unplug:
            // With several unplug rules the one added last decides.
            out.unplugForMs = rule.value;
            break;
        case FaultKind::RefuseOpen:
        case FaultKind::FlipBit:
        case FaultKind::ClearSerial:
            break;
        }
        if (rule.times > 0)
            --rule.times;
    }
    // Erasing waits until the loop is over, as removing elements inside it would invalidate its
    // iterators. Unlimited rules stay negative and so never match.
    std::erase_if(rules_, [](const FaultRule& r) { return r.times == 0; });
    return out;
}

bool FaultPlan::take(FaultKind kind)
{
    // Only the first rule of the kind is used per call, so two rules with times=1 serve two calls.
    const auto rule =
        std::find_if(rules_.begin(), rules_.end(), [kind](const FaultRule& r) { return r.kind == kind; });
    if (rule == rules_.end())
        return false;
    // The first test shields unlimited rules: their negative count is neither lowered nor
    // compared.
    if (rule->times > 0 && --rule->times == 0)
        rules_.erase(rule);
    return true;
}

} // namespace sim
