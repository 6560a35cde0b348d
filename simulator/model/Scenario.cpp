/*
 * Turns scenario XML into a list of LoggerConfig, giving up with a ScenarioError at the first
 * mistake it finds. loadScenarioFile reads a file into memory and passes it to parseScenario,
 * whose Reader checks the encoding, parses the XML and walks the tree, filling one config per
 * logger element. The elements it reads below the root are wrapped in an Element, which notes the
 * attribute names it is asked for. done() must therefore follow the last read, or attributes still
 * to be read would be refused as unknown.
 */
#include "simulator/model/Scenario.h"

#include "simulator/model/ExchangeLog.h"
#include "simulator/model/Flash.h"
#include "simulator/model/Numbers.h"
#include "simulator/model/RecordSource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace sim {

namespace {

// Larger than any logger's records written out one by one: anything bigger is not a scenario.
constexpr std::uintmax_t kMaxScenarioBytes = 64u << 20;

// "SOURCE:LINE" of a byte offset into the text.
std::string where(const std::string& source, std::string_view text, std::ptrdiff_t at)
{
    const auto offset = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(at, 0)), text.size());
    return source + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + offset, '\n'));
}

// Offset of the first byte that does not belong to a well-formed UTF-8 sequence (no
// overlong forms, surrogates or code points past U+10FFFF), or npos.
std::size_t invalidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length. 80 to BF cannot start a sequence, C0 and C1 could only
        // start overlong forms, and F5 and up would pass U+10FFFF, so these get 0.
        const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        // A sequence cut off by the end of the text is reported at its lead byte. Past this test
        // text[i + 1] exists, since the length is at least 2.
        if (length == 0 || i + length > text.size())
            return i;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // The second byte's range depends on the lead byte: E0 80 and F0 80 would be overlong, ED
        // A0 would begin a surrogate, and F4 90 would lie past U+10FFFF.
        const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        if (next < low || next > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return std::string_view::npos;
}

// One element being read: every attribute must be known, every number in range, and
// each error names the source line.
class Element {
public:
    Element(pugi::xml_node node, std::string_view text, const std::string& source)
        : node_(node), text_(text), source_(source)
    {
        // pugixml keeps repeated attributes and its lookup by name returns the first, so without
        // this check a second value would be lost silently.
        std::set<std::string_view> names;
        for (const pugi::xml_attribute a : node_.attributes())
            if (!names.insert(a.name()).second)
                fail("attribute " + std::string(a.name()) + " is given twice");
    }

    // The line reported is that of the element, even when the faulty attribute stands on a later
    // one. offset_debug() counts bytes in the parsed buffer, which line up with text_ because
    // read() parses it as UTF-8 without conversion.
    [[noreturn]] void fail(const std::string& message) const
    {
        throw ScenarioError(where(source_, text_, node_.offset_debug()) + ": <" + node_.name() +
                            ">: " + message);
    }

    // Does not mark the name as seen, so a caller that finds the attribute must still read it
    // before done().
    bool has(const char* name) const { return node_.attribute(name); }

    // An absent attribute leaves target as it was, which is how defaults survive. The default max
    // is the largest value of T, so the cast cannot cut anything off: 256 for a uint8_t fails
    // instead of becoming 0.
    template <typename T>
    void number(const char* name, T& target, uint64_t max = std::numeric_limits<T>::max())
    {
        if (const auto value = text(name))
            target = static_cast<T>(parseNumber(name, *value, max));
    }

    // The other readers go through here, so the name is marked as seen even when the attribute is
    // absent. An attribute present but empty gives an empty string, not nullopt.
    std::optional<std::string> text(const char* name)
    {
        seen_.insert(name);
        const pugi::xml_attribute a = node_.attribute(name);
        if (!a)
            return std::nullopt;
        return std::string(a.value());
    }

