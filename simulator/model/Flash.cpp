/*
 * Maps record numbers to pages and offsets and keeps the flash contents in one contiguous array.
 * The geometry follows from the memory code, the first usable page from the firmware version, and
 * the two together give the room for records. Reads and writes stop at the end of their page and
 * do not run on into the next.
 */
#include "simulator/model/Flash.h"

#include "simulator/model/Numbers.h"

namespace sim {

namespace {

constexpr unsigned long kResetCounterInEepromFrom = 2096;

} // namespace

FlashGeometry geometryOf(uint8_t memoryCode)
{
    switch (memoryCode) {
    case 1:
        return {4095, 264};
    case 2:
        return {4095, 528};
    default:
        return {8191, 528};
    }
}

uint16_t firstRecordPage(uint8_t versionHigh, uint8_t versionLow)
{
    return versionTimes1000(versionHigh, versionLow) < kResetCounterInEepromFrom ? 1 : 0;
}

uint32_t recordRoom(uint8_t memoryCode, uint8_t versionHigh, uint8_t versionLow)
{
    const FlashGeometry g = geometryOf(memoryCode);
    // Code 1 has 264 / 8 = 33 records per page and 4095 * 33 = 135135 in all; with page 0
    // reserved, 135102 remain.
    return g.capacity() - firstRecordPage(versionHigh, versionLow) * g.recordsPerPage();
}

Flash::Flash(FlashGeometry geometry)
    : geometry_(geometry), bytes_(std::size_t{geometry.pages} * geometry.pageBytes, 0xFF)
{
}

Record Flash::read(uint16_t page, uint16_t offset) const
{
    Record r;
    r.fill(0xFF);
    if (page >= geometry_.pages)
        return r;
    const std::size_t base = std::size_t{page} * geometry_.pageBytes;
    for (std::size_t i = 0; i < r.size() && offset + i < geometry_.pageBytes; ++i)
        r[i] = bytes_[base + offset + i];
    return r;
}

// Replaces bytes outright, so a bit can go from 0 back to 1 without an erase. With 264-byte pages,
// 8 bytes written at offset 260 store 4 and drop 4.
void Flash::write(uint16_t page, uint16_t offset, std::span<const uint8_t> data)
{
    if (page >= geometry_.pages)
        return;
    const std::size_t base = std::size_t{page} * geometry_.pageBytes;
    for (std::size_t i = 0; i < data.size() && offset + i < geometry_.pageBytes; ++i)
        bytes_[base + offset + i] = data[i];
}

// With 66 records per page and first page 1, slot 70 is page 2, offset 32. The slot is not checked
// against the capacity.
FlashPointer Flash::slot(uint32_t n, uint16_t firstPage) const
{
    const uint32_t perPage = geometry_.recordsPerPage();
    return {static_cast<uint16_t>(firstPage + n / perPage), static_cast<uint16_t>(n % perPage * 8)};
}

} // namespace sim
