// Captions, lists, message texts and help tips of the main window.
#include "mainwindow/MainScreen.h"

#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "mainwindow/QtTranslations.h"

#include <QStringList>

namespace mainwindow {

namespace {

// The labels that show what the program read or computed rather than a caption.
const QStringList kLabelsValeurs = {
    QStringLiteral("Version"),         QStringLiteral("NumeroSerie"), QStringLiteral("DateCourante"),
    QStringLiteral("ProchaineMesure"), QStringLiteral("TensionPile"), QStringLiteral("DerniereMesure"),
    QStringLiteral("ValeurCapacite"),  QStringLiteral("SDCardState"), QStringLiteral("Infos")};

} // namespace

void MainScreen::ChangeTextes(const QString& langue, bool init)
{
    const ui::Translator T = Message::Translate(langue, Etat.TypeTavro);

    if (init) {
        XML::RemplitListeLangues(*ListeLangues, langue);
        SuitSelections();
        // The selection of the language is a choice like the user's: its handler runs
        // the whole language change once, inside this call.
        if (ListeLangues->currentIndex() >= 0)
            ListeLangues_Click();
    }
    panneau_->changeLangue(langue, CodePays);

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
    panneau_->changeTextes(T);
}

void MainScreen::ChangeAides(const QString& langue, bool aide)
{
    Registre.ChangeBulles(aide, Message::Translate(langue, Etat.TypeTavro));
}

void MainScreen::ListeLangues_Click()
{
    LoadQtTranslations(Selections.Langue);
    ChangeTextes(Selections.Langue, false);
    XML::EcritConfig(QStringLiteral("Langue"), Selections.Langue);
    Donne_Resume();
}

} // namespace mainwindow
