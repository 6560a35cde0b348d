/*
 * Simulates one logger: handle takes a command frame, changes or reads the model's state and
 * returns the reply bytes. The working values live in member fields, and the EEPROM holds a second
 * copy of most of them; storeContext copies fields to cells, loadContext copies cells back.
 * Measurement records live in flash and are found through recordSlot, counted from the oldest.
 * Time is derived from a steady clock passed in by the owner, so nothing has to tick. Firmware
 * programming and bit flips change the same state from outside the command path.
 */
#include "simulator/model/Logger.h"

#include "simulator/model/ExchangeLog.h"
#include "simulator/model/Numbers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sim {

namespace {

// The length must be at least 1, as the code goes into byte 0; bytes a handler does not fill stay
// 0.
Bytes answer(std::size_t length, uint8_t code)
{
    Bytes r(length, 0);
    r[0] = code;
    return r;
}

} // namespace

// now_ has to be initialised before clockAnchor_, whose initialiser calls it.
Logger::Logger(const LoggerConfig& config, SteadyClock now)
    : id_(config.uniqueId), fixed_(config), now_(std::move(now)), clockBase_(config.clock),
      clockAnchor_(now_()), serial_(config.serial), settings_(config.settings),
      calibration_(config.calibration), clockCorrection_(config.context.clockCorrection),
      flash_(geometryOf(config.memoryCode)),
      firstPage_(firstRecordPage(config.versionHigh, config.versionLow)),
      recordCount_(static_cast<uint32_t>(config.records.size()))
{
    // The records move into flash below, so the copy inside fixed_ would only waste memory. The
    // code that follows reads them from config, which is untouched.
    fixed_.records.clear();
    fixed_.records.shrink_to_fit();
    flashLatch_.fill(0xFF);

    const uint64_t room = recordRoom(config.memoryCode, config.versionHigh, config.versionLow);
    // Checked before the records are written, because Flash::write drops what lies outside the
    // memory without a word.
    if (config.records.size() > room) {
        throw std::invalid_argument(
            "logger " + hexId(config.uniqueId) + ": " + std::to_string(config.records.size()) +
            " records do not fit memory-size code " + std::to_string(config.memoryCode) + " (" +
            std::to_string(room) + " records)");
    }
    for (uint32_t n = 0; n < recordCount_; ++n) {
        const FlashPointer at = recordSlot(n);
        flash_.write(at.page, at.offset, config.records[n]);
    }

    const ContextValues& c = config.context;
    // The reset, battery-date, pulse and clock-display cells are filled here and not by
    // storeContext, so later commands that store the context leave them as they are.
    eeprom_.setNumber(cell::LastReset, c.lastReset, 4);
    eeprom_.setNumber(cell::ResetCount, c.resetCount, 2);
    // Here page 0 is not used for records and begins with the reset data: four bytes of time, then
    // two of count, both little-endian.
    if (firstPage_ > 0) {
        uint8_t resets[6];
        putLe(resets, c.lastReset, 4);
        putLe(resets + 4, c.resetCount, 2);
        flash_.write(0, 0, resets);
    }
    eeprom_.setNumber(cell::BatteryDate, config.clock, 4);
    eeprom_.setFloat(cell::PulseWeight, c.pulseWeight);
    eeprom_.setByte(cell::ClockDisplay, c.clock24h ? 1 : 0);
    // A unit shorter than 8 characters is padded with blanks, and a longer one is cut off.
    for (std::size_t i = 0; i < 8; ++i)
        eeprom_.setByte(cell::PulseUnit + i,
                        i < c.pulseUnit.size() ? static_cast<uint8_t>(c.pulseUnit[i]) : ' ');
    eeprom_.setFloat(cell::FlowTimeBase, c.flowTimeBase);
    // The order matters. The cells are first filled from the fields, the patches then go over
    // them, and loadContext takes the patched values into the fields. Loading without storing
    // first would replace the configured settings with zeros.
    storeContext();
    for (const EepromPatch& patch : config.eeprom)
        eeprom_.write(patch.address, patch.bytes);
    loadContext();
}