    template <typename T> void signedNumber(const char* name, T& target)
    {
        if (const auto value = text(name)) {
            T v{};
            const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), v);
            // from_chars stops at the first character it cannot use, so the end is compared too:
            // "-5x" would otherwise pass as -5. It also takes no leading blank or plus sign, and
            // reports values too large for T through ec.
            if (value->empty() || ec != std::errc() || end != value->data() + value->size())
                fail(std::string(name) + "=\"" + *value + "\" is not a signed " +
                     std::to_string(8 * sizeof(T)) + "-bit whole number");
            target = v;
        }
    }

    void flag(const char* name, bool& target)
    {
        // Starting from the current value keeps the default when the attribute is absent;
        // otherwise 0 and 1 are the accepted values.
        uint8_t v = target;
        number(name, v, 1);
        target = v != 0;
    }

    void real(const char* name, float& target)
    {
        if (const auto value = text(name)) {
            std::istringstream in(*value);
            // Keeps the decimal point a '.' whatever the global locale says.
            in.imbue(std::locale::classic());
            double v = 0;
            // Reading a number that ends the text sets eof, so "1.5" passes while "1.5x", and even
            // "1.5 " with a trailing blank, is refused.
            if (!(in >> v) || !in.eof())
                fail("attribute " + std::string(name) + "=\"" + *value + "\" is not a number");
            target = static_cast<float>(v);
        }
    }

    // The attribute must be present but may be empty, which gives no bytes; callers that need a
    // certain length check it themselves. Words are separated by blanks and get a 0x prefix, so
    // "0A FF" gives 10 and 255, while "1FF" exceeds the limit.
    Bytes hexBytes(const char* name)
    {
        Bytes out;
        const auto value = text(name);
        if (!value)
            fail("attribute " + std::string(name) + " is missing");
        std::istringstream in(*value);
        for (std::string word; in >> word;)
            out.push_back(static_cast<uint8_t>(parseNumber(name, "0x" + word, 255)));
        return out;
    }

    uint64_t required(const char* name, uint64_t max)
    {
        const auto value = text(name);
        if (!value)
            fail("attribute " + std::string(name) + " is missing");
        return parseNumber(name, *value, max);
    }

    // Called when the element has been read: anything not asked for is a mistake.
    void done() const
    {
        // Relies on seen_ holding the names passed to text(), so a misspelt attribute is reported
        // instead of leaving a default in force unnoticed.
        for (const pugi::xml_attribute a : node_.attributes())
            if (!seen_.contains(a.name()))
                fail("unknown attribute " + std::string(a.name()));
    }

    std::map<std::string, std::string> all() const
    {
        std::map<std::string, std::string> fields;
        for (const pugi::xml_attribute a : node_.attributes())
            fields[a.name()] = a.value();
        return fields;
    }

    pugi::xml_node node() const { return node_; }

private:
    uint64_t parseNumber(const char* name, const std::string& value, uint64_t max) const
    {
        const auto v = parseWholeNumber(value, max);
        if (!v)
            fail("attribute " + std::string(name) + "=\"" + value + "\" is not a whole number from 0 to " +
                 std::to_string(max));
        return *v;
    }

    pugi::xml_node node_;
    std::string_view text_;
    // Reference to the Reader's string, as text_ is a view of the caller's text: an Element must
    // not outlive either, nor the document that owns its node.
    const std::string& source_;
    std::set<std::string> seen_;
};

