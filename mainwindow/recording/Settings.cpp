/*
 * Builds the frames and EEPROM bytes of a write from a Settings block, and gathers the replies of
 * a read into a ParameterRead. LitReponse filters each reply by code and echo, then Prend decodes
 * it into the block or the read's own fields. Two bit sets record which replies came and which
 * were taken, so defaults can be told from values the logger gave; CommentaireLu relies on the
 * second. EEPROM cells come in separately through LitEEprom.
 */
#include "mainwindow/recording/Settings.h"

#include <algorithm>

namespace recording {

using namespace loggerlink;

QByteArray Complete(const QByteArray& texte, int longueur)
{
    // left returns at most longueur bytes, so the number of blanks to append is zero or more.
    QByteArray b = texte.left(longueur);
    b.append(longueur - b.size(), ' ');
    return b;
}

std::array<TrameCommande, 5> TramesEcriture(const Settings& r, uint32_t maintenant)
{
    // Padded once for both comment frames: a 5-character comment still fills characters 8 to 14
    // with blanks, overwriting what an earlier, longer comment left there.
    const QByteArray commentaire = Complete(r.commentaire, kLongueurCommentaire);
    return {TrameEcritDepart(r.depart, r.periode),
            TrameEcritMode(ComposeMode(r.mode), r.seuil1, r.seuil2, ComposeEchelle(r.echelle, r.unite),
                           r.chargeRapide),
            TrameEcritHorloge(maintenant, r.periodeDeclenchement), TrameEcritCommentaire(1, commentaire),
            TrameEcritCommentaire(2, commentaire)};
}

namespace {

void AjouteReel(std::vector<EepromByte>& octets, uint16_t adresse, float valeur)
{
    const std::array<uint8_t, 4> reel = loggerlink::OctetsReelLE(valeur);
    // One entry per byte, at consecutive addresses from adresse: a pulse weight takes cells 112 to
    // 115, just below the 12 h / 24 h cell at 116.
    for (size_t i = 0; i < reel.size(); ++i)
        octets.push_back({static_cast<uint16_t>(adresse + i), reel[i]});
}

} // namespace

std::vector<EepromByte> OctetsEEprom(const Settings& r)
{
    std::vector<EepromByte> octets{{kAdresseHorloge24h, static_cast<uint8_t>(r.horloge24h ? 1 : 0)}};
    // An absent value queues nothing, so the logger's own cells are not overwritten with a
    // default.
    if (r.poidsImpulsion)
        AjouteReel(octets, kAdressePoidsImpulsion, *r.poidsImpulsion);
    const QByteArray unite = Complete(r.uniteImpulsion, kLongueurUniteImpulsion);
    for (int i = 0; i < kLongueurUniteImpulsion; ++i)
        octets.push_back({static_cast<uint16_t>(kAdresseUniteImpulsion + i), static_cast<uint8_t>(unite[i])});
    if (r.tempsDebit)
        AjouteReel(octets, kAdresseTempsDebit, *r.tempsDebit);
    return octets;
}

namespace {

constexpr int kLongueurPartie = kLongueurCommentaire / 2;

// The codes a read sends and takes the reply of here.
bool Connue(Commande code)
{
    // The codes accepted here are below 32, the size of both bit sets; LitReponse depends on this,
    // as bitset::set throws beyond it.
    return code == CmdLitIdentite || code == CmdLitNumeroSerie || code == CmdLitDateEtalonnage ||
           std::ranges::find(kCommandesReglages, code) != kCommandesReglages.end();
}

// Expects a code that Connue accepts and a reply whose echo is already checked; it tests neither
// and ignores other codes.
void Prend(ParameterRead& l, Commande code, ReplyBytes reponse)
{
    Settings& r = l.reglages;
    switch (code) {
    case CmdLitIdentite:
        l.identite = DecodeIdentite(reponse);
        break;
    case CmdLitNumeroSerie:
        l.serie = DecodeNumeroSerie(reponse);
        break;
    case CmdLitDateEtalonnage:
        l.dateEtalonnage = DecodeDateEtalonnage(reponse);
        break;
    case CmdLitPeriode: {
        const PeriodReply p = DecodePeriode(reponse);
        r.periode = p.periode;
        l.prochaineMesure = p.prochaineMesure;
        l.nombreMesures = p.nombreMesures;
        break;
    }
    case CmdLitDepart:
        r.depart = DecodeDepart(reponse);
        break;
    case CmdLitMode: {
        const ModeReply m = DecodeMode(reponse);
        r.mode = DecomposeMode(m.mode);
        r.seuil1 = m.seuil1;
        r.seuil2 = m.seuil2;
        r.echelle = EchelleDe(m.echelle);
        r.unite = UniteDe(m.echelle);
        break;
    }
    case CmdLitHorloge: {
        const ClockReply h = DecodeHorloge(reponse);
        r.periodeDeclenchement = h.periodeDeclenchement;
        l.horloge = h.horloge;
        l.carteSD = h.carteSD;
        break;
    }
    case CmdLitCommentaire1:
    case CmdLitCommentaire2: {
        const auto c = DecodeCommentaire(reponse);
        // The comment is brought to 14 bytes before its half is overwritten, so indexing stays in
        // range and the other half is kept. If only the second part comes, the first seven bytes
        // are blanks by default.
        QByteArray texte = Complete(r.commentaire, kLongueurCommentaire);
        const int debut = code == CmdLitCommentaire1 ? 0 : kLongueurPartie;
        for (int i = 0; i < kLongueurPartie; ++i)
            texte[debut + i] = static_cast<char>(c[i]);
        r.commentaire = texte;
        break;
    }
    default:
        break;
    }
}

bool SansEcho(Commande code)
{
    return code == CmdLitCommentaire1 || code == CmdLitCommentaire2;
}

} // namespace

bool LitReponse(ParameterRead& l, Commande code, ReplyBytes reponse)
{
    if (!Connue(code))
        return false;
    // Marked before the echo test, so a reply that came but was refused differs from one that
    // never came.
    l.repondues.set(code);
    if (!SansEcho(code) && !Echo(reponse, code))
        return false;
    Prend(l, code, reponse);
    // Set only once the fields are filled, so a taken code means its values can be read.
    l.prises.set(code);
    return true;
}

void LitEEprom(ParameterRead& l, uint16_t adresse, const std::array<uint8_t, 8>& octets)
{
    Settings& r = l.reglages;
    switch (adresse) {
    case kAdresseHorloge24h:
        r.horloge24h = octets[0] != 0;
        // horloge24h is true by default, so its value alone cannot show whether the logger gave
        // it.
        l.horloge24hLue = true;
        break;
    case kAdresseUniteImpulsion:
        r.uniteImpulsion = QByteArray(reinterpret_cast<const char*>(octets.data()), kLongueurUniteImpulsion);
        break;
    case kAdressePoidsImpulsion:
        // Once filled, this optional also makes OctetsEEprom write the cells if the same block is
        // sent back.
        r.poidsImpulsion = ReelLE(octets, 0);
        break;
    case kAdresseTempsDebit:
        r.tempsDebit = ReelLE(octets, 0);
        break;
    default:
        break;
    }
}

QByteArray CommentaireLu(const ParameterRead& l)
{
    // The second part decides first: with it the whole 14 bytes are returned, even if the first
    // part was not taken; with the first alone, 7; with neither, an empty array.
    const int parties = l.Prise(CmdLitCommentaire2) ? 2 : l.Prise(CmdLitCommentaire1) ? 1 : 0;
    return l.reglages.commentaire.left(parties * kLongueurPartie);
}

} // namespace recording