// Counts whole seconds since the anchor; a part of a second is cut off but not lost, since the
// anchor does not move here.
uint32_t Logger::clock() const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_() - clockAnchor_);
    return clockBase_ + static_cast<uint32_t>(elapsed.count());
}

// Base and anchor must change together, otherwise the time elapsed since the old anchor would be
// added to the new time.
void Logger::setClock(uint32_t time)
{
    clockBase_ = time;
    clockAnchor_ = now_();
}

// The programmed start while it is ahead, else one sampling period (whole seconds) on.
uint32_t Logger::nextMeasurement() const
{
    const uint32_t now = clock();
    // The period counts eighths of a second and is rounded up: 8 gives 1 s and 9 gives 2 s. A
    // period of 0 still gives 1 s, so the next measurement lies ahead of the clock.
    const uint32_t step = std::max(1u, (settings_.samplingPeriod + 7u) / 8u);
    return settings_.programmedStart > now ? settings_.programmedStart : now + step;
}

// The cells that move with the clock, which the logger keeps current between commands.
void Logger::storeClockCells()
{
    eeprom_.setNumber(cell::CurrentDate, clock(), 4);
    eeprom_.setNumber(cell::MeasurementDate, nextMeasurement(), 4);
}

// Handlers call this after changing fields that have cells. It overwrites those cells, so a byte
// set by WriteEeprom in one of them lasts only if ForceContext loads it before the next store.
void Logger::storeContext()
{
    eeprom_.setNumber(cell::Serial, serial_, 4);
    eeprom_.setNumber(cell::Battery, fixed_.battery, 2);
    eeprom_.setNumber(cell::StartDate, settings_.programmedStart, 4);
    storeClockCells();
    eeprom_.setByte(cell::MeasurementCount, settings_.measurementCount);
    const FlashPointer write = writePointer(), start = recordSlot(0);
    eeprom_.setNumber(cell::WritePage, write.page, 2);
    eeprom_.setNumber(cell::WriteOffset, write.offset, 2);
    // Start and read pointer both name the oldest record; reading records does not move them.
    for (uint16_t at : {cell::StartPage, cell::ReadPage})
        eeprom_.setNumber(at, start.page, 2);
    for (uint16_t at : {cell::StartOffset, cell::ReadOffset})
        eeprom_.setNumber(at, start.offset, 2);
    eeprom_.setByte(cell::Mode, settings_.mode);
    eeprom_.setNumber(cell::StorageInterval, settings_.samplingPeriod, 2);
    eeprom_.setNumber(cell::MeasurementInterval, settings_.triggerPeriod, 2);
    eeprom_.setNumber(cell::Threshold1, settings_.threshold1, 2);
    eeprom_.setNumber(cell::Threshold2, settings_.threshold2, 2);
    eeprom_.setByte(cell::Scale, settings_.scale);
    eeprom_.setByte(cell::CalibrationMode, calibrationMode_);
    for (std::size_t i = 0; i < 2; ++i) {
        const uint16_t at = i == 0 ? cell::Calibration1 : cell::Calibration2;
        eeprom_.setNumber(at, calibration_.points[i].reference, 2);
        eeprom_.setNumber(at + 2, calibration_.points[i].measured, 2);
    }
    eeprom_.setNumber(cell::CalibrationDate, calibration_.date, 4);
    eeprom_.setByte(cell::CalibrationScale, calibration_.scale);
    eeprom_.write(cell::Comment, settings_.comment);
    // The cast keeps the bit pattern of a negative correction: -1 is stored as four 0xFF bytes,
    // and loadContext casts it back.
    eeprom_.setNumber(cell::ClockCorrection, static_cast<uint32_t>(clockCorrection_), 4);
}

