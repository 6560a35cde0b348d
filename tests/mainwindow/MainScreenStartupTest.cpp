// Start-up, activation, device-type layout, Connect and closing of the main window.
#include "tests/mainwindow/MainScreenHarness.h"

#include "foundation/Gestion_Date.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/Twips.h"
#include "simulator/InProcessSimulator.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/support/ProgramFolder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace testing_mainwindow {
namespace {

using mainwindow::MainScreen;

// Gives the usual settings with one element replaced, or left out when valeur is nullopt. The old
// element is removed first so that the key never appears twice: for "Taille" and "2", any
// <Taille>...</Taille> goes and <Taille>2</Taille> is appended. The pattern accepts only plain
// text between the tags, and neither argument is escaped, so both must be free of markup and the
// key free of regular expression characters.
QString Settings(const QString& cle, const std::optional<QString>& valeur)
{
    QString r = kReglagesUsuels;
    r.remove(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(cle)));
    return valeur ? r + QStringLiteral("<%1>%2</%1>").arg(cle, *valeur) : r;
}

TEST_F(MainScreenTest, DeviceChosenInTheListSkipsTheTypeSelection)
{
    // The scripted choice takes the place of a click in the device list. Once the list has yielded
    // a device, the type selection must stay unopened, hence the counts of one and zero.
    dialogues.choixAppareil = Choisit(1, QStringLiteral("Tavro"));
    Demarre();
    EXPECT_EQ(dialogues.listes, 1);
    EXPECT_EQ(dialogues.selections, 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Norvane Tavro"));
}

TEST_F(MainScreenTest, CancelledListShowsTheTypeSelectionWhoseChoiceNamesTheWindow)
{
    // The selection reports its result by writing the type and name into Etat; the title and the
    // button layout are then derived from those two fields. Type 20 is one of the SD card types,
    // so LireSD is shown and LireValeurs hidden although no logger is connected.
    dialogues.choixType = [](MainScreen& w) {
        w.Etat.TypeTavro = 20;
        w.Etat.NomTavro = QStringLiteral("Tavro 33");
    };
    Demarre();
    EXPECT_EQ(dialogues.listes, 1);
    EXPECT_EQ(dialogues.selections, 1);
    EXPECT_FALSE(f->Etat.Connected);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Norvane Tavro 33"));
    EXPECT_FALSE(Fenetre<QPushButton>(*f, "LireSD")->isHidden());
    EXPECT_TRUE(Fenetre<QPushButton>(*f, "LireValeurs")->isHidden());
}

TEST_F(MainScreenTest, UnusableConfigStopsTheStartWithOneMessageAndWritesNothing)
{
    const struct {
        const char* cas;
        std::optional<QByteArray> octets;
        const char* attendu;
    } cas[] = {
        {"missing", std::nullopt, "is missing."},
        {"not XML", QByteArray("<Configuration>\n<Splash>\n</Configuration>\n"),
         "is not valid XML at line 3: "},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The folder helper is given empty content when there are no bytes, so for the missing
        // case the file is deleted again before the check runs.
        DossierProgramme d(c.octets.value_or(QByteArray()));
        const QString chemin = d.chemin() + QStringLiteral("/config.xml");
        if (!c.octets)
            QFile::remove(chemin);
        ui.messages.clear();
        EXPECT_FALSE(mainwindow::ConfigUtilisable());
        ASSERT_EQ(ui.messages.size(), 1u);
        // Only the start of the text is compared, because the XML case goes on with the parser's
        // own wording after the colon.
        EXPECT_TRUE(ui.messages[0].texte.startsWith(QStringLiteral("The file ") + chemin + u' ' +
                                                    QString::fromUtf8(c.attendu)))
            << ui.messages[0].texte.toStdString();
        EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Critique);
        // The check must not repair anything: an absent file stays absent, and the bytes of a
        // broken one are compared unchanged.
        EXPECT_EQ(QFile::exists(chemin), c.octets.has_value());
        if (c.octets) {
            EXPECT_EQ(d.config(), *c.octets);
        }
    }
    // The counter-check: a usable file passes without a message, so the failures above come from
    // the content and not from the check itself.
    DossierProgramme bon(ConfigXml(kReglagesUsuels));
    ui.messages.clear();
    EXPECT_TRUE(mainwindow::ConfigUtilisable());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainScreenTest, LoadSetsTheRecordingDefaultsAndMenuMarks)
{
    // The scripted clock is set before the start because loading copies it into the two start
    // pickers. A leap day with uneven minutes and seconds shows that neither date nor time is
    // rounded.
    ui.heure = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10));
    Demarre();
    EXPECT_EQ(f->Etat.UsbID, 0);
    EXPECT_EQ(f->Etat.etalonnage.correction_etalonnage(), 0);
    EXPECT_EQ(Reglage<QDateEdit>(*f, "DTPicker1")->date(), QDate(2024, 2, 29));
    EXPECT_EQ(Reglage<QTimeEdit>(*f, "DTPicker2")->time(), QTime(13, 45, 10));
    EXPECT_TRUE(Fenetre<QProgressBar>(*f, "ProgressBar2")->isHidden());
    EXPECT_TRUE(Reglage<QGroupBox>(*f, "Frame1")->isHidden());
    EXPECT_TRUE(Reglage<QGroupBox>(*f, "Frame3")->isHidden());
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "BufferTournant")->isChecked());
    EXPECT_TRUE(Reglage<QLabel>(*f, "Label5")->isHidden());
    EXPECT_TRUE(Reglage<QLabel>(*f, "DerniereMesure")->isHidden());
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "PasDeSeuil")->isChecked());
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "AuDessus")->isChecked());
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->currentIndex(), 15);
    EXPECT_EQ(Reglage<QLineEdit>(*f, "DureeSaisie")->text(),
              QStringLiteral("60")); // Index 0 holds 600 tenths
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeTemps")->currentIndex(), 1);
    EXPECT_EQ(Reglage<QRadioButton>(*f, "AMPM", 0)->text(), QStringLiteral("12h"));
    EXPECT_EQ(Reglage<QRadioButton>(*f, "AMPM", 1)->text(), QStringLiteral("24h"));
    EXPECT_TRUE(Fenetre<QAction>(*f, "MnuSplash")->isChecked());
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuModeAide")->isChecked());
    EXPECT_FALSE(f->AideValide);
    EXPECT_FALSE(Fenetre<QAction>(*f, "mnuModeAvance")->isChecked());
    EXPECT_FALSE(Fenetre<QAction>(*f, "mnuChargeRapide")->isChecked());
    // The flow-test entry carries a mark, off until a flow test is switched on.
    EXPECT_TRUE(Fenetre<QAction>(*f, "MnuFlowTest")->isCheckable());
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuFlowTest")->isChecked());
}

