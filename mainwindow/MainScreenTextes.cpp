// Captions, lists, message texts and help tips of the main window.
#include "mainwindow/MainScreen.h"

#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "mainwindow/TraductionsQt.h"

#include <QSignalBlocker>
#include <QStringList>

namespace mainwindow {

namespace {

// The labels that show what the program read or computed rather than a caption.
const QStringList kLabelsValeurs = {
    QStringLiteral("Version"),         QStringLiteral("NumeroSerie"), QStringLiteral("DateCourante"),
    QStringLiteral("ProchaineMesure"), QStringLiteral("TensionPile"), QStringLiteral("DerniereMesure"),
    QStringLiteral("ValeurCapacite"),  QStringLiteral("SDCardState"), QStringLiteral("Infos")};

} // namespace

bool MainScreen::Regarnit(const QString& langue, const QString& nomListe, QComboBox& liste)
{
    const int avant = liste.currentIndex();
    XML::RemplitListe(langue, nomListe, liste);
    const QSignalBlocker bloque(liste);
    liste.setCurrentIndex(avant < liste.count() ? avant : -1);
    return liste.currentIndex() >= 0;
}

void MainScreen::ChangeTextes(const QString& langue, bool init)
{
    const ui::Translator T = Message::Traducteur(langue, Etat.TypeTavro);

    if (init) {
        XML::RemplitListeLangues(*ListeLangues, langue);
        SuitSelections();
        // The selection of the language is a choice like the user's: its handler runs
        // the whole language change once, inside this call.
        if (ListeLangues->currentIndex() >= 0)
            ListeLangues_Click();
    }
    // A language change is no new choice: each list keeps its entry without running its
    // handler, so the period, the scale, the unit and the thresholds stay as they were.
    // A list with nothing to keep (its first filling) takes its default as a choice.
    const int declenchement = PeriodeTrigger->currentIndex();
    const bool periodeGardee = Regarnit(langue, QStringLiteral("ListePeriode"), *ListePeriodeEchantillonage);
    AccordePeriodeSaisie(); // the refill gave entry 0 the file's value
    if (periodeGardee) {
        RemplitPeriodeTrigger();
        {
            const QSignalBlocker bloque(PeriodeTrigger);
            PeriodeTrigger->setCurrentIndex(declenchement);
        }
        CalculeDuree();
    } else {
        Choisit(*ListePeriodeEchantillonage, 1);
    }
    if (Regarnit(langue, QStringLiteral("ListeEchelles"), *ListeEchelles))
        ChargeLimitesEchelle();
    else
        Choisit(*ListeEchelles, 0);
    if (Regarnit(langue, QStringLiteral("ListeUnites"), *ListeUnites))
        SuitSelections();
    else
        Choisit(*ListeUnites, CodePays >= 3 ? 0 : 1);

    // DureeEnregistrement keeps the duration it shows; a value label keeps its value and
    // takes the new caption only while it still shows the one it was given.
    Registre.TraduitTitres(
        [&](const QString& cle, const QString& actuel) {
            if (!kLabelsValeurs.contains(cle))
                return T(cle, actuel);
            const auto donnee = legendesValeurs_.constFind(cle);
            if (donnee != legendesValeurs_.cend() && *donnee != actuel)
                return actuel;
            return legendesValeurs_[cle] = T(cle, actuel);
        },
        QStringLiteral("DureeEnregistrement"));

    TexteValeursStockees = T(QStringLiteral("Valeurs stockées dans le fichier"));
    TexteEcritureTerminee = T(QStringLiteral("Ecriture des paramètres terminées"));
    TexteLectureTerminee = T(QStringLiteral("Lecture des paramètres terminées"));
    TexteAbsent = T(QStringLiteral("Tavro absent"));
    if (UnSeuil->isChecked())
        TexteValeurSeuil = T(QStringLiteral("Valeur du seuil"));
    LegendesSeuils();
    TexteAuDessus = T(QStringLiteral("Au dessus"));
    TexteAuDessous = T(QStringLiteral("Au dessous"));
    TexteEnDehors = T(QStringLiteral("En dehors"));
    TexteEnDedans = T(QStringLiteral("En dedans"));
    AMPM[0]->setText(QStringLiteral("12h"));
    AMPM[1]->setText(QStringLiteral("24h"));
}

void MainScreen::ChangeAides(const QString& langue, bool aide)
{
    Registre.ChangeBulles(aide, Message::Traducteur(langue, Etat.TypeTavro));
}

void MainScreen::ListeLangues_Click()
{
    ChargeTraductionsQt(Selections.Langue);
    ChangeTextes(Selections.Langue, false);
    XML::EcritConfig(QStringLiteral("Langue"), Selections.Langue);
    Donne_Resume();
}

} // namespace mainwindow