// The reverse of storeContext for the settings, serial number, calibration and clock correction.
// The clock, battery value, flash pointers and calibration mode are not taken from their cells,
// and fastCharge has no cell to come from.
void Logger::loadContext()
{
    serial_ = eeprom_.number(cell::Serial, 4);
    settings_.programmedStart = eeprom_.number(cell::StartDate, 4);
    settings_.measurementCount = eeprom_.byte(cell::MeasurementCount);
    settings_.mode = eeprom_.byte(cell::Mode);
    settings_.samplingPeriod = static_cast<uint16_t>(eeprom_.number(cell::StorageInterval, 2));
    settings_.triggerPeriod = static_cast<uint16_t>(eeprom_.number(cell::MeasurementInterval, 2));
    settings_.threshold1 = static_cast<uint16_t>(eeprom_.number(cell::Threshold1, 2));
    settings_.threshold2 = static_cast<uint16_t>(eeprom_.number(cell::Threshold2, 2));
    settings_.scale = eeprom_.byte(cell::Scale);
    for (std::size_t i = 0; i < 2; ++i) {
        const uint16_t at = i == 0 ? cell::Calibration1 : cell::Calibration2;
        calibration_.points[i].reference = static_cast<uint16_t>(eeprom_.number(at, 2));
        calibration_.points[i].measured = static_cast<uint16_t>(eeprom_.number(at + 2, 2));
    }
    calibration_.date = eeprom_.number(cell::CalibrationDate, 4);
    calibration_.scale = eeprom_.byte(cell::CalibrationScale);
    for (std::size_t i = 0; i < settings_.comment.size(); ++i)
        settings_.comment[i] = eeprom_.byte(cell::Comment + i);
    clockCorrection_ = static_cast<int32_t>(eeprom_.number(cell::ClockCorrection, 4));
}

namespace {

bool isLoggerType(uint8_t type)
{
    return type == 1 || type == 19 || type == 20;
}

} // namespace