// The start pickers keep to logger time, whose count is a signed 32-bit number.
TEST_F(MainScreenTest, StartPickersRefuseWhatLoggerTimeCannotCount)
{
    Demarre();
    // These are the days on which a signed 32-bit count of seconds from 1970 begins and ends:
    // -2147483648 falls on 13 December 1901 at 20:45:52 and 2147483647 on 19 January 2038 at
    // 03:14:07.
    const QDate premier(1901, 12, 13);
    const QDate dernier(2038, 1, 19);
    // Each row holds the date and time entered, then the pair that must remain. For 1 May 2040 at
    // 12:00 the date is cut to 19 January 2038, and on that day 12:00 is cut to 03:14:07. The time
    // limit applies to the two end days only: 18 January 2038 keeps 23:59:59.
    const struct {
        QDate date;
        QTime heure;
        QDate dateGardee;
        QTime heureGardee;
    } cas[] = {
        {QDate(2040, 5, 1), QTime(12, 0), dernier, QTime(3, 14, 7)},
        {dernier, QTime(3, 14, 8), dernier, QTime(3, 14, 7)},
        {dernier, QTime(3, 14, 7), dernier, QTime(3, 14, 7)},
        {QDate(2038, 1, 18), QTime(23, 59, 59), QDate(2038, 1, 18), QTime(23, 59, 59)},
        {QDate(1899, 12, 31), QTime(0, 0), premier, QTime(20, 45, 52)},
        {premier, QTime(20, 45, 51), premier, QTime(20, 45, 52)},
        {QDate(1901, 12, 14), QTime(0, 0), QDate(1901, 12, 14), QTime(0, 0)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + c.heure.toString().toStdString());
        // Every case starts again from an ordinary day at noon, so nothing is inherited from the
        // one before. The date goes first: noon would be cut back if the picker still stood on the
        // last day.
        Reglage<QDateEdit>(*f, "DTPicker1")->setDate(QDate(2020, 6, 1));
        Reglage<QTimeEdit>(*f, "DTPicker2")->setTime(QTime(12, 0));
        Reglage<QDateEdit>(*f, "DTPicker1")->setDate(c.date);
        Reglage<QTimeEdit>(*f, "DTPicker2")->setTime(c.heure);
        EXPECT_EQ(Reglage<QDateEdit>(*f, "DTPicker1")->date(), c.dateGardee);
        EXPECT_EQ(Reglage<QTimeEdit>(*f, "DTPicker2")->time(), c.heureGardee);
        // Whatever the pickers let through must also convert, so the kept pair is run through the
        // same conversion that yields logger time and has to give a value.
        EXPECT_TRUE(Gestion_Date::DateEnSecondes(Reglage<QDateEdit>(*f, "DTPicker1")->dateTime(),
                                                 Reglage<QTimeEdit>(*f, "DTPicker2")->time())
                        .has_value());
    }
}

// A time picked on an ordinary day is cut back when the date moves to a last day.
TEST_F(MainScreenTest, StartTimeFollowsTheDateOntoTheLastDay)
{
    Demarre();
    Reglage<QDateEdit>(*f, "DTPicker1")->setDate(QDate(2038, 1, 18));
    // 22:00 is allowed on 18 January. Only the date is touched after this, so the cut to 03:14:07
    // has to come from the date change.
    Reglage<QTimeEdit>(*f, "DTPicker2")->setTime(QTime(22, 0));
    Reglage<QDateEdit>(*f, "DTPicker1")->setDate(QDate(2038, 1, 19));
    EXPECT_EQ(Reglage<QTimeEdit>(*f, "DTPicker2")->time(), QTime(3, 14, 7));
    // The last second accepted is exactly the largest int32_t, so the limit loses no usable second
    // and a later one would overflow.
    EXPECT_EQ(Gestion_Date::DateEnSecondes(Reglage<QDateEdit>(*f, "DTPicker1")->dateTime(),
                                           Reglage<QTimeEdit>(*f, "DTPicker2")->time()),
              std::optional<int32_t>(std::numeric_limits<int32_t>::max()));
}

TEST_F(MainScreenTest, MemorySizeCodeGivesTheCapacityAndTheGaugeMaximum)
{
    // The code is compared as a number, so "01" equals "1". Codes 1 and 2 have capacities of their
    // own, while 4, an unlisted 3, plain text and a missing element all end at 540606. That is not
    // twice 270270, so the figures must come from a table and not from doubling.
    const struct {
        std::optional<QString> taille;
        double capacite;
    } cas[] = {{QStringLiteral("1"), 135135}, {QStringLiteral("01"), 135135}, {QStringLiteral("2"), 270270},
               {QStringLiteral("4"), 540606}, {QStringLiteral("3"), 540606},  {QStringLiteral("abc"), 540606},
               {std::nullopt, 540606}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.taille.value_or(QStringLiteral("(missing)")).toStdString());
        // The window is started again for each case with its own config, since the capacity is set
        // during the start.
        Demarre(ConfigXml(Settings(QStringLiteral("Taille"), c.taille)));
        EXPECT_EQ(f->Etat.CapaciteMemoire, c.capacite);
        EXPECT_EQ(Appareil<QProgressBar>(*f, "ProgressBar1")->maximum(), static_cast<int>(c.capacite));
        EXPECT_EQ(Appareil<QProgressBar>(*f, "ProgressBar1")->minimum(), 0);
    }
}

