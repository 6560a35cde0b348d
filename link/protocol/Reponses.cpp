/*
 * Maps reply bytes to the French-named reply structures of namespace liaison, one independent
 * function per layout. Positions are counted with the echo byte as r0, so data starts at r1 except
 * in DecodeHuitOctets, which takes r0 as data.
 */
#include "link/protocol/Reponses.h"

#include <algorithm>

namespace liaison {

ReponsePeriode DecodePeriode(Reponse r)
{
    return {BE32(r, 1), BE16(r, 5), r[7]};
}

ReponseMode DecodeMode(Reponse r)
{
    return {r[1], BE16(r, 2), BE16(r, 4), r[6]};
}

uint32_t DecodeNumeroSerie(Reponse r)
{
    return BE32(r, 3);
}

ReponseHorloge DecodeHorloge(Reponse r)
{
    return {BE32(r, 1), BE16(r, 5), r[7] == 1};
}

ReponseIdentite DecodeIdentite(Reponse r)
{
    // r3 is skipped: the two version bytes are r2 and r4.
    return {r[1], r[2], r[4], BE16(r, 5), r[7]};
}

ReponseEnregistrement DecodeEnregistrement(Reponse r)
{
    ReponseEnregistrement e{r[1] == 1, {}};
    std::copy_n(r.begin() + 2, 8, e.enregistrement.begin());
    return e;
}

std::array<uint8_t, 7> DecodeCommentaire(Reponse r)
{
    // Left uninitialised because the copy below fills all seven elements; a shorter copy would
    // return indeterminate bytes.
    std::array<uint8_t, 7> c;
    std::copy_n(r.begin() + 1, 7, c.begin());
    return c;
}

uint32_t DecodeDepart(Reponse r)
{
    return BE32(r, 1);
}

std::array<uint8_t, 8> DecodeHuitOctets(Reponse r)
{
    std::array<uint8_t, 8> o;
    std::copy_n(r.begin(), 8, o.begin());
    return o;
}

ReponsePointeur DecodePointeur(Reponse r)
{
    // Any nonzero r5 sets the flag, unlike the clock reply, where the byte must be exactly 1.
    return {BE16(r, 1), BE16(r, 3), r[5] != 0};
}

ReponseEtalonnage DecodeEtalonnage(Reponse r)
{
    return {BE16(r, 1), BE16(r, 3), r[5]};
}

ReponseDateEtalonnage DecodeDateEtalonnage(Reponse r)
{
    return {BE32(r, 1), r[5]};
}

ReponseAutoTest DecodeAutoTest(Reponse r)
{
    return {r[1], BE16(r, 2)};
}

} // namespace liaison
