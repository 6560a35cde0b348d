// Writing the recording parameters: the SD check, the confirmation, the calibrated-scale
// check, the five frames, the EEPROM settings, the context command and the read-back.
//
// The write reports success only when every exchange after the confirmation was
// answered, but for the calibration requests, whose silence is no failure (the check
// and the read-back go on without them); at the first frame or EEPROM byte that was not,
// the link has shown its message and the write stops there. Any other exchange that
// went unanswered ends the write with the link's message instead. Every way out enables
// the button again, restores the pointer and closes the link (the write's Session).
#include "mainwindow/MainScreen.h"

#include "foundation/General.h"
#include "foundation/Gestion_Date.h"
#include "foundation/UserNumber.h"
#include "foundation/Windows1252.h"
#include "link/protocol/Version.h"
#include "mainwindow/recording/Periodes.h"
#include "mainwindow/recording/Seuils.h"
#include "platform/ui/UiServices.h"

#include <QScopeGuard>
#include <limits>

namespace mainwindow {

using namespace liaison;

namespace {

constexpr int kAttenteEcriture = 2000;

// A logger count the frames carry: 0 or more, within 32 bits.
std::optional<uint32_t> CompteLogger(const QDateTime& date, std::optional<QTime> heure)
{
    const std::optional<int32_t> t = Gestion_Date::DateEnSecondes(date, heure);
    if (!t || *t < 0)
        return std::nullopt;
    return static_cast<uint32_t>(*t);
}

} // namespace

std::optional<enregistrement::Reglages> MainScreen::ReglagesDuPanneau()
{
    const auto refuse = [this](const char* cle) {
        ui::Ui().MsgBox(T(QString::fromUtf8(cle)), ui::Boutons::OK, ui::Icone::Exclamation, Etat.NomTavro);
        return std::nullopt;
    };
    enregistrement::Reglages r;
    const auto depart = CompteLogger(QDateTime(DTPicker1->date(), QTime(0, 0)), DTPicker2->time());
    if (!depart)
        return refuse("La date de début d'enregistrement est hors limites");
    r.depart = *depart;

    const int k = ListePeriodeEchantillonage->currentIndex();
    const auto periode =
        k < 0 ? std::nullopt
              : enregistrement::PeriodeVersLogger(ListePeriodeEchantillonage->itemData(k).toDouble(), k == 0);
    const auto declenchement =
        PeriodeTrigger->currentIndex() < 0
            ? std::nullopt
            : enregistrement::PeriodeVersLogger(PeriodeTrigger->currentData().toDouble(), false);
    if (!periode || !declenchement)
        return refuse("La période d'échantillonnage est trop longue pour l'enregistreur");
    r.periode = *periode;
    r.periodeDeclenchement = *declenchement;

    r.mode.seuil = DeuxSeuils->isChecked() ? ModeSeuil::Bande
                   : UnSeuil->isChecked()  ? ModeSeuil::Un
                                           : ModeSeuil::Aucun;
    r.mode.dessus = AuDessus->isChecked();
    r.mode.tournant = BufferTournant->isChecked();
    r.mode.unCoup = OneShot->isChecked();
    r.mode.absolu = PressionAbsolue->isChecked();
    r.seuil1 = enregistrement::PointsSeuil(Selections, Seuil1->text(), r.mode.absolu);
    r.seuil2 = enregistrement::PointsSeuil(Selections, Seuil2->text(), r.mode.absolu);
    r.echelle = ListeEchelles->currentIndex();
    r.unite = ListeUnites->currentIndex();
    r.chargeRapide = mnuChargeRapide->isChecked();
    r.commentaire = ansi::encode(Commentaire->text());
    r.horloge24h = !AMPM[0]->isChecked();
    if (const std::optional<double> poids = usernumber::parse(CoefImpulsion->text())) {
        if (std::fabs(*poids) > std::numeric_limits<float>::max())
            return refuse("Le poids d'impulsion est hors limites");
        r.poidsImpulsion = static_cast<float>(*poids);
    }
    r.uniteImpulsion = ansi::encode(UniteImpulsion->text());
    const int temps = ListeTemps->currentIndex();
    if (temps >= 0 && temps < static_cast<int>(enregistrement::kTempsDebit.size()))
        r.tempsDebit = enregistrement::kTempsDebit[temps];
    return r;
}

void MainScreen::Ecrire_Click()
{
    Session session(Usb);
    Ecrire->setEnabled(false);
    const auto fin = qScopeGuard([this] { Ecrire->setEnabled(true); });
    const std::optional<enregistrement::Reglages> reglages = ReglagesDuPanneau();
    if (!reglages)
        return;

    TamponEntete tampon{};
    const Reponse r = ReponseDe(tampon);
    if (General::AvecCarteSD(Etat.TypeTavro)) {
        if (!Commandes.Envoi_Entete(CmdLitHorloge, tampon, true))
            return;
        const bool carte = DecodeHorloge(r).carteSD;
        MontreCarteSD(carte);
        if (!carte) {
            ui::Ui().MsgBox(T(QStringLiteral("SD card absent ")), ui::Boutons::OK, ui::Icone::Aucune,
                            Etat.NomTavro);
            return;
        }
    }
    if (ui::Ui().MsgBox(T(QStringLiteral("Les anciennes valeurs seront écrasées")), ui::Boutons::OKAnnuler,
                        ui::Icone::Aucune, Etat.NomTavro) == ui::Reponse::Annuler)
        return;

    // From here on every exchange but the calibration requests must be answered for the
    // write to count as done.
    const auto echec = qScopeGuard([&] {
        if (session.ToutRepondu())
            return;
        // Some exchange went unanswered: the link's message, once, and never the
        // completion message.
        if (!session.AbsenceSignalee())
            ui::Ui().MsgBox(T(QStringLiteral("Tavro Absent")), ui::Boutons::OK, ui::Icone::Aucune);
    });
    const ui::Pointeur avant = ui::Ui().PointeurActuel();
    ui::Ui().ChangePointeur(ui::Pointeur::Sablier);
    auto pointeur = qScopeGuard([avant] { ui::Ui().ChangePointeur(avant); });

    // The sensor chosen must be the one calibrated; no answer: no check.
    if (session.Silencieux([&] { return Commandes.Envoi_Entete(CmdLitDateEtalonnage, tampon, false); }) &&
        Echo(r, CmdLitDateEtalonnage)) {
        const ReponseDateEtalonnage d = DecodeDateEtalonnage(r);
        const int k = EchelleDe(d.echelle);
        if (d.date != 0 && k < ListeEchelles->count() && k != ListeEchelles->currentIndex()) {
            ui::Ui().MsgBox(ListeEchelles->currentText() + QStringLiteral(" <> ") +
                                ListeEchelles->itemText(k) + QStringLiteral(" : ") +
                                T(QStringLiteral(" Le capteur sélectionné n'est pas le capteur étalonné")),
                            ui::Boutons::OK, ui::Icone::Critique, Etat.NomTavro);
            return;
        }
    }

    const std::optional<uint32_t> maintenant = CompteLogger(ui::Ui().Maintenant(), std::nullopt);
    if (!maintenant) {
        ui::Ui().MsgBox(T(QStringLiteral("L'horloge du PC est hors limites")), ui::Boutons::OK,
                        ui::Icone::Exclamation, Etat.NomTavro);
        return;
    }
    for (const TrameCommande& trame : enregistrement::TramesEcriture(*reglages, *maintenant)) {
        Commandes.Echange(trame);
        if (Etat.TimeOut)
            return;
    }
    ui::Ui().Attend(kAttenteEcriture);
    for (const enregistrement::OctetEEprom& o : enregistrement::OctetsEEprom(*reglages)) {
        Commandes.EcritEEpromInterne(o.adresse, o.valeur);
        if (Etat.TimeOut)
            return;
    }
    if (AuMoins(Etat.VersionAppareil, kVersion212)) {
        Commandes.ForceContexte();
        if (Etat.TimeOut)
            return;
    }
    // The read-back belongs to the write: its exchanges count for it too.
    session.Ferme();
    ui::Ui().Attend(kAttenteEcriture);
    Lire_Parametres();
    if (Etat.TimeOut || !session.ToutRepondu())
        return;
    pointeur.dismiss();
    ui::Ui().ChangePointeur(avant);
    ui::Ui().MsgBox(TexteEcritureTerminee, ui::Boutons::OK, ui::Icone::Information, Etat.NomTavro);
}

} // namespace mainwindow