TEST_F(MainScreenTest, FastChargeMarkComesFromTheSettingComparedAsANumber)
{
    // Only a value equal to the number 1 ticks the entry. "01" therefore counts as on, while text
    // that is no number and an absent element count as off.
    const struct {
        std::optional<QString> valeur;
        bool coche;
    } cas[] = {{QStringLiteral("1"), true},
               {QStringLiteral("01"), true},
               {QStringLiteral("0"), false},
               {QStringLiteral("x"), false},
               {std::nullopt, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur.value_or(QStringLiteral("(missing)")).toStdString());
        Demarre(ConfigXml(Settings(QStringLiteral("Charge_Rapide"), c.valeur)));
        EXPECT_EQ(Fenetre<QAction>(*f, "mnuChargeRapide")->isChecked(), c.coche);
    }
}

// The named controls of the window that are shown, Qt's own inner widgets left out.
std::vector<QWidget*> ControlesMontres(MainScreen& f)
{
    std::vector<QWidget*> montres;
    // isVisibleTo(&f) tells whether a control would show if the window did, so the list is right
    // even while the window itself has not been shown; isVisible() would then be false throughout.
    // A control inside a hidden frame is left out as well.
    for (QWidget* w : f.centralWidget()->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")) &&
            w->isVisibleTo(&f))
            montres.push_back(w);
    }
    return montres;
}

// Every shown control lies within its parent, and no two shown controls of one parent
// cover each other.
void AucunControleNeCouvreUnAutre(MainScreen& f)
{
    const std::vector<QWidget*> montres = ControlesMontres(f);
    for (QWidget* w : montres) {
        // geometry() is in the parent's coordinates and rect() starts at 0,0, so the two can be
        // compared directly.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << w->objectName().toStdString() << " in " << w->parentWidget()->objectName().toStdString();
    }
    for (std::size_t i = 0; i < montres.size(); ++i) {
        for (std::size_t j = i + 1; j < montres.size(); ++j) {
            // Geometries under different parents have different origins, so comparing them would
            // mean nothing. Controls of separate panels that must not collide need mapping first,
            // as the caller does with its place lambda.
            if (montres[i]->parentWidget() != montres[j]->parentWidget())
                continue;
            EXPECT_FALSE(montres[i]->geometry().intersects(montres[j]->geometry()))
                << montres[i]->objectName().toStdString() << " / " << montres[j]->objectName().toStdString();
        }
    }
}

// The layout's invariants rather than its table: every control lies within its parent,
// and the controls a technician uses side by side never cover each other, for every
// device type, with Advanced Options ticked or not, in both languages. The threshold
// band, the fixed buffer and the custom period show every control they can.
TEST_F(MainScreenTest, ControlsSitInsideTheirParentsAndTheVisibleOnesDoNotOverlap)
{
    for (const QString& langue : {QStringLiteral("Français"), QStringLiteral("English")}) {
        Demarre();
        Fenetre<QComboBox>(*f, "ListeLangues")
            ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(langue));
        // findText gives -1 for a language that is not offered, which leaves the box without a
        // current text. Stopping here keeps the layout from being checked in the wrong language.
        ASSERT_EQ(Fenetre<QComboBox>(*f, "ListeLangues")->currentText(), langue);
        Reglage<QRadioButton>(*f, "DeuxSeuils")->setChecked(true);
        Reglage<QRadioButton>(*f, "BufferNonTournant")->setChecked(true);
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(0);
        const std::vector<QWidget*> colonne = {
            Fenetre<QPushButton>(*f, "Lire"),           Fenetre<QPushButton>(*f, "Ecrire"),
            Fenetre<QPushButton>(*f, "LireSD"),         Fenetre<QPushButton>(*f, "DateDemarrage"),
            Fenetre<QPushButton>(*f, "VoirLesValeurs"), Fenetre<QPushButton>(*f, "Sortir")};
        // The main buttons share one left edge, and each starts no higher than the bottom of the
        // one before. QRect::bottom() is the last row inside the rectangle, so buttons stacked
        // without a gap pass.
        for (std::size_t i = 1; i < colonne.size(); ++i) {
            SCOPED_TRACE(colonne[i]->objectName().toStdString());
            EXPECT_EQ(colonne[i]->x(), colonne[0]->x());
            EXPECT_GE(colonne[i]->y(), colonne[i - 1]->geometry().bottom());
        }
        // These controls have different parents, so AucunControleNeCouvreUnAutre would skip their
        // pairs. Visibility is not asked for here: ProgressBar2 is hidden after loading, yet its
        // place has to be free for when it appears.
        const std::vector<QWidget*> gauche = {
            Fenetre<QComboBox>(*f, "ListeLangues"),     Fenetre<QPushButton>(*f, "Lire"),
            Appareil<QProgressBar>(*f, "ProgressBar1"), Appareil<QGroupBox>(*f, "Frame6"),
            Fenetre<QLabel>(*f, "ResumeSeuil"),         Fenetre<QProgressBar>(*f, "ProgressBar2")};
        // Compared in the window's area: the device frame is a panel of its own.
        const auto place = [this](QWidget* w) {
            return QRect(w->mapTo(f->centralWidget(), QPoint(0, 0)), w->size());
        };
        for (std::size_t i = 0; i < gauche.size(); ++i)
            for (std::size_t j = i + 1; j < gauche.size(); ++j)
                EXPECT_FALSE(place(gauche[i]).intersects(place(gauche[j])))
                    << gauche[i]->objectName().toStdString() << " / "
                    << gauche[j]->objectName().toStdString();
        EXPECT_EQ(Bande<QPushButton>(*f, "Test")->parentWidget(), Bande<QGroupBox>(*f, "FrameTest"));

        // Each type is first seen with the Advanced Options the type before left, then
        // with the other state: the pulse frame follows the type it is shown for.
        for (int type : {19, 1, 20, 0}) {
            dialogues.choixAppareil = Choisit(type, QStringLiteral("X"));
            f->mnuconnect_Click();
            for (int passe = 0; passe < 2; ++passe) {
                // Ticking changes once per type, so the starting state alternates too. If 19
                // begins simple, it ends advanced; 1 then begins advanced and ends simple, and so
                // on, which puts each type through both states.
                if (passe == 1)
                    Reglage<QCheckBox>(*f, "Check_advanced")
                        ->setChecked(!Reglage<QCheckBox>(*f, "Check_advanced")->isChecked());
                const bool avance = Reglage<QCheckBox>(*f, "Check_advanced")->isChecked();
                SCOPED_TRACE(testing::Message() << langue.toStdString() << ", type " << type
                                                << (avance ? ", advanced" : ", simple"));
                AucunControleNeCouvreUnAutre(*f);
                // The frame needs both conditions: advanced with type 19 shows it, advanced with
                // type 1 does not, and neither does simple with type 19.
                EXPECT_EQ(Reglage<QGroupBox>(*f, "FrameFlowParameter")->isVisibleTo(f.get()),
                          avance && (type == 19 || type == 20));
            }
        }
    }
}

