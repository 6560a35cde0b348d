// Reading the recording parameters: identity, battery, memory size, calibration, the
// recording settings into the panel, the clock, the SD card, the comment, the EEPROM
// settings, and the clock-correction period; the report TexteParametres.
//
// The read skips what fails and goes on: a reply without its echo leaves its controls
// as they were, a value that a control cannot take leaves that control alone. Only a
// logger that stops answering ends it early, with the link closed.
#include "mainwindow/MainScreen.h"

#include "foundation/General.h"
#include "foundation/Gestion_Date.h"
#include "foundation/UserNumber.h"
#include "foundation/Windows1252.h"
#include "link/Version.h"
#include "mainwindow/recording/Etalonnage.h"
#include "mainwindow/recording/Periodes.h"
#include "mainwindow/recording/Seuils.h"
#include "platform/ui/UiServices.h"
#include "service/ContexteEEprom.h"

namespace mainwindow {

using namespace liaison;

namespace {

// Battery counts the bar can show. At kVoltsParPoint volts a count, 111 is about 2.96 V and 158
// about 4.21 V.
constexpr int kBatterieMini = 111;
constexpr int kBatterieMaxi = 158;
constexpr float kVoltsParPoint = 0.0266666f;

// The view carries the span's own length, so the bytes need no terminating zero and a zero byte
// does not cut the text short at this step.
QString Octets(std::span<const uint8_t> octets)
{
    return ansi::decode(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
}

// Both pickers show the count's date and time; a count they cannot show leaves them.
void MontreDepart(QDateEdit& date, QTimeEdit& heure, double secondes)
{
    const std::optional<QDateTime> d = Gestion_Date::DateDeSecondes(secondes);
    // Tested before either picker is touched, so the date and the time shown come from the same
    // count.
    if (!d || d->date() < date.minimumDate() || d->date() > date.maximumDate())
        return;
    date.setDate(d->date());
    heure.setTime(d->time());
}

} // namespace

// Only the key is translated; the value goes in as given. An empty value writes the caption alone,
// without the colon, which is how options that are simply on, such as OneShot, are reported.
void MainScreen::AjouteLigneParametre(const QString& cle, const QString& valeur)
{
    TexteParametres += T(cle);
    if (!valeur.isEmpty())
        TexteParametres += QStringLiteral(" : ") + valeur;
    TexteParametres += QStringLiteral("\r\n");
}

void MainScreen::Lire_Click()
{
    // While another operation has the hold, the click is dropped without a message. The hold lasts
    // until this method returns, so it covers every exchange below.
    const auto hold = Occupation.tryAcquire();
    if (!hold)
        return;
    Lire->setEnabled(false);
    if (Etat.Connected) {
        bool lu = false;
        Version->setText(Commandes.LitVersionTavro(lu));
        // A type text that is not a number gives 0.
        Etat.TypeTavro = Commandes.LitTypeTavro().toInt();
        Lire_Parametres();
        // Runs even after a parameter read that ended early, since Lire_Parametres returns nothing
        // to test.
        Lire_Correction_Temps();
    }
    Lire->setEnabled(true);
}

// Returns false only when the exchange fails, which ends the whole read. A reply without its echo
// returns true and leaves unPoint as the caller set it, so the calibration is then read as two
// points.
bool MainScreen::LitIdentite(bool& unPoint, TamponEntete& tampon)
{
    if (!Commandes.Envoi_Entete(CmdLitIdentite, tampon, true))
        return false;
    const Reponse r = ReponseDe(tampon);
    if (!Echo(r, CmdLitIdentite))
        return true;
    const ReponseIdentite id = DecodeIdentite(r);
    Etat.VersionAppareil = VersionAppareilDe(id);
    unPoint = UnSeulPointEtalonnage(Etat.VersionAppareil);
    Version->setText(QStringLiteral("(%1) %2.%3").arg(id.typeAppareil).arg(id.version1).arg(id.version2));
    ProgressBar3->setRange(kBatterieMini, kBatterieMaxi);
    if (id.batterie >= kBatterieMini && id.batterie <= kBatterieMaxi)
        ProgressBar3->setValue(id.batterie);
    // Worked out from the raw count, even one the bar cannot show: 130 gives about 3.47 V.
    TensionPile->setText(usernumber::fixed(static_cast<float>(id.batterie) * kVoltsParPoint, 2, false) +
                         QStringLiteral(" V."));
    Etat.CapaciteMemoire = CapaciteMemoireDe(id.codeTaille, Etat.CapaciteMemoire);
    ProgressBar1->setRange(0, static_cast<int>(static_cast<float>(Etat.CapaciteMemoire)));
    return true;
}

// A false result does not end the read: both users of this method take it as a logger without that
// information and go on.
bool MainScreen::EnteteSilencieuse(Session& session, Commande code, TamponEntete& tampon, uint8_t extracode)
{
    return session.Silencieux([&] { return Commandes.Envoi_Entete(code, tampon, false, extracode); });
}

void MainScreen::MontreCarteSD(bool presente)
{
    SDCardState->setText(T(presente ? QStringLiteral("SD CARD Present") : QStringLiteral("SD CARD Absent")));
    // A widget's palette cannot be edited in place, so a copy is changed and given back; only the
    // text colour differs.
    QPalette couleur = SDCardState->palette();
    couleur.setColor(QPalette::WindowText, presente ? Qt::black : Qt::red);
    SDCardState->setPalette(couleur);
}

// Asks for point 0 on a one-point logger, otherwise for point 1 and then point 2. It returns false
// only when the logger reports that it is calibrating the point asked for, which makes the caller
// stop the read; no answer or no echo returns true.
bool MainScreen::LitEtalonnage(Session& session, bool unPoint, TamponEntete& tampon)
{
    // An unanswered calibration request is no failure.
    const auto demande = [&](uint8_t point) {
        return EnteteSilencieuse(session, CmdLitEtalonnage, tampon, point);
    };
    const auto modeEtalonnage = [&] {
        ui::Ui().MsgBox(T(QStringLiteral("Mode étalonnage en cours")), ui::Boutons::OK,
                        ui::Icone::Information, Etat.NomTavro);
        return false;
    };
    const QString cle = QStringLiteral("mnuEtalonnage");
    if (!demande(unPoint ? 0 : 1)) {
        AjouteLigneParametre(cle, enregistrement::AucunEtalonnage(Etat));
        return true;
    }
    Reponse r = ReponseDe(tampon);
    if (!Echo(r, CmdLitEtalonnage))
        return true;
    ReponseEtalonnage point = DecodeEtalonnage(r);
    if (point.pointEnCours == 1)
        return modeEtalonnage();
    // This text reaches the report only for a one-point logger; with two points the line comes
    // from DeuxiemePoint.
    const QString premier = enregistrement::PremierPoint(Etat, point);
    if (unPoint) {
        AjouteLigneParametre(cle, premier);
        return true;
    }
    if (!demande(2)) {
        // The first point has answered but the second has not: the state is told so, and the
        // report gets no calibration line.
        enregistrement::SansDeuxiemePoint(Etat);
        return true;
    }
    r = ReponseDe(tampon);
    if (!Echo(r, CmdLitEtalonnage))
        return true;
    point = DecodeEtalonnage(r);
    if (point.pointEnCours == 2)
        return modeEtalonnage();
    AjouteLigneParametre(cle, enregistrement::DeuxiemePoint(Etat, point));
    return true;
}

// The caller has already checked the echo. The order matters: lists first, then absolute pressure,
// then the thresholds, because choosing a scale or unit undoes the other two.
void MainScreen::LitModeEtSeuils(Reponse reponse)
{
    const ReponseMode m = DecodeMode(reponse);
    // The scale and unit handlers untick absolute pressure, reset the thresholds and
    // load the scale limits that the thresholds below are converted with.
    Choisit(*ListeEchelles, EchelleDe(m.echelle));
    Choisit(*ListeUnites, UniteDe(m.echelle));
    AjouteLigneParametre(QStringLiteral("Label1"), ListeEchelles->currentText());
    AjouteLigneParametre(QStringLiteral("Label3"), ListeUnites->currentText());

    const OctetMode mode = DecomposeMode(m.mode);
    PressionAbsolue->setChecked(mode.absolu);
    if (mode.absolu)
        AjouteLigneParametre(QStringLiteral("PressionAbsolue"));
    Seuil1->setText(enregistrement::TexteSeuil(Etat, Selections, m.seuil1, mode.absolu));
    Seuil2->setText(enregistrement::TexteSeuil(Etat, Selections, m.seuil2, mode.absolu));
    (mode.dessus ? AuDessus : AuDessous)->setChecked(true);

    const QString plus = QStringLiteral(" > "), moins = QStringLiteral(" < ");
    // The signs in the report follow the AuDessous button set just above. With thresholds 10 and
    // 20, a band reads "> 10" and "< 20" when AuDessous is checked, the inside of the band, and "<
    // 10" and "> 20" otherwise. A single threshold of 10 reads "< 10" or "> 10".
    switch (mode.seuil) {
    case ModeSeuil::Bande:
        DeuxSeuils->setChecked(true);
        AjouteLigneParametre(QStringLiteral("DeuxSeuils"));
        AjouteLigneParametre(QStringLiteral("LabelSeuil1"),
                             (AuDessous->isChecked() ? plus : moins) + Seuil1->text());
        AjouteLigneParametre(QStringLiteral("LabelSeuil2"),
                             (AuDessous->isChecked() ? moins : plus) + Seuil2->text());
        break;
    case ModeSeuil::Un:
        UnSeuil->setChecked(true);
        AjouteLigneParametre(QStringLiteral("UnSeuil"));
        AjouteLigneParametre(QStringLiteral("LabelSeuil1"),
                             (AuDessous->isChecked() ? moins : plus) + Seuil1->text());
        break;
    case ModeSeuil::Aucun:
        PasDeSeuil->setChecked(true);
        AjouteLigneParametre(QStringLiteral("PasDeSeuil"));
        break;
    }
    (mode.tournant ? BufferTournant : BufferNonTournant)->setChecked(true);
    AjouteLigneParametre(mode.tournant ? QStringLiteral("BufferTournant")
                                       : QStringLiteral("BufferNonTournant"));
    OneShot->setChecked(mode.unCoup);
    if (mode.unCoup)
        AjouteLigneParametre(QStringLiteral("OneShot"));
    // Comes after the switch, which has just settled whether PasDeSeuil is checked.
    Frame1->setVisible(Check_advanced->isChecked() && !PasDeSeuil->isChecked());
}

void MainScreen::LitEEpromParametres()
{
    // Zero in the first byte picks AMPM[0], any other value AMPM[1]; a failed read leaves the
    // choice as it was.
    if (const auto h = Commandes.LitEEpromInterne(enregistrement::kAdresseHorloge24h, false))
        AMPM[(*h)[0] != 0 ? 1 : 0]->setChecked(true);
    CoefImpulsion->setText(usernumber::shortest(Commandes.LitPoidsImpulsion()));
    // Emptied first, so that a failed read leaves no unit from an earlier reading.
    UniteImpulsion->setText(QString());
    if (const auto u = Commandes.LitEEpromInterne(enregistrement::kAdresseUniteImpulsion, false))
        UniteImpulsion->setText(Octets(*u));
    const float temps = Commandes.LitTempsDebit();
    // The table index is also the list index, so kTempsDebit and ListeTemps must keep the same
    // order. The comparison is exact: a time that equals no entry leaves the list alone.
    for (int i = 0; i < static_cast<int>(enregistrement::kTempsDebit.size()); ++i) {
        if (temps == enregistrement::kTempsDebit[i])
            Choisit(*ListeTemps, i);
    }
}

// The steps sit in the lambda lit, which returns false at the first one that must end the read, so
// that closing the link is written once for both outcomes. The report is emptied at the start and
// holds only the lines reached. LitEnregistrements calls this too and then tests Etat.TimeOut.
void MainScreen::Lire_Parametres()
{
    Session session(Usb);
    TexteParametres.clear();
    TamponEntete tampon{};
    // Made once, before any exchange: r looks into tampon, so it shows whichever reply came last.
    // Each reply must be decoded before the next request overwrites it.
    const Reponse r = ReponseDe(tampon);
    // One header exchange with the link's message; false: the logger stopped answering.
    const auto envoi = [&](Commande code) { return Commandes.Envoi_Entete(code, tampon, true); };
    const auto lit = [&]() -> bool {
        bool unPoint = false;
        if (!LitIdentite(unPoint, tampon))
            return false;

        if (!envoi(CmdLitNumeroSerie))
            return false;
        if (Echo(r, CmdLitNumeroSerie))
            NumeroSerie->setText(QString::number(DecodeNumeroSerie(r)));
        // These lines copy what the controls show, so after a reply without its echo they repeat
        // the earlier text.
        AjouteLigneParametre(QStringLiteral("LabelNumeroSerie"), NumeroSerie->text());
        AjouteLigneParametre(QStringLiteral("LabelVersion"), Version->text());
        AjouteLigneParametre(QStringLiteral("LabelTensionPile"), TensionPile->text());

        // An unanswered request only leaves these two lines out. A date of 0 gives the date
        // caption alone and "---" for the sensor.
        if (EnteteSilencieuse(session, CmdLitDateEtalonnage, tampon) && Echo(r, CmdLitDateEtalonnage)) {
            const ReponseDateEtalonnage d = DecodeDateEtalonnage(r);
            AjouteLigneParametre(QStringLiteral("LabelDateEtalonnage"),
                                 d.date == 0 ? QString() : Gestion_Date::SecondesEnDate(d.date));
            AjouteLigneParametre(QStringLiteral("LabelCapteurEtalonnage"),
                                 d.date == 0 ? QStringLiteral("---")
                                             : ListeEchelles->itemText(EchelleDe(d.echelle)));
        }

        if (!LitEtalonnage(session, unPoint, tampon))
            return false;

        if (!envoi(CmdLitPeriode))
            return false;
        if (Echo(r, CmdLitPeriode)) {
            const ReponsePeriode p = DecodePeriode(r);
            ProchaineMesure->setText(Gestion_Date::SecondesEnDate(p.prochaineMesure));
            int entree = 0;
            // Stops at the first entry that matches; entree equal to the count means none did.
            // Entry 0 is the custom period, which PeriodeCorrespond is told through its last
            // argument.
            while (entree < ListePeriodeEchantillonage->count() &&
                   !enregistrement::PeriodeCorrespond(
                       p.periode, ListePeriodeEchantillonage->itemData(entree).toDouble(), entree == 0))
                ++entree;
            // A period that no list entry holds is shown as the custom one, so that the
            // next write gives the logger its own period back.
            if (entree == ListePeriodeEchantillonage->count())
                entree = 0;
            if (Choisit(*ListePeriodeEchantillonage, entree) && entree == 0)
                DureeSaisie->setText(enregistrement::TexteDuree(p.periode));
            NbMesures->setText(QString::number(p.nombreMesures));
        }
        AjouteLigneParametre(QStringLiteral("LabelPeriodeEchantillonnage"),
                             ListePeriodeEchantillonage->currentText());

        if (!envoi(CmdLitDepart))
            return false;
        if (Echo(r, CmdLitDepart)) {
            const uint32_t s = DecodeDepart(r);
            MontreDepart(*DTPicker1, *DTPicker2, s);
            // Kept even when the pickers could not show the count, and set before CalculeDuree
            // runs.
            DebutEnregistrement = s;
            CalculeDuree();
        }

        if (!envoi(CmdLitMode))
            return false;
        if (Echo(r, CmdLitMode))
            LitModeEtSeuils(r);

        if (!envoi(CmdLitHorloge))
            return false;
        if (Echo(r, CmdLitHorloge)) {
            const ReponseHorloge h = DecodeHorloge(r);
            // The computer's time is taken as soon as the logger's clock is decoded, so that the
            // two readings belong to the same moment.
            HeureLectureHorloge = ui::Ui().Maintenant();
            DateCourante->setText(Gestion_Date::SecondesEnDate(h.horloge));
            for (int i = 0; i < PeriodeTrigger->count(); ++i) {
                if (PeriodeTrigger->itemData(i).toLongLong() == h.periodeDeclenchement) {
                    Choisit(*PeriodeTrigger, i);
                    break;
                }
            }
            MontreCarteSD(h.carteSD);
        }
        // The trigger period is reported only when its text differs from that of the sampling
        // period.
        if (ListePeriodeEchantillonage->currentText() != PeriodeTrigger->currentText())
            AjouteLigneParametre(QStringLiteral("Label10"), PeriodeTrigger->currentText());

        // Emptied first because both replies append to the field; if the second request fails, the
        // first half stays.
        Commentaire->setText(QString());
        for (const Commande c : {CmdLitCommentaire1, CmdLitCommentaire2}) {
            if (!envoi(c))
                return false;
            Commentaire->setText(Commentaire->text() + Octets(DecodeCommentaire(r)));
        }

        LitEEpromParametres();
        return true;
    };
    const bool jusquauBout = lit();
    // Closed on both outcomes, and before Lecture_Pointeurs makes its own exchanges.
    session.Ferme();
    if (jusquauBout)
        Lecture_Pointeurs();
}

// The cell holds a signed number y, and the period shown is 8 / (1 + 1/y): y = 1000 gives 7.9920,
// y = -1000 gives 8.0080. A y of 0 means no correction and shows 8.0000.
void MainScreen::Lire_Correction_Temps()
{
    const auto octets = Commandes.LitEEpromInterne(service::kCelluleCorrectionTemps, true);
    // Only the first four of the bytes read form the number; a failed read counts as 0.
    const int32_t mot = octets ? General::OctetsVersLong(std::span(*octets).first<4>()) : 0;
    ValeurCorrection[0]->setText(QString::number(mot));
    const int32_t y = ValeurCorrection[0]->text().toInt();
    const double w = y != 0 ? 1.0 / y : 0;
    if (w == 0)
        ValeurCorrection[1]->setText(usernumber::fixed(8, 4, false));
    else if (y == -1) // 8 / (1 + w) has no finite value: no period to show
        ValeurCorrection[1]->clear();
    else
        ValeurCorrection[1]->setText(usernumber::fixed(8 / (1 + w), 4, false));
}

} // namespace mainwindow
