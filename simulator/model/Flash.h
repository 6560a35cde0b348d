#pragma once
// The logger's measurement flash: pages of 8-byte records, sized by the memory-size
// code of the identity reply. Erased bytes read 0xFF.
#include "simulator/model/LoggerState.h"
#include "simulator/model/Record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

struct FlashGeometry {
    uint16_t pages;
    uint16_t pageBytes;
    uint32_t recordsPerPage() const { return pageBytes / 8u; }
    uint32_t capacity() const { return uint32_t{pages} * recordsPerPage(); }
};

// Codes 1, 2 and 4 as the program knows them; any other code gets the geometry of 4.
FlashGeometry geometryOf(uint8_t memoryCode);

// The page of the oldest record: 1 below firmware 2.096, whose page 0 starts with the
// reset counter, else 0. The version is the identity reply's two parts.
uint16_t firstRecordPage(uint8_t versionHigh, uint8_t versionLow);
// How many records fit from that page to the end of the memory.
uint32_t recordRoom(uint8_t memoryCode, uint8_t versionHigh, uint8_t versionLow);

class Flash {
public:
    explicit Flash(FlashGeometry geometry);

    const FlashGeometry& geometry() const { return geometry_; }
    // The 8 bytes at page and offset; bytes outside the memory read 0xFF.
    Record read(uint16_t page, uint16_t offset) const;
    // Bytes that fall outside the memory are dropped.
    void write(uint16_t page, uint16_t offset, std::span<const uint8_t> data);

    // Record slot n counted from page firstPage, offset 0.
    FlashPointer slot(uint32_t n, uint16_t firstPage) const;

private:
    FlashGeometry geometry_;
    std::vector<uint8_t> bytes_;
};

} // namespace sim