// Tab runs down the left column, then the middle one, then the service strip, each row
// from left to right, whatever the device type puts in the read-out button's place.
TEST_F(MainScreenTest, TabRunsDownEachColumnFromTheTop)
{
    // The sort key is column, then vertical centre, then left edge. Centres are used because
    // controls on one row can differ in height: a label-high box and a taller button centred on
    // the same line still count as one row and are ordered by x.
    const auto place = [this](QWidget* w) {
        const QRect r(w->mapTo(f->centralWidget(), QPoint(0, 0)), w->size());
        // The middle column starts at 4680 twips, the service strip at 9150.
        const int colonne = r.x() < ui::twipsToPixels(4680) ? 0 : r.x() < ui::twipsToPixels(9150) ? 1 : 2;
        return std::tuple(colonne, r.center().y(), r.x());
    };
    for (int type : {1, 19}) {
        SCOPED_TRACE(type);
        dialogues.choixAppareil = Choisit(type, QStringLiteral("X"));
        Demarre();
        Reglage<QCheckBox>(*f, "Check_advanced")->setChecked(true);
        Reglage<QRadioButton>(*f, "DeuxSeuils")->setChecked(true);
        const std::vector<QWidget*> montres = ControlesMontres(*f);
        // Qt's focus chain is a ring that also holds hidden, disabled and click-only widgets, so
        // each is filtered by what Tab would stop at. The do-while tests the language box itself
        // first and ends when the ring comes back to it.
        std::vector<QWidget*> arrets; // the Tab stops, in the order Tab visits them
        QWidget* w = Fenetre<QComboBox>(*f, "ListeLangues");
        do {
            if (std::find(montres.begin(), montres.end(), w) != montres.end() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus))
                arrets.push_back(w);
            w = w->nextInFocusChain();
        } while (w != Fenetre<QComboBox>(*f, "ListeLangues"));
        // The expected order is the same set of stops sorted by position. The sort is stable, so
        // controls with equal keys keep their Tab order and cannot cause a difference.
        std::vector<QWidget*> attendu = arrets;
        std::stable_sort(attendu.begin(), attendu.end(),
                         [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
        // Comparing joined names instead of pointers makes a failure print both orders in readable
        // form.
        const auto noms = [](const std::vector<QWidget*>& l) {
            QStringList n;
            for (QWidget* x : l)
                n << x->objectName();
            return n.join(QLatin1Char(' ')).toStdString();
        };
        EXPECT_EQ(noms(arrets), noms(attendu));
    }
}

TEST_F(MainScreenTest, EveryNamedControlIsInTheCaptionRegistry)
{
    Demarre();
    // The registry is gathered into a set of objects first, so each control on the window can be
    // looked up by identity and a missing one reported by name. A control added without being
    // registered fails here.
    QSet<QObject*> inscrits;
    for (const auto& e : f->registre().entries())
        inscrits.insert(e.object);
    for (QWidget* w : f->centralWidget()->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            EXPECT_TRUE(inscrits.contains(w)) << w->objectName().toStdString();
        }
    }
    // A menu's title belongs to the QAction returned by menuAction(), so that action, not the
    // QMenu, is what must be registered.
    for (QAction* a : {Fenetre<QMenu>(*f, "MnuMode")->menuAction(), Fenetre<QAction>(*f, "mnuconnect"),
                       Fenetre<QMenu>(*f, "mnuAide")->menuAction(), Fenetre<QAction>(*f, "mnuApropos")})
        EXPECT_TRUE(inscrits.contains(a)) << a->objectName().toStdString();
}

