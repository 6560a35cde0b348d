/*
 * Checks and decodes 8-byte measurement records. VerifieParite, for a record inside a longer
 * reply, and DecodeMesure share the same parity test.
 */
#include "service/readout/EnregistrementMesure.h"

#include "link/protocol/ByteOrder.h"

#include <bit>

namespace service {

uint8_t Parite(uint8_t octet)
{
    return static_cast<uint8_t>(std::popcount(octet) & 1);
}

bool BitsEgaux(unsigned a, unsigned b)
{
    return (a == 0) == (b == 0);
}

namespace {

bool PariteCorrecte(std::span<const uint8_t, 8> b)
{
    const uint8_t drapeaux = b[6];
    if ((drapeaux & 0x80) == 0)
        return true;
    for (int i = 0; i < 4; ++i) {
        // Bits 6 down to 3 of the flags belong to bytes 2 to 5 in turn. The masked bit may be
        // 0x40, so it is compared as zero or non-zero.
        if (!BitsEgaux(Parite(b[2 + i]), drapeaux & (0x40 >> i)))
            return false;
    }
    return BitsEgaux(Parite(drapeaux & 0xFB), drapeaux & 0x04);
}

} // namespace

bool VerifieParite(std::size_t start, std::span<const uint8_t> bytes)
{
    if (bytes.size() < start + 10)
        return false;
    return PariteCorrecte(bytes.subspan(start + 2).first<8>());
}

Mesure DecodeMesure(const EnregistrementMesure& e)
{
    Mesure m;
    m.impulsion = loggerlink::BE16(e, 0);
    m.temps = loggerlink::BE32(e, 2);
    // High bits 2 and low byte 5 give 2 x 256 + 5 = 517.
    m.echantillon = static_cast<uint16_t>((e[6] & 3) << 8 | e[7]);
    m.valide = PariteCorrecte(e) && (!m.EstImpulsion() || e[0] <= 7);
    return m;
}

} // namespace service
