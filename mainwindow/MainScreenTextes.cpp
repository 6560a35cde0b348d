// Captions, lists, message texts and help tips of the main window.
#include "mainwindow/MainScreen.h"

#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "mainwindow/TraductionsQt.h"

#include <QSignalBlocker>

namespace mainwindow {

void MainScreen::RemplitEtSelectionne(const QString& langue, const QString& nomListe, QComboBox& liste,
                                      int index)
{
    XML::RemplitListe(langue, nomListe, liste);
    Choisit(liste, index);
}

void MainScreen::ChangeTextes(const QString& langue, bool init)
{
    const auto T = [&](const QString& cle, const QString& defaut = QString()) {
        return TexteEn(langue, cle, defaut);
    };

    if (init) {
        XML::RemplitListeLangues(*ListeLangues, langue);
        SuitSelections();
        // The selection of the language is a choice like the user's: its handler runs
        // the whole language change once, inside this call.
        if (ListeLangues->currentIndex() >= 0)
            ListeLangues_Click();
    }
    RemplitEtSelectionne(langue, QStringLiteral("ListePeriode"), *ListePeriodeEchantillonage, 1);
    RemplitEtSelectionne(langue, QStringLiteral("ListeEchelles"), *ListeEchelles, 0);
    RemplitEtSelectionne(langue, QStringLiteral("ListeUnites"), *ListeUnites, CodePays >= 3 ? 0 : 1);

    // DureeEnregistrement keeps the duration it shows.
    Registre.TraduitTitres(T, QStringLiteral("DureeEnregistrement"));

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
    Registre.ChangeBulles(
        aide, [&](const QString& cle, const QString& defaut) { return TexteEn(langue, cle, defaut); });
}

void MainScreen::ListeLangues_Click()
{
    ChargeTraductionsQt(ListeLangues->currentText());
    ChangeTextes(ListeLangues->currentText(), false);
    XML::EcritConfig(QStringLiteral("Langue"), ListeLangues->currentText());
    Donne_Resume();
}

} // namespace mainwindow