// Device-type layout, after Connect.
TEST_F(MainScreenTest, SdCardTypesImportValuesTheOthersReadThemInTheSamePlace)
{
    dialogues.choixAppareil = Choisit(1, QStringLiteral("Tavro"));
    Demarre();
    // The window starts as type 1, so the sequence covers a change to SD card, a change within
    // that group, the way back, and a change within the other group. Controls hidden by one type
    // must come back for a later one.
    for (int type : {19, 20, 1, 0}) {
        SCOPED_TRACE(type);
        dialogues.choixAppareil = Choisit(type, QStringLiteral("X"));
        f->mnuconnect_Click();
        const bool sd = type == 19 || type == 20;
        EXPECT_EQ(Fenetre<QPushButton>(*f, "LireSD")->isHidden(), !sd);
        EXPECT_EQ(Fenetre<QPushButton>(*f, "LireValeurs")->isHidden(), sd);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget* w : {static_cast<QWidget*>(Reglage<QLabel>(*f, "Label8")),
                           static_cast<QWidget*>(Reglage<QLabel>(*f, "DureeEnregistrement")),
                           static_cast<QWidget*>(Appareil<QProgressBar>(*f, "ProgressBar1")),
                           static_cast<QWidget*>(Appareil<QLabel>(*f, "Capacite")),
                           static_cast<QWidget*>(Appareil<QLabel>(*f, "ValeurCapacite"))})
            EXPECT_EQ(w->isHidden(), sd) << w->objectName().toStdString();
        for (QWidget* w : {static_cast<QWidget*>(Appareil<QLabel>(*f, "SDCardState")),
                           static_cast<QWidget*>(Reglage<QRadioButton>(*f, "AMPM", 0)),
                           static_cast<QWidget*>(Reglage<QRadioButton>(*f, "AMPM", 1))})
            EXPECT_EQ(w->isHidden(), !sd) << w->objectName().toStdString();
        // The read-out button must stand at its fixed place again after the SD card types have
        // used it.
        if (!sd) {
            EXPECT_EQ(Fenetre<QPushButton>(*f, "LireValeurs")->pos(),
                      QPoint(ui::twipsToPixels(2190), ui::twipsToPixels(1123)));
        }
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Norvane X"));
    }
}

// Activation: width, splash, read-out flag.
class ActivationTest : public MainScreenTest {
protected:
    QWidget autre; // another window of the program
    // Another window has to be active in between, because activating the main window when it is
    // already the program's active one does not count as an activation.
    void Revient()
    {
        Active(&autre);
        Active(f.get());
    }
};

TEST_F(ActivationTest, WidthFollowsMaintenanceAtEveryActivation)
{
    Demarre(ConfigXml(Settings(QStringLiteral("Maintenance"), QStringLiteral("False"))));
    // Placed in the window's area: the service strip is a panel of its own.
    const QLineEdit* serie = Bande<QLineEdit>(*f, "ValeurNumeroSerie");
    // The position is taken in the central widget and then shifted by that widget's own offset,
    // which gives window coordinates that can be compared with f->rect(). The strip does not move,
    // so the value measured once serves for both widths.
    const QRect bande = QRect(serie->mapTo(f->centralWidget(), QPoint(0, 0)), serie->size())
                            .translated(f->centralWidget()->pos());
    Active(f.get());
    EXPECT_EQ(f->width(), ui::twipsToPixels(9300));
    EXPECT_FALSE(f->rect().contains(bande));
    // Nothing shows in part at the narrow window's edge.
    for (QWidget* w : f->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden()) {
            // A direct child is either wholly inside the narrow width or wholly beyond it. right()
            // is the last pixel column inside, so a control ending at width - 1 still passes.
            EXPECT_TRUE(w->geometry().right() < f->width() || w->geometry().left() >= f->width())
                << w->objectName().toStdString();
        }
    }

    // The file is rewritten while the window is open, so the new width shows that the setting is
    // read again at the activation and not kept from the start.
    dossier->Ecrit(ConfigXml(Settings(QStringLiteral("Maintenance"), QStringLiteral("True"))));
    Revient();
    EXPECT_EQ(f->width(), ui::twipsToPixels(14355));
    EXPECT_TRUE(f->rect().contains(bande));

    // With the element absent the window goes back to the narrow width, the same as for False.
    dossier->Ecrit(ConfigXml(Settings(QStringLiteral("Maintenance"), std::nullopt)));
    Revient();
    EXPECT_EQ(f->width(), ui::twipsToPixels(9300));
}

TEST_F(ActivationTest, SplashShowsOncePerRunAtTheFirstActivationThatAllowsIt)
{
    Demarre(ConfigXml(Settings(QStringLiteral("Splash"), QStringLiteral("False"))));
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuSplash")->isChecked());
    Active(f.get());
    EXPECT_EQ(dialogues.splashs, 0);

    // trigger() flips the mark and writes the setting. The earlier activation did not show the
    // splash and so did not use up its one showing, which is why the next activation opens it.
    Fenetre<QAction>(*f, "MnuSplash")->trigger();
    EXPECT_EQ(dossier->reglage(QStringLiteral("Splash")), QStringLiteral("True"));
    Revient();
    EXPECT_EQ(dialogues.splashs, 1);
    EXPECT_EQ(dialogues.dureeSplash, 2000);
    // The setting is still True here; only the memory that the splash has been shown holds it
    // back.
    Revient();
    Revient();
    EXPECT_EQ(dialogues.splashs, 1);

    Fenetre<QAction>(*f, "MnuSplash")->trigger();
    EXPECT_EQ(dossier->reglage(QStringLiteral("Splash")), QStringLiteral("False"));
}

// Only the technician ends a read-out: coming back from another window leaves it running.
TEST_F(ActivationTest, ComingBackToTheWindowLeavesARunningReadOut)
{
    Demarre();
    Active(f.get());
    // The flag is set directly, in place of a running read-out, so any activation code that
    // cleared it would be noticed at once.
    f->LectureEnCours = true;
    Active(f.get()); // back from another application: not an activation of the program
    EXPECT_TRUE(f->LectureEnCours);
    Revient();
    EXPECT_TRUE(f->LectureEnCours);
}