// Returns no value for an empty frame or an unknown code, which differs from a reply whose bytes
// are 0. Numbers in frames are big-endian unless a case uses le or putLe.
std::optional<Bytes> Logger::handle(std::span<const uint8_t> frame)
{
    if (frame.empty())
        return std::nullopt;
    // Bytes the sender did not send read as 0.
    Frame f{};
    // A frame longer than Frame is cut to its size, so the cases below can index without checking
    // the length.
    std::copy_n(frame.begin(), std::min(frame.size(), f.size()), f.begin());
    const uint8_t code = f[0];
    const uint8_t* p = f.data();
    Bytes r;
    switch (code) {
    case cmd::WriteStart:
        settings_.programmedStart = be32(p + 1);
        settings_.samplingPeriod = be16(p + 5);
        storeContext();
        return answer(8, code);
    case cmd::ReadPeriod:
        r = answer(8, code);
        putBe32(&r[1], nextMeasurement());
        putBe16(&r[5], settings_.samplingPeriod);
        r[7] = settings_.measurementCount;
        return r;
    case cmd::WriteMode:
        settings_.mode = f[1];
        settings_.threshold1 = be16(p + 2);
        settings_.threshold2 = be16(p + 4);
        settings_.scale = f[6];
        settings_.fastCharge = f[7];
        storeContext();
        return answer(8, code);
    case cmd::ReadMode:
        r = answer(8, code);
        r[1] = settings_.mode;
        putBe16(&r[2], settings_.threshold1);
        putBe16(&r[4], settings_.threshold2);
        r[6] = settings_.scale;
        r[7] = settings_.fastCharge;
        return r;
    // Writing a serial number also lifts the inhibition that ClearSerial sets.
    case cmd::WriteSerial:
        serial_ = be32(p + 1);
        inhibited_ = false;
        storeContext();
        return answer(8, code);
    case cmd::ReadSerial:
        r = answer(8, code);
        // The number starts at byte 3 here, not at byte 1 as the clock and start replies have it.
        putBe32(&r[3], serial_);
        return r;
    case cmd::WriteClock:
        // The clock is set before storeContext, which derives the current and next-measurement
        // cells from it.
        setClock(be32(p + 1));
        settings_.triggerPeriod = be16(p + 5);
        storeContext();
        return answer(8, code);
    case cmd::ReadClock:
        r = answer(8, code);
        putBe32(&r[1], clock());
        putBe16(&r[5], settings_.triggerPeriod);
        r[7] = fixed_.sdCard ? 1 : 0;
        return r;
    case cmd::ReadIdentity:
        r = answer(9, code);
        r[1] = fixed_.deviceType;
        r[2] = fixed_.versionHigh;
        r[4] = fixed_.versionLow;
        putBe16(&r[5], fixed_.battery);
        r[7] = fixed_.memoryCode;
        // Devices of the family that are not loggers have an identity layout of their own:
        // the program sees no echo and lists them only on request.
        if (!isLoggerType(fixed_.deviceType))
            r[0] = 0;
        return r;
    case cmd::ReadRecord:
        return readRecord(f[1] != 0);
    case cmd::WriteComment1:
    case cmd::WriteComment2:
        // The 14-byte comment travels in two halves of 7: the first command covers bytes 0 to 6,
        // the second 7 to 13.
        std::copy_n(f.begin() + 1, 7, settings_.comment.begin() + (code == cmd::WriteComment1 ? 0 : 7));
        storeContext();
        return answer(8, code);
    case cmd::ReadComment1:
    case cmd::ReadComment2:
        r = answer(8, code);
        std::copy_n(settings_.comment.begin() + (code == cmd::ReadComment1 ? 0 : 7), 7, r.begin() + 1);
        return r;
    case cmd::ClearSerial:
        serial_ = 0;
        inhibited_ = true;
        storeContext();
        return answer(1, code);
    case cmd::ReadStart:
        r = answer(8, code);
        putBe32(&r[1], settings_.programmedStart);
        return r;
    // A flash write takes two frames: this one only latches 7 bytes, and WriteFlashAddress puts
    // them at a page and offset. The latch is not cleared afterwards, so a further address frame
    // writes the same bytes again.
    case cmd::WriteFlashData:
        std::copy_n(f.begin() + 1, flashLatch_.size(), flashLatch_.begin());
        return answer(1, code);
    case cmd::WriteFlashAddress:
        // The eighth byte is carried by neither frame: it keeps what the flash held.
        flash_.write(be16(p + 1), be16(p + 3), flashLatch_);
        return answer(1, code);
    case cmd::ReadFlash:
        return readFlashOrFlowTest(f);
    case cmd::ReadWritePointer:
    case cmd::ReadReadPointer: {
        const FlashPointer at = code == cmd::ReadWritePointer ? writePointer() : recordSlot(0);
        r = answer(8, code);
        putBe16(&r[1], at.page);
        putBe16(&r[3], at.offset);
        // An empty and a full memory both have equal pointers, so this flag is needed to tell them
        // apart.
        if (code == cmd::ReadReadPointer)
            r[5] = recordCount_ == 0 ? 1 : 0;
        return r;
    }
    case cmd::WriteCalibrationPoint:
        // The logger measures the point itself once it sits on its sensor, where the
        // technician applies the reference pressure: it reads that with its own error.
        if (f[3] == 1 || f[3] == 2) {
            // Only the reference comes from the frame. Point numbers other than 1 and 2 are
            // acknowledged but change nothing.
            const uint16_t reference = be16(p + 1);
            calibration_.points[f[3] - 1] = {reference, measuredAt(reference)};
            calibrationMode_ = f[3];
            storeContext();
        }
        return answer(8, code);
    case cmd::LeaveCalibration:
        calibrationMode_ = 0;
        storeContext();
        return answer(8, code);
    case cmd::ReadCalibration:
        return readCalibration(f[1]);
    case cmd::WriteCalibrationDate:
        calibration_.date = be32(p + 1);
        calibration_.scale = f[5];
        storeContext();
        return answer(8, code);
    case cmd::ReadCalibrationDate:
        r = answer(8, code);
        putBe32(&r[1], calibration_.date);
        r[5] = calibration_.scale;
        return r;
    case cmd::ReadEeprom:
        return readEepromOrSelfTest(f);
    case cmd::WriteEeprom: {
        const uint16_t address = be16(p + 1);
        // Changes the cell alone; the fields follow on ForceContext. The reply repeats the address
        // and reads the byte back, which gives 0xFF for an address past the end.
        eeprom_.setByte(address, f[3]);
        r = answer(4, code);
        r[1] = f[1];
        r[2] = f[2];
        r[3] = eeprom_.byte(address);
        return r;
    }
    case cmd::WriteClockCorrection:
        // This number is little-endian, unlike the be32 fields of other commands. Only its own
        // cell is stored, so bytes set by WriteEeprom in other cells survive.
        clockCorrection_ = static_cast<int32_t>(le(p + 1, 4));
        eeprom_.setNumber(cell::ClockCorrection, static_cast<uint32_t>(clockCorrection_), 4);
        return answer(1, code);
    case cmd::ReadSensorDetection:
        // The reply has no code in front: the value takes bytes 0 and 1, and two zeros follow.
        r.assign(4, 0);
        putLe(r.data(), fixed_.sensorDetection, 2);
        return r;
    case cmd::ForceContext:
        loadContext();
        return answer(1, code);
    case cmd::ReadIdentityLong:
        r = answer(6, code);
        // The order differs from ReadIdentity: the high version part comes before the device type.
        r[1] = fixed_.versionHigh;
        r[2] = fixed_.deviceType;
        r[4] = fixed_.versionLow;
        return r;
    default:
        return std::nullopt;
    }
}

