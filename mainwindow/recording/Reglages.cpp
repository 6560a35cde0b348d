/*
 * Maps one Reglages block to the frames and EEPROM bytes of a write, and takes read replies back
 * into the same kind of block. A write is built in one go from a const block, while a read fills
 * it one reply or cell at a time, so a field keeps its former value until its own reply arrives.
 * The comment passes through Complete in both directions, which gives its two halves a fixed
 * place.
 */
#include "mainwindow/recording/Reglages.h"

#include "link/CommandesTavro.h"
#include "link/Reponses.h"

namespace enregistrement {

using namespace liaison;

QByteArray Complete(const QByteArray& texte, int longueur)
{
    // Cutting first keeps the append count from going negative: "AB" for a length of 8 gets six
    // blanks, a text of 8 bytes or more gets none.
    QByteArray b = texte.left(longueur);
    b.append(longueur - b.size(), ' ');
    return b;
}

std::array<TrameCommande, 5> TramesEcriture(const Reglages& r, uint32_t maintenant)
{
    // Both comment frames take the same padded text, so the second has its characters even when
    // the comment is shorter than 8 bytes.
    const QByteArray commentaire = Complete(r.commentaire, kLongueurCommentaire);
    return {TrameEcritDepart(r.depart, r.periode),
            TrameEcritMode(ComposeMode(r.mode), r.seuil1, r.seuil2, ComposeEchelle(r.echelle, r.unite),
                           r.chargeRapide),
            TrameEcritHorloge(maintenant, r.periodeDeclenchement), TrameEcritCommentaire(1, commentaire),
            TrameEcritCommentaire(2, commentaire)};
}

namespace {

void AjouteReel(std::vector<OctetEEprom>& octets, uint16_t adresse, float valeur)
{
    const std::array<uint8_t, 4> reel = liaison::OctetsReelLE(valeur);
    for (size_t i = 0; i < reel.size(); ++i)
        octets.push_back({static_cast<uint16_t>(adresse + i), reel[i]});
}

} // namespace

std::vector<OctetEEprom> OctetsEEprom(const Reglages& r)
{
    std::vector<OctetEEprom> octets{{kAdresseHorloge24h, static_cast<uint8_t>(r.horloge24h ? 1 : 0)}};
    // Without a value no byte is queued, so the write leaves those cells alone.
    if (r.poidsImpulsion)
        AjouteReel(octets, kAdressePoidsImpulsion, *r.poidsImpulsion);
    const QByteArray unite = Complete(r.uniteImpulsion, kLongueurUniteImpulsion);
    for (int i = 0; i < kLongueurUniteImpulsion; ++i)
        octets.push_back({static_cast<uint16_t>(kAdresseUniteImpulsion + i), static_cast<uint8_t>(unite[i])});
    if (r.tempsDebit)
        AjouteReel(octets, kAdresseTempsDebit, *r.tempsDebit);
    return octets;
}

bool LitReponse(Reglages& r, Commande code, Reponse reponse)
{
    // The echo is tested before any field is assigned, which is what leaves r unchanged on
    // failure. The two comment replies carry none and skip the test.
    if (code != CmdLitCommentaire1 && code != CmdLitCommentaire2 && !Echo(reponse, code))
        return false;
    switch (code) {
    case CmdLitPeriode:
        r.periode = DecodePeriode(reponse).periode;
        return true;
    case CmdLitDepart:
        r.depart = DecodeDepart(reponse);
        return true;
    case CmdLitMode: {
        const ReponseMode m = DecodeMode(reponse);
        r.mode = DecomposeMode(m.mode);
        r.seuil1 = m.seuil1;
        r.seuil2 = m.seuil2;
        r.echelle = EchelleDe(m.echelle);
        r.unite = UniteDe(m.echelle);
        return true;
    }
    case CmdLitHorloge:
        r.periodeDeclenchement = DecodeHorloge(reponse).periodeDeclenchement;
        return true;
    case CmdLitCommentaire1:
    case CmdLitCommentaire2: {
        const auto c = DecodeCommentaire(reponse);
        // Padding to 14 bytes makes the indexed writes below valid even on an empty comment. Each
        // reply replaces only its own seven bytes, so the two may come in either order.
        QByteArray texte = Complete(r.commentaire, kLongueurCommentaire);
        const int debut = code == CmdLitCommentaire1 ? 0 : 7;
        for (int i = 0; i < 7; ++i)
            texte[debut + i] = static_cast<char>(c[i]);
        r.commentaire = texte;
        return true;
    }
    default:
        return false;
    }
}

void LitEEprom(Reglages& r, uint16_t adresse, const std::array<uint8_t, 8>& octets)
{
    switch (adresse) {
    case kAdresseHorloge24h:
        r.horloge24h = octets[0] != 0;
        break;
    case kAdresseUniteImpulsion:
        // The explicit length copies all eight bytes, where a plain C string would stop at the
        // first zero.
        r.uniteImpulsion = QByteArray(reinterpret_cast<const char*>(octets.data()), kLongueurUniteImpulsion);
        break;
    case kAdressePoidsImpulsion:
        r.poidsImpulsion = ReelLE(octets, 0);
        break;
    case kAdresseTempsDebit:
        r.tempsDebit = ReelLE(octets, 0);
        break;
    default:
        break;
    }
}

} // namespace enregistrement