// The platform's own activations: a real message box over the window does not count,
// a dialog of the program does.
TEST_F(ActivationTest, MessageBoxDoesNotActivateTheWindowADialogDoes)
{
    Demarre();
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), 2000));
    // Taken after the first real activation, which may itself show the splash, so only later
    // changes are compared.
    const int splashs = dialogues.splashs;
    // An activation gives the window its width again.
    constexpr int kLargeurMarque = 123;
    // The mark works as a probe: 123 is neither of the widths an activation sets, so it survives
    // only if the activation code has not run.
    f->setFixedWidth(kLargeurMarque);

    ui::QtUi qt;
    qt.ChangeProprietaire(f.get());
    // The driver must be set before MsgBox, which blocks until the Return key closes the box. A
    // real QtUi is used so that a genuine box takes the focus away and gives it back.
    testing_ui::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    qt.MsgBox(QStringLiteral("?"), ui::Buttons::OK, ui::IconKind::Aucune, QStringLiteral("t"));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), 2000));
    // Leaves time for an activation that is handled late, so that the unchanged width is not
    // merely a result of looking too early.
    QTest::qWait(20);
    EXPECT_EQ(f->width(), kLargeurMarque);

    QDialog dialogue(f.get());
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    dialogue.exec();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), 2000));
    QTest::qWait(20);
    EXPECT_NE(f->width(), kLargeurMarque);
    EXPECT_EQ(dialogues.splashs, splashs);
    f->hide();
    QTest::qWait(250); // the dialog drivers' last timers
}

// With the simulated logger behind the real library and link.
class LoggerTest : public MainScreenTest {
protected:
    static constexpr uint32_t kId = 0x1A2B;
    void SetUp() override
    {
        simulateur.addScenarioText(
            R"(<scenario><logger id="0x1A2B" type="1" versionHigh="20" versionLow="98"/></scenario>)");
    }
    // What a click on the logger's line does: the version read, then the choice.
    static void ClicSurLeLogger(MainScreen& w)
    {
        // The id must be in Etat before the version is read, because the exchange is addressed to
        // that logger. Choisit then supplies the type and name, as the choice in the list would.
        w.Etat.UsbID = static_cast<int32_t>(kId);
        bool logger = false;
        Appareil<QLabel>(w, "Version")->setText(w.Commandes.LitVersionTavro(logger));
        Choisit(1, QStringLiteral("Tavro"))(w);
    }
    testsupport::ScopedEnv delai{"NORVANE_READ_TIMEOUT_MS", "200"};
    sim::InProcessSimulator simulateur;
};

TEST_F(LoggerTest, ConnectToALoggerThatFallsSilentReadsNoParameters)
{
    Demarre();
    // The logger goes silent only after the start, so the fault meets the connection itself. The
    // log is cleared for the same reason: what it holds afterwards belongs to the click and what
    // follows it.
    simulateur.addFault(kId, sim::FaultRule{});
    simulateur.clearExchangeLog(kId);
    dialogues.choixAppareil = ClicSurLeLogger;
    f->mnuconnect_Click();
    EXPECT_TRUE(f->Etat.TimeOut);
    const std::vector<std::string> echanges = simulateur.exchangeLog(kId);
    ASSERT_FALSE(echanges.empty());
    // rfind with position 0 is a test for the beginning of the string. Apart from reads, only
    // command 09, the identity request, may appear; any other command would mean that the
    // parameter read went ahead after the timeout.
    for (const std::string& e : echanges)
        EXPECT_TRUE(e.rfind("W 00001A2B 09", 0) == 0 || e.rfind("R 00001A2B", 0) == 0) << e;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Norvane Tavro"));
}

TEST_F(LoggerTest, ConnectToAnAnsweringLoggerReadsItsParameters)
{
    Demarre();
    simulateur.clearExchangeLog(kId);
    dialogues.choixAppareil = ClicSurLeLogger;
    f->mnuconnect_Click();
    EXPECT_FALSE(f->Etat.TimeOut);
    EXPECT_EQ(Appareil<QLabel>(*f, "Version")->text(), QStringLiteral("(1) 20.98"));
    EXPECT_FALSE(f->TexteParametres.isEmpty());
    const std::vector<std::string> echanges = simulateur.exchangeLog(kId);
    // The identity of the click, then the parameter read's own, its last command and
    // the memory pointers.
    EXPECT_EQ(std::count_if(echanges.begin(), echanges.end(),
                            [](const std::string& e) { return e.rfind("W 00001A2B 09", 0) == 0; }),
              3);
    EXPECT_TRUE(std::any_of(echanges.begin(), echanges.end(),
                            [](const std::string& e) { return e.rfind("W 00001A2B 0E", 0) == 0; }));
    EXPECT_TRUE(std::any_of(echanges.begin(), echanges.end(),
                            [](const std::string& e) { return e.rfind("W 00001A2B 16", 0) == 0; }));
}

TEST_F(LoggerTest, QuittingClosesTheLinkAndEveryOtherWindow)
{
    Demarre();
    // The link is opened first so that the zero handles checked later show a closing and not a
    // link that was never open.
    ASSERT_TRUE(f->Usb.UsbOpen(static_cast<int32_t>(kId)));
    // This widget has no parent, so it is a separate top-level window that would stay open if only
    // the main window closed. It lives on the stack, so its visibility can still be asked for
    // after closing.
    QWidget graphique;
    graphique.show();
    f->show();
    Fenetre<QPushButton>(*f, "Sortir")->click();
    EXPECT_EQ(f->Usb.HandleEcriture(), 0);
    EXPECT_EQ(f->Usb.HandleLecture(), 0);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(graphique.isVisible());
}