// Hands out one record per call, from the oldest on, with byte 1 as the end flag and the record in
// bytes 2 to 9. With two records, a restart gives the first, the next call the second, and later
// calls the flag with zeros until another restart.
Bytes Logger::readRecord(bool restart)
{
    if (restart)
        streamNext_ = 0;
    Bytes r = answer(10, cmd::ReadRecord);
    if (streamNext_ >= recordCount_) {
        r[1] = 1;
        return r;
    }
    const FlashPointer at = recordSlot(streamNext_++);
    const Record record = flash_.read(at.page, at.offset);
    std::copy(record.begin(), record.end(), r.begin() + 2);
    return r;
}

// Both forms use code 20: the flow test is [20, 0 or 1, 0x20 x 6]. As a flash read that
// frame would name offset 0x2020, which no page has, so the two never clash.
Bytes Logger::readFlashOrFlowTest(const Frame& f)
{
    const bool flowTest =
        f[1] <= 1 && std::all_of(f.begin() + 2, f.begin() + 8, [](uint8_t b) { return b == 0x20; });
    if (flowTest) {
        flowTest_ = f[1] == 1;
        Bytes r = answer(8, cmd::ReadFlash);
        r[1] = f[1];
        return r;
    }
    // A plain read returns the 8 stored bytes without a code, so the caller cannot check an echo.
    const Record record = flash_.read(be16(&f[1]), be16(&f[3]));
    return Bytes(record.begin(), record.end());
}

// Both forms use code 29: the self-test is the header frame, seven 0 bytes; an EEPROM
// read carries 0x20 filler after its address.
Bytes Logger::readEepromOrSelfTest(const Frame& f)
{
    const bool selfTest = std::all_of(f.begin() + 1, f.begin() + 8, [](uint8_t b) { return b == 0; });
    Bytes r(8, 0);
    if (selfTest) {
        r[0] = cmd::ReadEeprom;
        r[1] = fixed_.selfTestCode;
        // The raw sensor value is filled in for code 2 alone; otherwise bytes 2 and 3 stay 0.
        if (fixed_.selfTestCode == 2)
            putBe16(&r[2], fixed_.sensorRaw);
        return r;
    }
    // Time has passed since the last store, so the two clock-driven cells are brought up to date
    // before they can be read.
    storeClockCells();
    const uint16_t address = be16(&f[1]);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = eeprom_.byte(address + i);
    return r;
}