class Reader {
public:
    Reader(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

    std::vector<LoggerConfig> read()
    {
        // Comes before parsing because pugixml does not validate UTF-8 itself, and latin1() later
        // relies on complete sequences.
        if (const std::size_t bad = invalidUtf8(text_); bad != std::string_view::npos)
            throw ScenarioError(where(source_, text_, static_cast<std::ptrdiff_t>(bad)) +
                                ": not UTF-8 text (byte " + std::to_string(bad) + ")");
        pugi::xml_document doc;
        // load_buffer works on its own copy, so text_ stays intact for counting lines in later
        // errors. Naming the encoding turns off detection, which could otherwise convert the text
        // and shift the offsets.
        const pugi::xml_parse_result parsed =
            doc.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
            throw ScenarioError(where(source_, text_, parsed.offset) +
                                ": not well-formed XML: " + parsed.description());
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "scenario")
            throw ScenarioError(source_ + ": the root element must be <scenario>, not <" + root.name() + ">");
        std::vector<LoggerConfig> loggers;
        for (const pugi::xml_node node : root.children()) {
            // Text between elements also appears as nodes; it is skipped, not refused.
            if (node.type() != pugi::node_element)
                continue;
            Element e = element(node);
            if (std::string_view(node.name()) != "logger")
                e.fail("expected <logger>");
            loggers.push_back(logger(e));
            // Compares the newest logger with those before it, so the error points at the second
            // use of an identifier. A scenario without loggers gives an empty list.
            for (const LoggerConfig& other : loggers)
                if (&other != &loggers.back() && other.uniqueId == loggers.back().uniqueId)
                    e.fail("identifier " + hexId(other.uniqueId) + " is used twice");
        }
        return loggers;
    }

private:
    Element element(pugi::xml_node node) const { return Element(node, text_, source_); }

    LoggerConfig logger(Element& e)
    {
        LoggerConfig c;
        // The id is the one logger attribute without a usable default; the others keep what
        // LoggerConfig starts with.
        if (!e.has("id"))
            e.fail("attribute id is missing");
        e.number("id", c.uniqueId);
        e.number("type", c.deviceType);
        e.number("versionHigh", c.versionHigh);
        e.number("versionLow", c.versionLow);
        e.number("serial", c.serial);
        e.number("battery", c.battery);
        e.number("memory", c.memoryCode);
        e.number("clock", c.clock);
        e.flag("sdCard", c.sdCard);
        e.done();
        // Needs the memory code and version read above. It is one limit for the whole logger,
        // shared by all its records elements.
        const uint32_t room = recordRoom(c.memoryCode, c.versionHigh, c.versionLow);
        std::vector<std::pair<pugi::xml_node, uint32_t>> flips; // checked once every record is known
        for (const pugi::xml_node node : e.node().children()) {
            if (node.type() != pugi::node_element)
                continue;
            Element child = element(node);
            const std::string_view name = node.name();
            if (name == "settings")
                settings(child, c.settings);
            else if (name == "calibration")
                calibration(child, c.calibration);
            else if (name == "sensor") {
                child.number("raw", c.sensorRaw, kMaxSample);
                child.signedNumber("error", c.sensorError);
                child.number("detection", c.sensorDetection);
                child.number("selfTest", c.selfTestCode);
            } else if (name == "context")
                context(child, c.context);
            else if (name == "eeprom") {
                EepromPatch patch;
                patch.address = static_cast<uint16_t>(child.required("address", 1023));
                patch.bytes = child.hexBytes("bytes");
                // Ending exactly at the edge is allowed: 4 bytes at address 1020 reach 1024, while
                // 5 fail.
                if (patch.address + patch.bytes.size() > 1024)
                    child.fail("the bytes run past the end of the 1024-byte EEPROM");
                c.eeprom.push_back(std::move(patch));
            } else if (name == "records")
                records(child, c.records, room, c.memoryCode);
            else if (name == "fault") {
                fault(child, c.faults);
                // fault() either appends a rule or throws, so back() is the rule just read.
                if (c.faults.back().kind == FaultKind::FlipBit)
                    flips.emplace_back(node, c.faults.back().record);
            } else
                child.fail(
                    "unknown element (settings, calibration, sensor, context, eeprom, records, fault)");
            // Judges the child's own attributes once its branch has asked for them. For records,
            // which asks for none, any attribute is an error. Nested point and record elements are
            // checked where they are read.
            child.done();
        }
        // A fault element may stand before the records it refers to, so the index is tested here.
        // Indices start at 0: with 5 records, 4 is the last one accepted. Wrapping the node again
        // lets the error name the fault's own line.
        for (const auto& [node, record] : flips)
            if (record >= c.records.size())
                element(node).fail("flip: there is no record " + std::to_string(record) +
                                   " (the logger holds " + std::to_string(c.records.size()) + ")");
        return c;
    }