TEST_F(LoggerTest, ClosingTheWindowClosesTheLink)
{
    Demarre();
    ASSERT_TRUE(f->Usb.UsbOpen(static_cast<int32_t>(kId)));
    f->show();
    // The same duty through the window's own close path instead of the Sortir button: the link
    // must not depend on which way the user leaves.
    f->close();
    EXPECT_EQ(f->Usb.HandleEcriture(), 0);
    EXPECT_EQ(f->Usb.HandleLecture(), 0);
}

// One row gives the firmware and the tick on entry, then what must be seen after the pointer read:
// whether Frame2 shows, the caption and the value text.
struct CasAffichage {
    uint8_t versionLow; // of firmware 2.x
    bool avance;        // Check_advanced ticked
    bool frame2;
    const char* capacite;
    const char* valeur;
};

class AffichagePointeurs : public LoggerTest, public ::testing::WithParamInterface<CasAffichage> {};

// What the window makes of the pointer read: Frame2 and the caption follow the firmware.
TEST_P(AffichagePointeurs, ShowsTheFillByFirmware)
{
    // A second logger is added beside the fixture's, with another id, because the firmware differs
    // per case. The two raw literals join into one string before %1 is filled in.
    constexpr uint32_t kAutre = 0x1A2C;
    simulateur.addScenarioText(QStringLiteral(R"(<scenario><logger id="0x1A2C" type="1" versionHigh="2" )"
                                              R"(versionLow="%1"/></scenario>)")
                                   .arg(GetParam().versionLow)
                                   .toStdString());
    Demarre();
    f->Etat.UsbID = static_cast<int32_t>(kAutre);
    Reglage<QCheckBox>(*f, "Check_advanced")->setChecked(GetParam().avance);
    // The caption is given a known text beforehand, so a read that leaves it alone can be told
    // from one that empties it, as the row for version 112 expects.
    Appareil<QLabel>(*f, "Capacite")->setText(QStringLiteral("Remplissage mémoire"));
    f->Lecture_Pointeurs();
    // The expected pointers are taken from the simulator's own state, so the test holds whatever
    // values the scenario starts with.
    const auto s = simulateur.state(kAutre);
    EXPECT_EQ(Bande<QLineEdit>(*f, "PageEcriture")->text(), QString::number(s.writePointer.page));
    EXPECT_EQ(Bande<QLineEdit>(*f, "BufferLecture")->text(), QString::number(s.readPointer.offset));
    // Frame2 needs both the tick and the older firmware: 98 with the tick shows it, 98 without
    // does not, and 112 hides it even when ticked.
    EXPECT_EQ(Reglage<QGroupBox>(*f, "Frame2")->isVisibleTo(f.get()), GetParam().frame2);
    EXPECT_EQ(Appareil<QLabel>(*f, "Capacite")->text(), QString::fromUtf8(GetParam().capacite));
    EXPECT_EQ(Appareil<QLabel>(*f, "ValeurCapacite")->text(), QString::fromUtf8(GetParam().valeur));
    EXPECT_EQ(Appareil<QProgressBar>(*f, "ProgressBar1")->value(), 0);
    EXPECT_EQ(Fenetre<QProgressBar>(*f, "ProgressBar2")->maximum(), 0);
}

// "Records" is not in the test's config.xml: its first lookup reads as empty.
INSTANTIATE_TEST_SUITE_P(Table, AffichagePointeurs,
                         ::testing::Values(CasAffichage{98, false, false, "Remplissage mémoire",
                                                        "0 / 540606"},
                                           CasAffichage{98, true, true, "Remplissage mémoire", "0 / 540606"},
                                           CasAffichage{112, true, false, "", "0"}));

// A long operation as the read-out runs it: it holds the guard and the link, checks the
// cancel flag before each exchange and yields after it. count: exchanges made.
int OperationLongue(MainScreen& w, int maximum)
{
    // The hold is released when hold goes out of scope at the return, after UsbClose has run. A
    // close request waiting for the end of the operation therefore finds the link already shut.
    // When another operation has the guard, -1 comes back and the link is not touched.
    const auto hold = w.Occupation.tryAcquire();
    if (!hold)
        return -1;
    w.Usb.UsbOpen(w.Etat.UsbID);
    int faits = 0;
    for (; faits < maximum && !w.Occupation.cancelRequested(); ++faits) {
        loggerlink::TamponEntete tampon{};
        w.Commandes.Envoi_Entete(loggerlink::CmdLitIdentite, tampon,
                                 loggerlink::LongueurReponse(loggerlink::CmdLitIdentite), false);
        // Yielding is where the scripted UI runs surCession, so the tests act here as a user would
        // in the middle of the operation. A cancel made now is seen by the loop condition before
        // the next exchange.
        ui::Ui().Cede();
    }
    w.Usb.UsbClose();
    return faits;
}

