/*
 * Gives the main window tests a program folder with a small two-language config.xml, dialogs that
 * record instead of opening, and a fixture that ties them together. The XML is put together from
 * rows and messages, written to the folder, and read back after the window has run to see what it
 * saved. The scripted dialogs count their calls and run a callback, if one is set, that changes
 * the window's state as a user's choice would. The folder must be in place before the window is
 * built and must outlive it.
 */
#include "tests/mainwindow/MainScreenHarness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>

namespace testing_mainwindow {

namespace {

// The chained arg calls fill one marker after another, so a text holding a marker such as %2 would
// be filled in by a later call. Texts go in unescaped and must already be valid XML content.
QString Ligne(const QString& texte, int index, const QString& valeur, const QString& valeur2 = QString())
{
    QString l = QStringLiteral("<Ligne><Texte>%1</Texte><Index>%2</Index><Valeur>%3</Valeur>")
                    .arg(texte)
                    .arg(index)
                    .arg(valeur);
    // The second value is left out of the row altogether when empty; here the scales are the rows
    // that have one, for their upper limit.
    if (!valeur2.isEmpty())
        l += QStringLiteral("<Valeur2>%1</Valeur2>").arg(valeur2);
    return l + QStringLiteral("</Ligne>");
}

// The lists of one language; labels carry the language's mark so that a refill shows.
QString Listes(const QString& nom, const QString& marque)
{
    // Row 0 is the custom period with 600; rows 1 to 16 hold 8, 16 and so on up to 128, so a
    // selected index can be told from its value.
    QString periodes = Ligne(marque + QStringLiteral(" perso"), 0, QStringLiteral("600"));
    for (int i = 1; i <= 16; ++i)
        periodes += Ligne(QStringLiteral("%1 %2").arg(marque).arg(i), i, QString::number(i * 8));
    const QString echelles =
        Ligne(marque + QStringLiteral(" 0-10 bar"), 0, QStringLiteral("0"), QStringLiteral("10.24")) +
        Ligne(marque + QStringLiteral(" 0-20 bar"), 1, QStringLiteral("0"), QStringLiteral("20.48"));
    // Factors are in ten-thousandths, so psi is 14.5 and bar is 1. Here bar is at index 1, not 0.
    const QString unites = Ligne(marque + QStringLiteral(" psi"), 0, QStringLiteral("145000")) +
                           Ligne(marque + QStringLiteral(" bar"), 1, QStringLiteral("10000"));
    // Each value is the number of seconds in the unit.
    const QString temps = Ligne(marque + QStringLiteral(" s"), 0, QStringLiteral("1")) +
                          Ligne(marque + QStringLiteral(" min"), 1, QStringLiteral("60")) +
                          Ligne(marque + QStringLiteral(" h"), 2, QStringLiteral("3600")) +
                          Ligne(marque + QStringLiteral(" j"), 3, QStringLiteral("86400"));
    // This form of arg fills all markers in one pass, so the lists put in are not searched for
    // markers again.
    return QStringLiteral(
               "<Langue NOM=\"%1\"><ListePeriode>%2</ListePeriode><ListeEchelles>%3</ListeEchelles>"
               "<ListeUnites>%4</ListeUnites><ListeTemps>%5</ListeTemps></Langue>")
        .arg(nom, periodes, echelles, unites, temps);
}

} // namespace

QString Message(const QString& cle, const QString& texte)
{
    return QStringLiteral("<Message><Cle>%1</Cle><Texte>%2</Texte></Message>").arg(cle, texte);
}

// The settings go in as raw elements directly under Configuration, ahead of the messages. The
// extra messages go to French alone, so a key added there has no English text.
QByteArray ConfigXml(const QString& reglages, const QString& extraFrancais)
{
    const QString francais =
        Message(QStringLiteral("Lire"), QStringLiteral("Lire les paramètres")) +
        Message(QStringLiteral("Version"), QStringLiteral("--")) +
        Message(QStringLiteral("AIDE_Lire"), QStringLiteral("Lit les paramètres du Tavro")) +
        Message(QStringLiteral("Valeurs stockées dans le fichier"),
                QStringLiteral("Valeurs stockées dans le fichier")) +
        extraFrancais;
    // The texts differ from the French ones, Version being n/a instead of --, so that a change of
    // language shows.
    const QString anglais =
        Message(QStringLiteral("Lire"), QStringLiteral("Read parameters")) +
        Message(QStringLiteral("Version"), QStringLiteral("n/a")) +
        Message(QStringLiteral("AIDE_Lire"), QStringLiteral("Reads the Tavro's parameters")) +
        Message(QStringLiteral("Valeurs stockées dans le fichier"),
                QStringLiteral("Values stored in the file"));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>%1"
               "<MESSAGES><Langue NOM=\"Français\">%2</Langue><Langue NOM=\"English\">%3</Langue></MESSAGES>"
               "<Listes>%4%5</Listes></Configuration>\n")
        .arg(reglages, francais, anglais, Listes(QStringLiteral("Français"), QStringLiteral("FR")),
             Listes(QStringLiteral("English"), QStringLiteral("EN")))
        .toUtf8();
}

