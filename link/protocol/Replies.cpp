/*
 * Turns the raw bytes of a logger reply into typed values by fixed offsets, without shared state.
 * No length is tested here, so the highest index a decoder reads sets the shortest reply its
 * caller may pass.
 */
#include "link/protocol/Replies.h"

#include <algorithm>

namespace loggerlink {

PeriodReply DecodePeriode(ReplyBytes r)
{
    return {BE32(r, 1), BE16(r, 5), r[7]};
}

ModeReply DecodeMode(ReplyBytes r)
{
    return {r[1], BE16(r, 2), BE16(r, 4), r[6]};
}

uint32_t DecodeNumeroSerie(ReplyBytes r)
{
    // The number sits in r3 to r6; r1 and r2 are not looked at.
    return BE32(r, 3);
}

ClockReply DecodeHorloge(ReplyBytes r)
{
    // Only the value 1 counts as a card present; 0, 2 or 255 all give false.
    return {BE32(r, 1), BE16(r, 5), r[7] == 1};
}

IdentityReply DecodeIdentite(ReplyBytes r)
{
    return {r[1], r[2], r[4], BE16(r, 5), r[7]};
}

RecordReply DecodeEnregistrement(ReplyBytes r)
{
    RecordReply e{r[1] == 1, {}};
    // Takes r2 to r9, so it needs the full 10 bytes of this command's reply.
    std::copy_n(r.begin() + 2, 8, e.recording.begin());
    return e;
}

std::array<uint8_t, 7> DecodeCommentaire(ReplyBytes r)
{
    std::array<uint8_t, 7> c;
    std::copy_n(r.begin() + 1, 7, c.begin());
    return c;
}

uint32_t DecodeDepart(ReplyBytes r)
{
    return BE32(r, 1);
}

std::array<uint8_t, 8> DecodeHuitOctets(ReplyBytes r)
{
    std::array<uint8_t, 8> o;
    std::copy_n(r.begin(), 8, o.begin());
    return o;
}

PointerReply DecodePointeur(ReplyBytes r)
{
    return {BE16(r, 1), BE16(r, 3), r[5] != 0};
}

CalibrationReply DecodeEtalonnage(ReplyBytes r)
{
    return {BE16(r, 1), BE16(r, 3), r[5]};
}

CalibrationDateReply DecodeDateEtalonnage(ReplyBytes r)
{
    return {BE32(r, 1), r[5]};
}

SelfTestReply DecodeAutoTest(ReplyBytes r)
{
    return {r[1], BE16(r, 2)};
}

} // namespace loggerlink