TEST_F(LoggerTest, QuitDuringALongOperationCancelsItAndClosesWhenItEnds)
{
    dialogues.choixAppareil = Choisit(1, QStringLiteral("Tavro"));
    Demarre();
    f->Etat.UsbID = static_cast<int32_t>(kId);
    f->show();
    const int listes = dialogues.listes;
    const QString langue = Fenetre<QComboBox>(*f, "ListeLangues")->currentText();
    bool ouverteAuClic = false;
    int cessions = 0;
    // The callback acts at the second yield only. Its own actions can lead to further yields, and
    // the counter keeps it from starting again.
    ui.surCession = [&] {
        if (++cessions != 2)
            return;
        // Everything that would open or close the link meanwhile is refused.
        Fenetre<QAction>(*f, "mnuconnect")->trigger();
        // With two languages, 1 - index picks the other one. The box must fall back to the old
        // language, which is compared after the operation.
        Fenetre<QComboBox>(*f, "ListeLangues")
            ->setCurrentIndex(1 - Fenetre<QComboBox>(*f, "ListeLangues")->currentIndex());
        EXPECT_EQ(OperationLongue(*f, 1), -1);
        Fenetre<QPushButton>(*f, "Sortir")->click();
        // Noted at the moment of the click, since by the time OperationLongue returns the window
        // has already closed: the click itself must leave window and link open.
        ouverteAuClic = f->isVisible() && f->Usb.HandleLecture() != 0;
    };
    // The click comes in the yield after the second exchange, the counter then reaches 2 and the
    // cancel flag ends the loop, so 2 of the 10 exchanges are made.
    EXPECT_EQ(OperationLongue(*f, 10), 2);
    // The callback refers to local variables of this test, so it is taken out before they go.
    ui.surCession = nullptr;
    EXPECT_TRUE(ouverteAuClic);
    EXPECT_EQ(dialogues.listes, listes);
    EXPECT_EQ(Fenetre<QComboBox>(*f, "ListeLangues")->currentText(), langue);
    EXPECT_EQ(f->Selections.Langue, langue);
    EXPECT_FALSE(f->Etat.TimeOut);
    // The hold ended: the window closed then, with the link.
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->Usb.HandleLecture(), 0);
    EXPECT_FALSE(f->Occupation.busy());
}

TEST_F(LoggerTest, CloseBoxDuringALongOperationWaitsForItsEnd)
{
    Demarre();
    f->Etat.UsbID = static_cast<int32_t>(kId);
    f->show();
    int cessions = 0;
    ui.surCession = [&] {
        if (++cessions == 1)
            f->close();
    };
    // The close box is used in the first yield, so one exchange is complete when the loop sees the
    // cancel.
    EXPECT_EQ(OperationLongue(*f, 10), 1);
    ui.surCession = nullptr;
    EXPECT_FALSE(f->isVisible());
    // A new operation starts with the cancel flag cleared and the window stays closed.
    f->show();
    // All three exchanges run, which shows that the earlier cancel does not carry over, and the
    // window shown again is not closed by the old request.
    EXPECT_EQ(OperationLongue(*f, 3), 3);
    EXPECT_TRUE(f->isVisible());
}

// While an operation holds the link, every control whose handler uses it does nothing:
// no exchange, no message, no dialog, and the flow-test entry keeps its check mark.
TEST_F(LoggerTest, ControlsThatUseTheLinkAreRefusedWhileItIsHeld)
{
    Demarre();
    f->Etat.UsbID = static_cast<int32_t>(kId);
    const int listes = dialogues.listes;
    // Holding the guard directly stands for a running operation and lasts until the end of the
    // test, without opening the link or making exchanges that would blur the log.
    const auto hold = f->Occupation.tryAcquire();
    ASSERT_TRUE(hold);
    // Runs one gesture and checks that it left no trace. The logs are emptied before each gesture,
    // so a failure points to the control named in the trace. ASSERT_TRUE leaves only this lambda,
    // and the remaining controls are still tried.
    const auto refuse = [&](QObject* controle, bool actif, const std::function<void()>& geste) {
        SCOPED_TRACE(controle->objectName().toStdString());
        // A disabled control would ignore the gesture anyway and prove nothing about its handler,
        // so it has to be enabled here.
        ASSERT_TRUE(actif);
        simulateur.clearExchangeLog(kId);
        ui.messages.clear();
        ui.demandesFichier.clear();
        bool modal = false;
        // A window opened by mistake is closed from its own event loop.
        QTimer::singleShot(0, f.get(), [&modal] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modal = true;
                d->reject();
            }
        });
        geste();
        // When no dialog opens, the timer set above is still pending. Running it now lets it write
        // to modal while that variable exists, and before the next control is tried.
        QCoreApplication::processEvents();
        EXPECT_FALSE(modal);
        EXPECT_TRUE(simulateur.exchangeLog(kId).empty());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(ui.demandesFichier.empty());
        EXPECT_EQ(dialogues.listes, listes);
    };
    // click() works on hidden buttons too as long as they are enabled, so both read-out buttons
    // can be tried whatever the device type shows.
    for (QAbstractButton* b :
         {Fenetre<QPushButton>(*f, "Lire"), Fenetre<QPushButton>(*f, "Ecrire"),
          Fenetre<QPushButton>(*f, "LireValeurs"), Fenetre<QPushButton>(*f, "LireSD"),
          Bande<QPushButton>(*f, "LireValeursPage"), Bande<QPushButton>(*f, "LireLaFlash"),
          Bande<QPushButton>(*f, "EcrireLaFlash"), Bande<QPushButton>(*f, "LireEeprom"),
          Bande<QPushButton>(*f, "Command2"), Bande<QPushButton>(*f, "ProgNumeroSerie"),
          Bande<QPushButton>(*f, "RAZNumeroSerie"), Bande<QPushButton>(*f, "CommandCorrection"),
          Bande<QPushButton>(*f, "TestDebitON"), Bande<QPushButton>(*f, "TestDebitOFF"),
          Bande<QPushButton>(*f, "LireValeurDetectionCapteur"), Bande<QPushButton>(*f, "Test")})
        refuse(b, b->isEnabled(), [b] { b->click(); });
    for (QAction* a : {Fenetre<QAction>(*f, "mnuconnect"), Fenetre<QAction>(*f, "mnuEtalonnage"),
                       Fenetre<QAction>(*f, "nmuBootLoad"), Fenetre<QAction>(*f, "MnuFlowTest")})
        refuse(a, a->isEnabled(), [a] { a->trigger(); });
    // trigger() flips a checkable action before its handler runs, so a refusal has to put the mark
    // back; an unticked entry shows that it did.
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuFlowTest")->isChecked());
}

} // namespace
} // namespace testing_mainwindow