// Point 0 is the single point of a one-point logger: the first one.
Bytes Logger::readCalibration(uint8_t point) const
{
    const CalibrationPoint& c = calibration_.points[point == 2 ? 1 : 0];
    Bytes r = answer(8, cmd::ReadCalibration);
    putBe16(&r[1], c.reference);
    putBe16(&r[3], c.measured);
    r[5] = calibrationMode_;
    return r;
}

// The sum is formed as an int and then limited to 0 through kMaxSample, so it cannot wrap:
// reference 100 with an error of -150 gives 0, not a large unsigned number.
uint16_t Logger::measuredAt(uint16_t reference) const
{
    return static_cast<uint16_t>(std::clamp(reference + fixed_.sensorError, 0, int{kMaxSample}));
}

// The slot after the last record. A full memory has no such slot: the pointer has come
// round to the read pointer, and r5 of 22 (0) tells full from empty.
FlashPointer Logger::writePointer() const
{
    const uint32_t room = recordRoom(fixed_.memoryCode, fixed_.versionHigh, fixed_.versionLow);
    // With 135102 slots from page 1 on and 33 per page, slot 135102 would be on page 4095, one
    // past the last, so the pointer goes back to slot 0.
    return recordSlot(recordCount_ >= room ? 0 : recordCount_);
}

// Record 0 is the oldest and bit 0 the lowest, so bit 3 flips mask 0x08. A second identical call
// restores the record; a position out of range changes nothing and returns false.
bool Logger::flipRecordBit(uint32_t record, uint8_t byte, uint8_t bit)
{
    if (record >= recordCount_ || byte > 7 || bit > 7)
        return false;
    const FlashPointer at = recordSlot(record);
    Record r = flash_.read(at.page, at.offset);
    r[byte] ^= static_cast<uint8_t>(1u << bit);
    flash_.write(at.page, at.offset, r);
    return true;
}

void Logger::programFirmware(uint8_t versionHigh, uint8_t versionLow, bool clearSerial)
{
    constexpr unsigned long kSerialMovesFrom = 2098;
    // Must be worked out before the new version is stored. Going from 2097 to 2098 clears the
    // serial number; 2098 to 2099 or a step down keeps it unless clearSerial is set.
    const bool crosses = versionTimes1000(fixed_.versionHigh, fixed_.versionLow) < kSerialMovesFrom &&
                         versionTimes1000(versionHigh, versionLow) >= kSerialMovesFrom;
    fixed_.versionHigh = versionHigh;
    fixed_.versionLow = versionLow;
    if (crosses || clearSerial)
        serial_ = 0;
    storeContext();
}

// Takes a snapshot by value. Records are read back from flash, so flipped bits and raw flash
// writes show up in it. The EEPROM bytes are copied as they stand, so their clock cells can lag
// behind s.clock.
LoggerState Logger::state() const
{
    LoggerState s;
    s.uniqueId = id_;
    s.serial = serial_;
    s.inhibited = inhibited_;
    s.clock = clock();
    s.settings = settings_;
    s.calibration = calibration_;
    s.calibrationMode = calibrationMode_;
    s.flowTest = flowTest_;
    s.clockCorrection = clockCorrection_;
    s.writePointer = writePointer();
    s.readPointer = recordSlot(0);
    s.eeprom.assign(eeprom_.bytes().begin(), eeprom_.bytes().end());
    s.records.reserve(recordCount_);
    for (uint32_t n = 0; n < recordCount_; ++n) {
        const FlashPointer at = recordSlot(n);
        s.records.push_back(flash_.read(at.page, at.offset));
    }
    return s;
}

} // namespace sim