DossierProgramme::DossierProgramme(const QByteArray& config)
{
    Ecrit(config);
}

void DossierProgramme::Ecrit(const QByteArray& config)
{
    EXPECT_TRUE(dossier_.writeConfig(config));
}

// Reads the file afresh at each call, so what the window has saved since is seen.
QByteArray DossierProgramme::config() const
{
    return dossier_.readConfig();
}

// Takes the first element of that name that has no attributes and no child elements. A missing
// setting and an empty one both compare equal to an empty string.
QString DossierProgramme::reglage(const QString& cle) const
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(cle));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(config()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The call is counted even when no callback is set; the state then stays as it was, as if the user
// had chosen nothing.
void DialoguesScriptes::frmConnect(mainwindow::MainScreen& f)
{
    ++listes;
    if (choixAppareil)
        choixAppareil(f);
}

void DialoguesScriptes::FormSelection(mainwindow::MainScreen& f)
{
    ++selections;
    if (choixType)
        choixType(f);
}

// Returns at once and keeps the duration of the last call, so tests need not wait for the splash.
void DialoguesScriptes::frmSplash(mainwindow::MainScreen&, int dureeMs)
{
    ++splashs;
    dureeSplash = dureeMs;
}

void DialoguesScriptes::frmAbout(mainwindow::MainScreen&)
{
    ++aPropos;
}

void DialoguesScriptes::Trace(mainwindow::MainScreen&)
{
    ++tracesModales;
}

// File and text are kept as pairs in call order.
void DialoguesScriptes::CommentairesTrace(mainwindow::MainScreen&, const QString& fichier,
                                          const QString& texte)
{
    commentaires.emplace_back(fichier, texte);
}

void DialoguesScriptes::MontreTrace(mainwindow::MainScreen&, const QString& fichier)
{
    traces.append(fichier);
}

// Plays the user's choice of a connected device. Type and name are captured by value, so the
// callback can be kept and run after the caller's arguments are gone.
std::function<void(mainwindow::MainScreen&)> Choisit(int type, const QString& nom)
{
    return [type, nom](mainwindow::MainScreen& f) {
        f.Etat.UsbID = 0x1A2B;
        f.Etat.TypeTavro = type;
        f.Etat.NomTavro = nom;
        f.Etat.Connected = true;
    };
}

// The old window goes first, while its folder still exists. The old folder must go before the new
// one is made: assigning over it would build the new one first, and the old one's destructor would
// then put back the earlier folder.
void MainScreenTest::Prepare(const QByteArray& config)
{
    f.reset();
    dossier.reset(); // its destructor puts the previous folder back
    dossier = std::make_unique<DossierProgramme>(config);
    f = std::make_unique<mainwindow::MainScreen>(dialogues);
}

// Tests that must change something between building the window and loading it call Prepare and
// then Form_Load themselves.
void MainScreenTest::Demarre(const QByteArray& config)
{
    Prepare(config);
    f->Form_Load();
}

// sendEvent delivers the event directly, so its handling is over on return and the event can live
// on the stack. No real window activation is needed.
void MainScreenTest::Active(QWidget* w)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace testing_mainwindow