    void settings(Element& e, RecordingSettings& s)
    {
        e.number("start", s.programmedStart);
        e.number("period", s.samplingPeriod);
        e.number("mode", s.mode);
        e.number("threshold1", s.threshold1, kMaxSample);
        e.number("threshold2", s.threshold2, kMaxSample);
        e.number("scale", s.scale);
        e.number("fastCharge", s.fastCharge, 1);
        e.number("trigger", s.triggerPeriod);
        e.number("count", s.measurementCount);
        if (const auto comment = e.text("comment")) {
            // The length is measured after conversion, so an accented letter counts as one
            // character although it takes two bytes in UTF-8.
            const std::string ansi = latin1(e, *comment);
            if (ansi.size() > s.comment.size())
                e.fail("comment \"" + *comment + "\" is longer than 14 characters");
            // Blanks pad a short comment and wipe the default; an empty attribute therefore gives
            // an all-blank comment, while an absent one leaves the field alone.
            s.comment.fill(' ');
            std::copy(ansi.begin(), ansi.end(), s.comment.begin());
        }
    }

    void calibration(Element& e, Calibration& c)
    {
        e.number("date", c.date);
        e.number("scale", c.scale);
        for (const pugi::xml_node node : e.node().children()) {
            if (node.type() != pugi::node_element)
                continue;
            Element p = element(node);
            if (std::string_view(node.name()) != "point")
                p.fail("expected <point>");
            const uint64_t number = p.required("number", 2);
            // required() lets 0 through, and number - 1 would then wrap around to a huge index.
            // Numbers 1 and 2 map to points[0] and points[1].
            if (number == 0)
                p.fail("attribute number must be 1 or 2");
            CalibrationPoint& point = c.points[number - 1];
            p.number("reference", point.reference, kMaxSample);
            p.number("measured", point.measured, kMaxSample);
            p.done();
        }
    }

    void context(Element& e, ContextValues& c)
    {
        e.flag("clock24h", c.clock24h);
        e.real("pulseWeight", c.pulseWeight);
        if (const auto unit = e.text("pulseUnit")) {
            c.pulseUnit = latin1(e, *unit);
            if (c.pulseUnit.size() > 8)
                e.fail("pulseUnit \"" + *unit + "\" is longer than 8 characters");
        }
        e.real("flowTimeBase", c.flowTimeBase);
        e.signedNumber("clockCorrection", c.clockCorrection);
        e.number("resets", c.resetCount);
        e.number("lastReset", c.lastReset);
    }

