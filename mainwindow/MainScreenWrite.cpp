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
#include "link/protocol/Version.h"
#include "mainwindow/recording/Periods.h"
#include "platform/ui/UiServices.h"

#include <QScopeGuard>

namespace mainwindow {

using namespace loggerlink;

namespace {

constexpr int kAttenteEcriture = 2000;

} // namespace

void MainScreen::Ecrire_Click()
{
    Session session(Usb);
    Ecrire->setEnabled(false);
    const auto fin = qScopeGuard([this] { Ecrire->setEnabled(true); });
    std::optional<recording::Settings> reglages = panneau_->reglages();
    if (!reglages)
        return;
    reglages->chargeRapide = mnuChargeRapide->isChecked();

    TamponEntete tampon{};
    const ReplyBytes r = ReponseDe(tampon);
    if (General::AvecCarteSD(Etat.TypeTavro)) {
        if (!Commandes.Envoi_Entete(CmdLitHorloge, tampon, true))
            return;
        const bool carte = DecodeHorloge(r).carteSD;
        cadre_->montreCarteSD(carte);
        if (!carte) {
            ui::Ui().MsgBox(T(QStringLiteral("SD card absent ")), ui::Buttons::OK, ui::IconKind::Aucune,
                            Etat.NomTavro);
            return;
        }
    }
    if (ui::Ui().MsgBox(T(QStringLiteral("Les anciennes valeurs seront écrasées")), ui::Buttons::OKAnnuler,
                        ui::IconKind::Aucune, Etat.NomTavro) == ui::BoxAnswer::Annuler)
        return;

    // From here on every exchange but the calibration requests must be answered for the
    // write to count as done.
    const auto echec = qScopeGuard([&] {
        if (session.ToutRepondu())
            return;
        // Some exchange went unanswered: the link's message, once, and never the
        // completion message.
        if (!session.AbsenceSignalee())
            ui::Ui().MsgBox(T(QStringLiteral("Tavro Absent")), ui::Buttons::OK, ui::IconKind::Aucune);
    });
    const ui::PointerShape avant = ui::Ui().PointeurActuel();
    ui::Ui().ChangePointeur(ui::PointerShape::Sablier);
    auto pointeur = qScopeGuard([avant] { ui::Ui().ChangePointeur(avant); });

    // The sensor chosen must be the one calibrated; no answer: no check.
    if (session.Silencieux([&] { return Commandes.Envoi_Entete(CmdLitDateEtalonnage, tampon, false); }) &&
        Echo(r, CmdLitDateEtalonnage)) {
        const CalibrationDateReply d = DecodeDateEtalonnage(r);
        const int k = EchelleDe(d.echelle);
        if (d.date != 0 && k < panneau_->nombreEchelles() && k != panneau_->echelle()) {
            ui::Ui().MsgBox(panneau_->texteEchelle() + QStringLiteral(" <> ") + panneau_->texteEchelle(k) +
                                QStringLiteral(" : ") +
                                T(QStringLiteral(" Le capteur sélectionné n'est pas le capteur étalonné")),
                            ui::Buttons::OK, ui::IconKind::Critique, Etat.NomTavro);
            return;
        }
    }

    const std::optional<uint32_t> maintenant = recording::CompteLogger(ui::Ui().Maintenant(), std::nullopt);
    if (!maintenant) {
        ui::Ui().MsgBox(T(QStringLiteral("L'horloge du PC est hors limites")), ui::Buttons::OK,
                        ui::IconKind::Exclamation, Etat.NomTavro);
        return;
    }
    for (const TrameCommande& trame : recording::TramesEcriture(*reglages, *maintenant)) {
        Commandes.Echange(trame);
        if (Etat.TimeOut)
            return;
    }
    ui::Ui().Attend(kAttenteEcriture);
    for (const recording::EepromByte& o : recording::OctetsEEprom(*reglages)) {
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
    ui::Ui().MsgBox(TexteEcritureTerminee, ui::Buttons::OK, ui::IconKind::Information, Etat.NomTavro);
}

} // namespace mainwindow
