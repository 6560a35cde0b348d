#pragma once
// Decoders of the logger's replies, one per reply layout. Each takes the reply with
// element k = rk (see ByteOrder.h) and a reply at least as long as its command's; none
// checks the echo byte: the senders that need it test Echo() first, and those that
// use the fields whatever r0 was (pointer display, SD check) call the decoder alone.
#include "link/protocol/ByteOrder.h"

#include <array>
#include <cstdint>

namespace loggerlink {

inline bool Echo(ReplyBytes r, uint8_t code)
{
    return !r.empty() && r[0] == code;
}

struct PeriodReply { // 2
    uint32_t prochaineMesure;
    uint16_t periode;
    uint8_t nombreMesures;
};
struct ModeReply { // 4
    uint8_t mode;
    uint16_t seuil1;
    uint16_t seuil2;
    uint8_t echelle;
};
struct ClockReply { // 8
    uint32_t horloge;
    uint16_t periodeDeclenchement;
    bool carteSD;
};
struct IdentityReply { // 9
    uint8_t typeAppareil;
    uint8_t version1; // r2
    uint8_t version2; // r4
    uint16_t batterie;
    uint8_t codeTaille;
};
struct RecordReply { // 10
    bool fin;
    std::array<uint8_t, 8> recording;
};
struct PointerReply { // 21, 22
    uint16_t page;
    uint16_t offset;
    bool memoireVide; // 22 only; meaningful when both pointers are equal
};
struct CalibrationReply { // 26
    uint16_t reference;
    uint16_t mesure;
    uint8_t pointEnCours; // 0 when not calibrating
};
struct CalibrationDateReply { // 28
    uint32_t date;            // 0 = never calibrated
    uint8_t echelle;
};
struct SelfTestReply { // 29 as self-test
    uint8_t code;
    uint16_t mesure; // meaningful when code is 2
};

PeriodReply DecodePeriode(ReplyBytes r);
ModeReply DecodeMode(ReplyBytes r);
uint32_t DecodeNumeroSerie(ReplyBytes r); // 6
ClockReply DecodeHorloge(ReplyBytes r);
IdentityReply DecodeIdentite(ReplyBytes r);
RecordReply DecodeEnregistrement(ReplyBytes r);
std::array<uint8_t, 7> DecodeCommentaire(ReplyBytes r); // 13, 14: r1 to r7
uint32_t DecodeDepart(ReplyBytes r);                    // 17
// 20 (flash) and 29 (EEPROM): the 8 bytes r0 to r7, no echo.
std::array<uint8_t, 8> DecodeHuitOctets(ReplyBytes r);
PointerReply DecodePointeur(ReplyBytes r);
CalibrationReply DecodeEtalonnage(ReplyBytes r);
CalibrationDateReply DecodeDateEtalonnage(ReplyBytes r);
SelfTestReply DecodeAutoTest(ReplyBytes r);
inline uint8_t DecodeEcritEEprom(ReplyBytes r) // 30
{
    return r[3];
}
inline uint16_t DecodeDetectionCapteur(ReplyBytes r) // 32, little-endian
{
    return LE16(r, 0);
}

} // namespace loggerlink
