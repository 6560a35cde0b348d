// Reading the recording parameters: identity, battery, memory size, calibration, the
// recording settings into the panel, the clock, the SD card, the comment, the EEPROM
// settings, and the clock-correction period; the report TexteParametres.
//
// The exchanges run first, on one session, and give a ParameterRead whose replies
// are each decoded once (mainwindow/recording/Settings.h); the window then shows it and
// builds the report from it. The read skips what fails and goes on: a reply without its
// echo leaves its controls as they were, a value that a control cannot take leaves that
// control alone. Only a logger that stops answering ends it early, with the link closed.
#include "mainwindow/MainScreen.h"

#include "foundation/General.h"
#include "foundation/Gestion_Date.h"
#include "foundation/UserNumber.h"
#include "foundation/Windows1252.h"
#include "link/protocol/Version.h"
#include "platform/ui/UiServices.h"
#include "service/functions/ContexteEEprom.h"

namespace mainwindow {

using namespace loggerlink;
using recording::CalibrationRead;
using recording::ParameterRead;

namespace {

// The calibration requests; one left unanswered is no failure, the link is reopened.
CalibrationRead LitEtalonnage(TavroCommands& commandes, Session& session, bool unPoint)
{
    CalibrationRead e;
    std::optional<CalibrationPointRead> lu;
    const auto demande = [&](uint8_t point) {
        return session.Silencieux([&] {
            lu = commandes.LitPointEtalonnage(point);
            return lu.has_value();
        });
    };
    if (!demande(unPoint ? 0 : 1)) {
        e.etalonnage = Etalonnage{}; // no calibration at all
        e.ligne = true;
        return e;
    }
    if (!lu->echo)
        return e;
    if (lu->point.pointEnCours == 1) {
        e.enCours = true;
        return e;
    }
    e.etalonnage = DuPremierPoint(lu->point);
    e.ligne = unPoint;
    if (unPoint || !demande(2) || !lu->echo)
        return e;
    if (lu->point.pointEnCours == 2) {
        e.enCours = true;
        return e;
    }
    e.etalonnage->PoseDeuxiemePoint(lu->point);
    e.ligne = true;
    return e;
}

// Every exchange of a read, on one session that clears the failure state first; the
// link's messages are all that shows meanwhile.
ParameterRead LitParametres(TavroCommands& commandes, Multiusb& usb)
{
    ParameterRead l;
    Session session(usb);
    TamponEntete tampon{};
    const ReplyBytes r = ReponseDe(tampon);
    // One header exchange, its reply taken; false: the logger stopped answering.
    const auto lit = [&](Commande code) {
        if (!commandes.Envoi_Entete(code, tampon, true))
            return false;
        recording::LitReponse(l, code, r);
        return true;
    };
    if (!lit(CmdLitIdentite))
        return l;
    const bool unPoint = UnSeulPoint(r);
    if (!lit(CmdLitNumeroSerie))
        return l;
    if (session.Silencieux([&] { return commandes.Envoi_Entete(CmdLitDateEtalonnage, tampon, false); }))
        recording::LitReponse(l, CmdLitDateEtalonnage, r);
    l.etalonnage = LitEtalonnage(commandes, session, unPoint);
    if (l.etalonnage.enCours)
        return l;
    for (const Commande c : recording::kCommandesReglages) {
        if (!lit(c))
            return l;
    }
    // These reads go on after a failure, each giving nothing.
    for (const uint16_t adresse : recording::kCellulesLues) {
        if (const std::optional<EightBytes> octets = commandes.LitEEpromInterne(adresse, false))
            recording::LitEEprom(l, adresse, *octets);
    }
    return l;
}

} // namespace

void MainScreen::AjouteLigneParametre(const QString& cle, const QString& valeur)
{
    TexteParametres += T(cle);
    if (!valeur.isEmpty())
        TexteParametres += QStringLiteral(" : ") + valeur;
    TexteParametres += QStringLiteral("\r\n");
}

void MainScreen::Lire_Click()
{
    Lire->setEnabled(false);
    if (Etat.Connected) {
        bool lu = false;
        cadre_->montreVersion(Commandes.LitVersionTavro(lu));
        Etat.TypeTavro = Commandes.LitTypeTavro().toInt();
        Lire_Parametres();
        Lire_Correction_Temps();
    }
    Lire->setEnabled(true);
}

void MainScreen::Lire_Parametres()
{
    TexteParametres.clear();
    const ParameterRead lu = LitParametres(Commandes, Usb);
    MontreParametres(lu);
    // The EEPROM step ends a read that got there, failed reads and all.
    if (lu.Repondue(CmdLitCommentaire2))
        Lecture_Pointeurs();
}

void MainScreen::MontreParametres(const ParameterRead& l)
{
    if (l.Prise(CmdLitIdentite))
        MontreIdentite(l.identite);
    if (!l.Repondue(CmdLitNumeroSerie))
        return;
    if (l.Prise(CmdLitNumeroSerie))
        cadre_->montreSerie(QString::number(l.serie));
    AjouteLigneParametre(QStringLiteral("LabelNumeroSerie"), cadre_->serie());
    AjouteLigneParametre(QStringLiteral("LabelVersion"), cadre_->version());
    AjouteLigneParametre(QStringLiteral("LabelTensionPile"), cadre_->tensionPile());

    if (l.Prise(CmdLitDateEtalonnage)) {
        const CalibrationDateReply& d = l.dateEtalonnage;
        AjouteLigneParametre(QStringLiteral("LabelDateEtalonnage"),
                             d.date == 0 ? QString() : Gestion_Date::SecondesEnDate(d.date));
        AjouteLigneParametre(QStringLiteral("LabelCapteurEtalonnage"),
                             d.date == 0 ? QStringLiteral("---")
                                         : panneau_->texteEchelle(EchelleDe(d.echelle)));
    }
    MontreEtalonnage(l.etalonnage);
    if (l.etalonnage.enCours) {
        ui::Ui().MsgBox(T(QStringLiteral("Mode étalonnage en cours")), ui::Buttons::OK,
                        ui::IconKind::Information, Etat.NomTavro);
        return;
    }

    if (!l.Repondue(CmdLitPeriode))
        return;
    if (l.Prise(CmdLitPeriode)) {
        cadre_->montreProchaineMesure(l.prochaineMesure);
        panneau_->montrePeriode(l.reglages.periode);
        NbMesures->setText(QString::number(l.nombreMesures));
    }
    AjouteLigneParametre(QStringLiteral("LabelPeriodeEchantillonnage"), panneau_->textePeriode());

    if (!l.Repondue(CmdLitDepart))
        return;
    if (l.Prise(CmdLitDepart)) {
        panneau_->montreDepart(l.reglages.depart);
        DebutEnregistrement = l.reglages.depart;
    }

    if (!l.Repondue(CmdLitMode))
        return;
    if (l.Prise(CmdLitMode)) {
        for (const auto& [cle, valeur] : panneau_->montreModeEtSeuils(l.reglages))
            AjouteLigneParametre(cle, valeur);
    }

    if (!l.Repondue(CmdLitHorloge))
        return;
    if (l.Prise(CmdLitHorloge)) {
        HeureLectureHorloge = ui::Ui().Maintenant();
        cadre_->montreHorloge(l.horloge);
        panneau_->montrePeriodeDeclenchement(l.reglages.periodeDeclenchement);
        cadre_->montreCarteSD(l.carteSD);
    }
    if (panneau_->textePeriode() != panneau_->texteDeclenchement())
        AjouteLigneParametre(QStringLiteral("Label10"), panneau_->texteDeclenchement());

    panneau_->montreCommentaire(ansi::decode(recording::CommentaireLu(l)));
    if (l.Repondue(CmdLitCommentaire2))
        panneau_->montreEEprom(l.reglages, l.horloge24hLue);
}

void MainScreen::MontreIdentite(const IdentityReply& id)
{
    Etat.VersionAppareil = VersionAppareilDe(id);
    cadre_->montreIdentite(id);
    Etat.CapaciteMemoire = CapaciteMemoireDe(id.codeTaille, Etat.CapaciteMemoire);
    cadre_->montreCapacite(Etat.CapaciteMemoire);
}

void MainScreen::MontreEtalonnage(const CalibrationRead& e)
{
    if (e.etalonnage)
        Etat.etalonnage = *e.etalonnage;
    if (e.ligne)
        AjouteLigneParametre(QStringLiteral("mnuEtalonnage"), TexteEtalonnage(Etat.etalonnage));
}

void MainScreen::Lire_Correction_Temps()
{
    const auto octets = Commandes.LitEEpromInterne(service::kCelluleCorrectionTemps, true);
    const int32_t mot = octets ? General::OctetsVersLong(std::span(*octets).first<4>()) : 0;
    strip_->showCorrection(QString::number(mot));
    const double w = mot != 0 ? 1.0 / mot : 0;
    if (w == 0)
        strip_->showPeriod(usernumber::fixed(8, 4, false));
    else if (mot == -1) // 8 / (1 + w) has no finite value: no period to show
        strip_->showPeriod(QString());
    else
        strip_->showPeriod(usernumber::fixed(8 / (1 + w), 4, false));
}

} // namespace mainwindow