    // Counts are checked against the memory before a single record is made.
    void records(Element& e, std::vector<Record>& out, uint32_t room, uint8_t memoryCode)
    {
        for (const pugi::xml_node node : e.node().children()) {
            if (node.type() != pugi::node_element)
                continue;
            Element r = element(node);
            const std::string_view name = node.name();
            // Counts what is already in out, including earlier records elements. With room for 100
            // and 90 present, 10 more pass and 11 fail. Calling it before appending keeps a huge
            // count from using up memory.
            const auto fits = [&](uint64_t more) {
                if (out.size() + more > room)
                    r.fail(std::to_string(out.size() + more) + " records do not fit memory-size code " +
                           std::to_string(memoryCode) + " (" + std::to_string(room) + " records)");
            };
            if (name == "curve") {
                PressureCurve curve;
                r.number("start", curve.start);
                r.number("period", curve.period);
                r.number("duration", curve.duration);
                r.number("base", curve.base, kMaxSample);
                r.number("swing", curve.swing, kMaxSample);
                r.number("noise", curve.noise, kMaxSample);
                r.number("seed", curve.seed);
                // Refused before curveRecordCount and appendCurve see it, since a curve with a
                // zero period would never advance in time.
                if (curve.period == 0)
                    r.fail("period must be at least 1 (eighths of a second)");
                fits(curveRecordCount(curve));
                appendCurve(curve, out);
            } else if (name == "pulses") {
                PulseTrain pulses;
                r.number("start", pulses.start);
                r.number("interval", pulses.interval);
                r.number("count", pulses.count);
                // The sample is created only when given, so that no sample stays distinct from a
                // sample of 0.
                if (r.has("sample"))
                    r.number("sample", pulses.sample.emplace(), kMaxSample);
                fits(pulses.count);
                appendPulses(pulses, out);
            } else if (name == "record") {
                fits(1);
                // The raw form asks for bytes alone, so pulse, sample or time beside it are
                // refused by done() below.
                if (r.has("bytes")) {
                    const Bytes bytes = r.hexBytes("bytes");
                    if (bytes.size() != 8)
                        r.fail("bytes must hold exactly 8 bytes");
                    Record record;
                    std::copy(bytes.begin(), bytes.end(), record.begin());
                    out.push_back(record);
                } else {
                    // Pulse and sample fall back to 0, but the time has no default and must be
                    // given.
                    uint16_t pulse = 0, sample = 0;
                    r.number("pulse", pulse);
                    r.number("sample", sample, kMaxSample);
                    out.push_back(
                        encodeRecord(pulse, static_cast<uint32_t>(r.required("time", UINT32_MAX)), sample));
                }
            } else {
                r.fail("unknown element (curve, pulses, record)");
            }
            r.done();
        }
        // Curves, pulses and single records may overlap in time and be written in any order;
        // sorting merges them, along with records from earlier records elements.
        sortByTime(out);
    }

    void fault(Element& e, std::vector<FaultRule>& out)
    {
        try {
            // Takes the attributes as a plain map and knows nothing of the XML, so its
            // invalid_argument is turned into an error with the source line below.
            out.push_back(parseFaultRule(e.all()));
        } catch (const std::invalid_argument& error) {
            e.fail(error.what());
        }
        // Marks the attributes as seen so that the caller's done() accepts them; the field names
        // are left to parseFaultRule.
        for (const auto& field : e.all())
            e.text(field.first.c_str());
    }

    // Scenario text is UTF-8; the logger keeps single ANSI bytes.
    static std::string latin1(const Element& e, const std::string& utf8)
    {
        std::string out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
                // C2 and C3 lead the code points U+0080 to U+00FF. The lead byte's low two bits
                // become the top bits and the next byte adds six: C3 A9 gives C0 | 29 = E9.
                out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
            } else {
                // Reached for code points above U+00FF, such as the euro sign, whose first byte is
                // E2.
                e.fail("\"" + utf8 + "\" holds a character that has no single-byte code");
            }
        }
        return out;
    }

    std::string_view text_;
    std::string source_;
};

} // namespace

std::vector<LoggerConfig> parseScenario(std::string_view xml, const std::string& sourceName)
{
    // The Reader keeps a view of the text, which is enough because the result is complete before
    // this returns.
    return Reader(xml, sourceName).read();
}

std::vector<LoggerConfig> loadScenarioFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!in || error)
        throw ScenarioError(path + ": cannot be read");
    // Opening a directory for reading can succeed on Linux, so an open stream alone does not prove
    // there is a file to read.
    if (!std::filesystem::is_regular_file(status))
        throw ScenarioError(path + ": not a regular file");
    // Read through the open stream, bounded: the file may grow or change meanwhile.
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, yet gcount() still tells how
    // much arrived, so the tail is kept. The loop stops once the limit is passed, at most one
    // chunk beyond it; exactly 64 MiB is still accepted.
    while (text.size() <= kMaxScenarioBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScenarioBytes)
        throw ScenarioError(path + ": larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MiB");
    return parseScenario(text, path);
}

} // namespace sim
