// The recording settings panel: its design, how each choice updates the other controls,
// the end of memory, the threshold boxes and the trigger-period list; the settings it
// gives a write and the steps that show a parameter read.
#include "mainwindow/SettingsPanel.h"

#include "foundation/General.h"
#include "foundation/Gestion_Date.h"
#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"
#include "foundation/Windows1252.h"
#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "mainwindow/recording/Periods.h"
#include "mainwindow/recording/Thresholds.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiServices.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>
#include <limits>

namespace mainwindow {

using loggerlink::ThresholdMode;

namespace {

// The ends of logger time, a signed 32-bit count of seconds: a start outside them has
// no count. Neither lies in a leap year, so they are the plain calendar instants.
const QDate kPremierJour(1901, 12, 13);
// The lower end is -2147483648 s from 1 January 1970, which falls on 13 December 1901 at 20:45:52,
// so that day is open from this time on.
const QTime kPremiereHeure(20, 45, 52);
const QDate kDernierJour(2038, 1, 19);
// The upper end is 2147483647 s, reached on 19 January 2038 at 03:14:07; one second more would
// overflow the signed count.
const QTime kDerniereHeure(3, 14, 7);

// The right edge of the column, in twips: the service strip starts beyond it.
constexpr int kDroiteTwips = 9150;

// Selects entry index and runs the list's handler even when it was selected already;
// false, and nothing changed, when the list has no such entry.
bool Choisit(QComboBox& liste, int index)
{
    // Settings read from a logger can carry an index the list lacks, and -1 stands for no entry;
    // both leave the present selection alone.
    if (index < 0 || index >= liste.count())
        return false;
    {
        // QComboBox signals a change of index only when the index differs. Passing through -1 with
        // signals blocked makes the next selection a change, even from entry 3 to entry 3.
        const QSignalBlocker bloque(liste);
        liste.setCurrentIndex(-1);
    }
    // The blocker ended with the inner scope, so this selection is signalled and the handler has
    // run by the time Choisit returns.
    liste.setCurrentIndex(index);
    return true;
}

// Refills a list of the language from config.xml and selects again, without its
// handler, the entry it had; false, and nothing selected, when it had none or the new
// list lacks it.
bool Regarnit(const QString& langue, const QString& nomListe, QComboBox& liste)
{
    // Taken before the refill, which replaces the entries and with them the current index.
    const int avant = liste.currentIndex();
    XML::RemplitListe(langue, nomListe, liste);
    const QSignalBlocker bloque(liste);
    // An earlier -1 passes the test and stays -1; index 5 in a new list of 4 entries becomes -1
    // too, so the caller sees false and takes its default.
    liste.setCurrentIndex(avant < liste.count() ? avant : -1);
    return liste.currentIndex() >= 0;
}

// What entree gives for each entry of a list.
template <class F> auto Entrees(const QComboBox& liste, F entree)
{
    // The element type follows what entree returns: texts give a list of QString, the unit factors
    // a list of int.
    QList<decltype(entree(0))> l;
    for (int i = 0; i < liste.count(); ++i)
        l << entree(i);
    return l;
}

// A threshold box selects its whole text whenever it gets the focus. The selection
// waits for the event loop: a mouse press that gave the focus would undo it.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // The box is also the timer's context object, so a pending selection is dropped if the
            // box is deleted before the event loop runs it.
            if (auto* boite = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, boite, [boite] { boite->selectAll(); });
        }
        // The event is observed and not consumed: returning true would keep the box from handling
        // its own focus change.
        return false;
    }
};

// Focus and select: the box gets the focus when it can be seen, and its whole text
// is selected.
void FocusEtSelection(QLineEdit& boite)
{
    // isVisible is also false while a parent frame or the window is not shown, so choices set by
    // the program at such a time do not move the focus.
    if (boite.isVisible())
        boite.setFocus();
    boite.selectAll();
}

// Only the option that becomes selected runs its handler, as a click on it would.
template <class F> void QuandChoisi(QRadioButton* option, QObject* contexte, F f)
{
    // toggled fires for the option that is switched off as well as for the one switched on, hence
    // the test. Unlike clicked, it also fires when the program calls setChecked, but not when the
    // option was already in that state.
    QObject::connect(option, &QRadioButton::toggled, contexte, [f](bool choisi) {
        if (choisi)
            f();
    });
}

} // namespace

// Places the panel in the zone at full height, then builds the controls and connects them. The
// callbacks are moved in before Connecte, whose handlers use them.
SettingsPanel::SettingsPanel(QWidget* zone, ui::CaptionRegistry& registre,
                             const loggerlink::DeviceState& etat, loggerlink::Selections& selections,
                             const ui::Translator& T, Callbacks rappels)
    : Panel(zone), etat_(etat), selections_(selections), T(T), rappels_(std::move(rappels))
{
    // The width is the difference of two converted edges, not a converted width, so that rounding
    // cannot shift the right edge away from the pixel that kDroiteTwips gives by itself.
    setGeometry(ui::twipsToPixels(kGaucheTwips), 0,
                ui::twipsToPixels(kDroiteTwips) - ui::twipsToPixels(kGaucheTwips), zone->height());
    // The controls must exist before Connecte uses their pointers. The defaults that Construit
    // ticks are set while the click handlers are not yet connected, so they run none of them.
    Construit(registre);
    Connecte();
}

// Creates the controls from one table. Rows with no parent name are placed in the panel and
// subtract g from their window position; rows that name a frame are placed relative to that frame
// and do not.
void SettingsPanel::Construit(ui::CaptionRegistry& registre)
{
    // Design order; frames come before the controls they hold. The column's own
    // rectangles start at its left edge.
    constexpr int g = kGaucheTwips;
    // clang-format off
    const ui::ControlSpec design[] = {
        {Check_advanced, "Check_advanced", nullptr, {4716 - g, 228, 3000, 255}, "Advanced Options"},
        {Frame5, "Frame5", nullptr, {4680 - g, 492, 4455, 2460}, "Frame5", ui::kHidden},
        {Label1, "Label1", "Frame5", {120, 240, 2280, 255}, "Capteur"},
        {ListeEchelles, "ListeEchelles", "Frame5", {2415, 210, 1920, 315}, ""},
        {Label3, "Label3", "Frame5", {120, 570, 2280, 255}, "Unités"},
        {ListeUnites, "ListeUnites", "Frame5", {2415, 540, 1920, 315}, ""},
        {LabelPeriodeEchantillonnage, "LabelPeriodeEchantillonnage", "Frame5", {120, 900, 2280, 255},
         "Période Echantillonnage"},
        {ListePeriodeEchantillonage, "ListePeriodeEchantillonage", "Frame5", {2415, 870, 1185, 315}, ""},
        {DureeSaisie, "DureeSaisie", "Frame5", {3660, 885, 675, 285}, "0", ui::kHidden},
        {Label7, "Label7", "Frame5", {120, 1230, 2280, 255}, "Date début d'enregistrement"},
        {DTPicker1, "DTPicker1", "Frame5", {2415, 1200, 1230, 315}, ""},
        {AMPM[0], "AMPM", "Frame5", {3660, 1230, 675, 255}, "12h"},
        {Label9, "Label9", "Frame5", {120, 1560, 2280, 255}, "Heure début d'enregistrement"},
        {DTPicker2, "DTPicker2", "Frame5", {2415, 1530, 1230, 315}, ""},
        {AMPM[1], "AMPM", "Frame5", {3660, 1560, 675, 255}, "24h"},
        {Label8, "Label8", "Frame5", {120, 1890, 2280, 255}, "Durée de l'enregistrement"},
        {DureeEnregistrement, "DureeEnregistrement", "Frame5", {2415, 1890, 1920, 255},
         "DureeEnregistrement"},
        {Label5, "Label5", "Frame5", {120, 2160, 2280, 255}, "Date de fin d'enregistrement"},
        {DerniereMesure, "DerniereMesure", "Frame5", {2415, 2160, 1920, 255}, "DerniereMesure"},
        {Frame2, "Frame2", nullptr, {4692 - g, 3168, 4455, 636}, "Frame2", ui::kHidden},
        {BufferTournant, "BufferTournant", "Frame2", {120, 270, 2040, 255}, "Buffer tournant"},
        {BufferNonTournant, "BufferNonTournant", "Frame2", {2280, 270, 2055, 255}, "Buffer non tournant"},
        {Frame3, "Frame3", nullptr, {4680 - g, 3828, 4455, 540}, "Frame3", ui::kHidden},
        {PasDeSeuil, "PasDeSeuil", "Frame3", {120, 240, 1380, 255}, "Pas de seuil"},
        {UnSeuil, "UnSeuil", "Frame3", {1560, 240, 1320, 255}, "Seuil"},
        {DeuxSeuils, "DeuxSeuils", "Frame3", {2940, 240, 1395, 255}, "Bande"},
        {Frame1, "Frame1", nullptr, {4680 - g, 4368, 4455, 2100}, "Frame1", ui::kHidden},
        {PressionAbsolue, "PressionAbsolue", "Frame1", {120, 240, 2400, 255}, "Pression absolue"},
        {LabelSeuil2, "LabelSeuil2", "Frame1", {120, 600, 2400, 255}, "Seuil2 (bar)"},
        {Seuil2, "Seuil2", "Frame1", {2640, 570, 1095, 285}, "0"},
        {LabelSeuil1, "LabelSeuil1", "Frame1", {120, 960, 2400, 255}, "Seuil 1 (bar)"},
        {Seuil1, "Seuil1", "Frame1", {2640, 930, 1095, 285}, "0"},
        {Label10, "Label10", "Frame1", {120, 1320, 2400, 255}, "2nd période échantillonnage"},
        {PeriodeTrigger, "PeriodeTrigger", "Frame1", {2640, 1290, 1695, 315}, ""},
        {OneShot, "OneShot", "Frame1", {120, 1680, 1380, 255}, "Mono-coup"},
        {AuDessus, "AuDessus", "Frame1", {1560, 1680, 1320, 255}, "Au dessus"},
        {AuDessous, "AuDessous", "Frame1", {2940, 1680, 1395, 255}, "Au dessous"},
        {Frame4, "Frame4", nullptr, {4680 - g, 6480, 4455, 855}, "Frame4", ui::kHidden},
        {Label4, "Label4", "Frame4", {120, 240, 4215, 255}, "Commentaires (14 caractères)"},
        {Commentaire, "Commentaire", "Frame4", {120, 510, 4215, 285}, ""},
        // The pulse settings of the loggers that count pulses, below the frames every logger
        // shows, so that they cover none of them.
        {FrameFlowParameter, "FrameFlowParameter", nullptr, {4680 - g, 7380, 4455, 888},
         "Flow Parameters", ui::kHidden},
        {CoefImpulsion, "CoefImpulsion", "FrameFlowParameter", {120, 360, 1200, 285}, "100"},
        {UniteImpulsion, "UniteImpulsion", "FrameFlowParameter", {1440, 360, 1200, 285}, "Gallon"},
        {ListeTemps, "ListeTemps", "FrameFlowParameter", {2760, 345, 1575, 315}, ""},
    };
    // clang-format on
    ui::buildControls(this, design, registre);

    // Design properties the table does not carry.
    UniteImpulsion->setMaxLength(8);
    // The same 14 as in the caption of Label4. QLineEdit cuts a text set by the program to this
    // length too, so a comment read from a logger is bounded as well.
    Commentaire->setMaxLength(14);
    BufferTournant->setChecked(true);
    // reglages derives the 24-hour clock from AMPM[0] being unticked, so this default is the 24h
    // setting.
    AMPM[1]->setChecked(true);
    // The date shows in the user's short date, as every date text of the program does.
    if (const QString format = Gestion_Date::LitFormatDate(); !format.isEmpty())
        DTPicker1->setDisplayFormat(format);
    DTPicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    LimiteDemarrage();
}

// Keeps the two pickers together within logger time. The date range alone is not enough, because
// the first and last days are partly outside: on 19 January 2038 the time stops at 03:14:07, on
// the day before it runs to the end of the day.
void SettingsPanel::LimiteDemarrage()
{
    DTPicker1->setDateRange(kPremierJour, kDernierJour);
    const auto limiteHeure = [this](QDate jour) {
        DTPicker2->setTimeRange(jour == kPremierJour ? kPremiereHeure : QTime(0, 0),
                                jour == kDernierJour ? kDerniereHeure : QTime(23, 59, 59, 999));
    };
    // dateChanged does not fire for the date already in the picker, so its time range is set here
    // by hand.
    limiteHeure(DTPicker1->date());
    // Connected before Connecte links the same signal to CalculeDuree. Qt runs slots in connection
    // order, so the time is already brought into the new day's range when the end of memory is
    // computed.
    QObject::connect(DTPicker1, &QDateEdit::dateChanged, DTPicker2, limiteHeure);
}

// Connects the controls to their handlers. Program changes run them as user input does, unless a
// QSignalBlocker is in place; the methods that fill the panel rely on this in both directions.
void SettingsPanel::Connecte()
{
    QuandChoisi(AuDessous, this, [this] { AuDessous_Click(); });
    QuandChoisi(AuDessus, this, [this] { AuDessus_Click(); });
    QuandChoisi(BufferTournant, this, [this] { BufferTournant_Click(); });
    QuandChoisi(BufferNonTournant, this, [this] { BufferNonTournant_Click(); });
    QuandChoisi(PasDeSeuil, this, [this] { PasDeSeuil_Click(); });
    QuandChoisi(UnSeuil, this, [this] { UnSeuil_Click(); });
    QuandChoisi(DeuxSeuils, this, [this] { DeuxSeuils_Click(); });
    // A check box has no partner option, so both ticking and unticking must run the handler.
    connect(OneShot, &QCheckBox::toggled, this, [this] { OneShot_Click(); });
    connect(Check_advanced, &QCheckBox::toggled, this, [this] { Check_advanced_Click(); });
    connect(PeriodeTrigger, &QComboBox::currentIndexChanged, this, [this] { PeriodeTrigger_Click(); });
    connect(ListePeriodeEchantillonage, &QComboBox::currentIndexChanged, this,
            [this] { ListePeriodeEchantillonage_Click(); });
    connect(ListeEchelles, &QComboBox::currentIndexChanged, this, [this] { ListeEchelles_Click(); });
    // The window's callback comes first: the handler then sets the thresholds to 0, and their
    // check reads selections_.FacteurUnite.
    connect(ListeUnites, &QComboBox::currentIndexChanged, this, [this] {
        rappels_.uniteChoisie();
        ListeUnites_Click();
    });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { CalculeDuree(); });
    connect(DTPicker2, &QTimeEdit::timeChanged, this, [this] { CalculeDuree(); });
    connect(DureeSaisie, &QLineEdit::textChanged, this, [this] { DureeSaisie_Change(); });
    connect(Seuil1, &QLineEdit::textChanged, this, [this] { Seuil1_Change(); });
    connect(Seuil2, &QLineEdit::textChanged, this, [this] { Seuil2_Change(); });
    // One filter serves both boxes. The panel is its parent and deletes it.
    auto* selection = new SelectOnFocus(this);
    Seuil1->installEventFilter(selection);
    Seuil2->installEventFilter(selection);
}

// Shows when the memory will be full and how long that takes, from the start in the pickers, the
// selected period and the logger's capacity. It also shows or hides the custom period box, so it
// must run after a change of period.
void SettingsPanel::CalculeDuree()
{
    const int k = ListePeriodeEchantillonage->currentIndex();
    if (k < 0)
        return;
    // Entry 0 is the custom period. Its item data is not fixed: DureeSaisie_Change and
    // AccordePeriodeSaisie store the typed seconds there.
    const bool personnalisee = k == 0;
    // Done before the start is checked, because DureeSaisie_Change chooses its path by whether
    // this box is hidden.
    DureeSaisie->setVisible(personnalisee);
    const std::optional<int32_t> depart =
        Gestion_Date::DateEnSecondes(QDateTime(DTPicker1->date(), QTime(0, 0)), DTPicker2->time());
    // A start without a count leaves the two texts as they were.
    if (!depart)
        return;
    const recording::MemoryEnd fin = recording::CalculeDuree(
        *depart,
        recording::SecondesParMesure(ListePeriodeEchantillonage->itemData(k).toDouble(), personnalisee),
        etat_.CapaciteMemoire);
    DerniereMesure->setText(Gestion_Date::SecondesEnDate(fin.fin));
    DureeEnregistrement->setText(Gestion_Date::FormateDuree(fin.duree, T(QStringLiteral("Jour(s)"))));
}

void SettingsPanel::DateDemarrage_Click()
{
    const QDateTime maintenant = ui::Ui().Maintenant();
    // The date goes first: its change sets the range that the time must fit. In the other order
    // the time would be held to the range of the previous day.
    DTPicker1->setDate(maintenant.date());
    DTPicker2->setTime(maintenant.time());
    // The pickers run this only when their value changes; the direct call covers the case where
    // neither did.
    CalculeDuree();
}

// Takes a new custom period into entry 0, the end of memory and config.xml. The test is isHidden
// and not isVisible: with Advanced Options off, the box of a selected custom period sits in a
// hidden frame but is not itself hidden, and its text still counts in full.
void SettingsPanel::DureeSaisie_Change()
{
    // Hidden, the box only gives entry 0 the period it shows.
    if (DureeSaisie->isHidden()) {
        AccordePeriodeSaisie();
        return;
    }
    const recording::DurationCorrection c = recording::CorrigeDureeSaisie(DureeSaisie->text());
    if (c.texte) {
        // The new text runs this handler again, which takes it.
        DureeSaisie->setText(*c.texte);
        // The corrected text is left selected, so that the next key typed replaces it.
        FocusEtSelection(*DureeSaisie);
        return;
    }
    // Reached only when no replacement text was given; the dereference relies on
    // CorrigeDureeSaisie then giving the seconds. Entry 0 must hold them before CalculeDuree,
    // which reads the item data.
    ListePeriodeEchantillonage->setItemData(0, *c.secondes);
    CalculeDuree();
    // config.xml keeps the custom period in whole seconds.
    XML::EcritPeriode(0, rounding::toWhole<int32_t>(*c.secondes).value_or(1));
    SuitResume();
}

// Brings entry 0 into line with the text of the box, without computing the end of memory or
// writing config.xml itself. changeLangue needs it after a refill, and DureeSaisie_Change uses it
// while the box is hidden.
void SettingsPanel::AccordePeriodeSaisie()
{
    const recording::DurationCorrection c = recording::CorrigeDureeSaisie(DureeSaisie->text());
    if (c.texte)
        DureeSaisie->setText(*c.texte);
    // A text that gave no seconds falls back to the minimum, so that entry 0 still carries a
    // usable period.
    ListePeriodeEchantillonage->setItemData(0, c.secondes.value_or(recording::kDureeSaisieMini));
}

// A new sampling period changes what the trigger period may be, so the trigger list is rebuilt and
// its last entry chosen. For sampling entry 5 the list holds entries 1 to 5 and the last is the
// sampling period itself; for the custom entry 0 it holds entry 1 alone.
void SettingsPanel::ListePeriodeEchantillonage_Click()
{
    CalculeDuree();
    RemplitPeriodeTrigger();
    Choisit(*PeriodeTrigger, PeriodeTrigger->count() - 1);
    SuitResume();
}

// Rebuilds the trigger list and leaves it without a selection; the caller must choose an entry.
// Trigger index i is entry i + 1 of the sampling list, because the custom entry 0 is left out.
void SettingsPanel::RemplitPeriodeTrigger()
{
    const int k = ListePeriodeEchantillonage->currentIndex();
    // Clearing and adding entries moves the current index, which would run PeriodeTrigger_Click on
    // a half-filled list.
    const QSignalBlocker bloque(PeriodeTrigger);
    PeriodeTrigger->clear();
    // The trigger period is one of the list's periods up to the sampling period; with
    // a custom sampling period, entry 1.
    for (int i = 1; i <= std::max(k, 1) && i < ListePeriodeEchantillonage->count(); ++i)
        PeriodeTrigger->addItem(ListePeriodeEchantillonage->itemText(i),
                                ListePeriodeEchantillonage->itemData(i));
    // QComboBox selects the first entry added to an empty list by itself; this undoes it.
    PeriodeTrigger->setCurrentIndex(-1);
}

// A new scale makes the old thresholds meaningless, so they return to 0 before the new limits are
// loaded. The low box goes first: from a band of 2 to 5, 0 is not above 5, and then the high 0 is
// not below 0, so neither change drags the other box.
void SettingsPanel::ListeEchelles_Click()
{
    PressionAbsolue->setChecked(false);
    Seuil1->setText(QStringLiteral("0"));
    Seuil2->setText(QStringLiteral("0"));
    // The thresholds' own handlers above still saw the previous limits.
    ChargeLimitesEchelle();
}

// Loads the limits of the selected scale into the shared selections, where SeuilChange takes the
// highest threshold from. It changes no control, so changeLangue can call it and keep the typed
// thresholds.
void SettingsPanel::ChargeLimitesEchelle()
{
    // When no limits are found for the index, the previous ones stay in force.
    if (const auto limites =
            XML::LitLimitesEchelle(selections_.Langue, static_cast<int16_t>(ListeEchelles->currentIndex()))) {
        selections_.EchelleMini = limites->bas;
        selections_.EchelleMaxi = limites->haut;
    }
}

// The typed thresholds are not converted to the new unit but set to 0, and the captions then take
// the new unit's name.
void SettingsPanel::ListeUnites_Click()
{
    Seuil1->setText(QStringLiteral("0"));
    Seuil2->setText(QStringLiteral("0"));
    LegendesSeuils();
    SuitResume();
}

void SettingsPanel::AuDessous_Click()
{
    SuitResume();
}

void SettingsPanel::AuDessus_Click()
{
    SuitResume();
}

void SettingsPanel::OneShot_Click()
{
    SuitResume();
}

void SettingsPanel::PeriodeTrigger_Click()
{
    SuitResume();
}

void SettingsPanel::BufferTournant_Click()
{
    SuitResume();
    // A circular memory goes on recording over its oldest measures, so it has no end date to show.
    Label5->setVisible(!BufferTournant->isChecked());
    DerniereMesure->setVisible(!BufferTournant->isChecked());
}

// Both options share one handler, which reads BufferTournant. Qt unticks the other option of the
// group before it signals the new one, so that state is already up to date here.
void SettingsPanel::BufferNonTournant_Click()
{
    BufferTournant_Click();
}

// Hides the threshold frame but leaves its values, which come back when a threshold mode is chosen
// again.
void SettingsPanel::PasDeSeuil_Click()
{
    Frame1->hide();
    SuitResume();
}

// Sets the frame up for one threshold, undoing what the band mode changed: the second box goes and
// the two direction options get their plain captions back. The frame is shown first because
// FocusEtSelection gives the focus to a visible box only.
void SettingsPanel::UnSeuil_Click()
{
    Frame1->show();
    LabelSeuil2->hide();
    Seuil2->hide();
    // Kept in the member as well, since LegendesSeuils builds the caption from it when the unit
    // changes.
    TexteValeurSeuil = T(QStringLiteral("Valeur du seuil"));
    LabelSeuil1->setText(TexteValeurSeuil + QStringLiteral(" (") + ListeUnites->currentText() +
                         QStringLiteral(")"));
    AuDessous->setText(TexteAuDessous);
    AuDessus->setText(TexteAuDessus);
    SuitResume();
    FocusEtSelection(*Seuil1);
}

// Sets the frame up for a band: Seuil1 is the low limit, Seuil2 the high one, and the direction
// options now mean inside and outside.
void SettingsPanel::DeuxSeuils_Click()
{
    Frame1->show();
    LabelSeuil2->show();
    Seuil2->show();
    TexteLimiteBasse = T(QStringLiteral("Limite basse"));
    TexteLimiteHaute = T(QStringLiteral("Limite Haute"));
    const QString unite = QStringLiteral(" (") + ListeUnites->currentText() + QStringLiteral(")");
    LabelSeuil1->setText(TexteLimiteBasse + unite);
    LabelSeuil2->setText(TexteLimiteHaute + unite);
    // With a band, "below" records inside it and "above" outside it.
    AuDessous->setText(TexteEnDedans);
    AuDessus->setText(TexteEnDehors);
    SuitResume();
    FocusEtSelection(*Seuil2);
}

// Shared by both threshold boxes: boite is the one that changed, autre the other, and bas tells
// whether boite holds the low limit. It corrects the text against the scale's maximum, then keeps
// the band in order.
void SettingsPanel::SeuilChange(QLineEdit& boite, QLineEdit& autre, bool bas)
{
    const recording::ThresholdCorrection c = recording::CorrigeSeuil(
        boite.text(), recording::SeuilMaximum(selections_.FacteurUnite, selections_.EchelleMaxi));
    if (c.texte) {
        // Setting the text runs this handler again for the corrected value; this outer call then
        // goes on with the corrected text too, as it reads the box afresh below.
        boite.setText(*c.texte);
        FocusEtSelection(boite);
    }
    // A text that is not a number yet neither moves the other box nor updates the summary.
    if (c.genre != recording::ThresholdCorrection::Kind::Nombre)
        return;
    // A band's low limit never lies above its high limit: the other box follows.
    const double v = recording::ValeurEntiere(boite.text());
    const double w = recording::ValeurEntiere(autre.text());
    // With a band of 3 to 5, typing 7 as the low limit gives 7 > 5, and the high box becomes 7.
    // Its own handler then finds 7 < 7 false, so the two boxes do not call each other endlessly.
    if (DeuxSeuils->isChecked() && (bas ? v > w : v < w)) {
        autre.setText(boite.text());
        FocusEtSelection(boite);
    }
    SuitResume();
}

void SettingsPanel::Seuil1_Change()
{
    SeuilChange(*Seuil1, *Seuil2, true);
}

void SettingsPanel::Seuil2_Change()
{
    SeuilChange(*Seuil2, *Seuil1, false);
}

// Shows or hides the advanced frames. Two of them need more than the tick: the threshold frame a
// mode other than none, the pulse frame a logger type for which AvecCarteSD holds.
void SettingsPanel::Check_advanced_Click()
{
    const bool a = Check_advanced->isChecked();
    Frame1->setVisible(a && !PasDeSeuil->isChecked());
    for (QWidget* w : {Frame2, Frame3, Frame4, Frame5})
        w->setVisible(a);
    FrameFlowParameter->setVisible(a && General::AvecCarteSD(etat_.TypeTavro));
}

// The captions of the threshold boxes for the threshold mode, in the selected unit.
void SettingsPanel::LegendesSeuils()
{
    const QString unite = QStringLiteral(" (") + ListeUnites->currentText() + QStringLiteral(")");
    if (UnSeuil->isChecked())
        LabelSeuil1->setText(TexteValeurSeuil + unite);
    // With no threshold mode the captions stay as they are; the handler of a mode builds them when
    // it is chosen.
    if (DeuxSeuils->isChecked()) {
        TexteLimiteBasse = T(QStringLiteral("Limite basse"));
        TexteLimiteHaute = T(QStringLiteral("Limite Haute"));
        LabelSeuil1->setText(TexteLimiteBasse + unite);
        LabelSeuil2->setText(TexteLimiteHaute + unite);
    }
}

void SettingsPanel::demarre(const QDateTime& maintenant)
{
    DTPicker1->setDate(maintenant.date());
    DTPicker2->setTime(maintenant.time());
}

// Puts the panel in its starting state: no threshold, circular memory, direction above, sampling
// entry 15. Visibilities are set directly as well, because ticking an option that is already
// ticked signals nothing.
void SettingsPanel::choixParDefaut()
{
    Frame1->hide();
    Frame3->hide();
    BufferTournant->setChecked(true);
    Label5->setVisible(!BufferTournant->isChecked());
    DerniereMesure->setVisible(!BufferTournant->isChecked());
    PasDeSeuil->setChecked(true);
    AuDessus->setChecked(true);
    ListePeriodeEchantillonage->setCurrentIndex(15);
    // Selecting entry 15 has rebuilt the trigger list, which starts at sampling entry 1; 15 - 1 =
    // 14 is therefore the same period in that list.
    PeriodeTrigger->setCurrentIndex(ListePeriodeEchantillonage->currentIndex() - 1);
    // With entry 15 selected the custom box is hidden, so a change of its text goes only to entry
    // 0 and is not written back to config.xml.
    DureeSaisie->setText(QString::number(XML::LitPeriode(0)));
}

void SettingsPanel::apresChoixAppareil()
{
    AMPM[0]->setText(QStringLiteral("12h"));
    AMPM[1]->setText(QStringLiteral("24h"));
    XML::RemplitListe(selections_.Langue, QStringLiteral("ListeTemps"), *ListeTemps);
    // No handler is connected to ListeTemps; its index is read when the settings are gathered.
    ListeTemps->setCurrentIndex(1);
}

// Refills the lists in the new language. The period comes first, since the trigger list copies its
// texts and data, then the scale, then the unit.
void SettingsPanel::changeLangue(const QString& langue, int16_t codePays)
{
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
            // The sampling index is unchanged, so the rebuilt trigger list has the same order and
            // the old index still means the same period.
            PeriodeTrigger->setCurrentIndex(declenchement);
        }
        // The sampling handler did not choose anything here, and the duration text contains a
        // translated word for days, so it is rebuilt by hand.
        CalculeDuree();
    } else {
        Choisit(*ListePeriodeEchantillonage, 1);
    }
    if (Regarnit(langue, QStringLiteral("ListeEchelles"), *ListeEchelles))
        ChargeLimitesEchelle();
    else
        Choisit(*ListeEchelles, 0);
    // A kept unit runs the window's callback alone, without ListeUnites_Click, which would set the
    // thresholds to 0. With no unit to keep, country codes from 3 up start on entry 0 and the
    // others on entry 1.
    if (Regarnit(langue, QStringLiteral("ListeUnites"), *ListeUnites))
        rappels_.uniteChoisie();
    else
        Choisit(*ListeUnites, codePays >= 3 ? 0 : 1);
}

// Takes the new language's texts. The single-threshold text must be renewed before LegendesSeuils,
// which reuses the stored one; for a band, LegendesSeuils translates both captions itself.
void SettingsPanel::changeTextes(const ui::Translator& texte)
{
    if (UnSeuil->isChecked())
        TexteValeurSeuil = texte(QStringLiteral("Valeur du seuil"));
    LegendesSeuils();
    // These four are stored for UnSeuil_Click and DeuxSeuils_Click, which put them on the
    // direction options.
    TexteAuDessus = texte(QStringLiteral("Au dessus"));
    TexteAuDessous = texte(QStringLiteral("Au dessous"));
    TexteEnDehors = texte(QStringLiteral("En dehors"));
    TexteEnDedans = texte(QStringLiteral("En dedans"));
    AMPM[0]->setText(QStringLiteral("12h"));
    AMPM[1]->setText(QStringLiteral("24h"));
}

// Swaps parts of the layout by logger kind: with carteSD the clock format options replace the
// recording duration.
void SettingsPanel::disposition(bool carteSD)
{
    for (QWidget* w : {Label8, DureeEnregistrement})
        w->setVisible(!carteSD);
    for (QWidget* w : AMPM)
        w->setVisible(carteSD);
    // The pulse settings show with Advanced Options, for the pulse loggers only.
    FrameFlowParameter->setVisible(Check_advanced->isChecked() && carteSD);
}

// A logger with the memory mode does not force the frame open; it still depends on Advanced
// Options.
void SettingsPanel::montreModeMemoire(bool present)
{
    if (!present)
        Frame2->hide();
    else if (Check_advanced->isChecked())
        Frame2->show();
}

// Gathers the panel's values in the form a write needs. The first value the logger could not hold
// shows a message and gives no settings at all, so a caller must test the result before writing.
std::optional<recording::Settings> SettingsPanel::reglages() const
{
    const auto refuse = [this](const char* cle) {
        ui::Ui().MsgBox(T(QString::fromUtf8(cle)), ui::Buttons::OK, ui::IconKind::Exclamation,
                        etat_.NomTavro);
        return std::nullopt;
    };
    recording::Settings r;
    const auto depart = recording::CompteLogger(QDateTime(DTPicker1->date(), QTime(0, 0)), DTPicker2->time());
    if (!depart)
        return refuse("La date de début d'enregistrement est hors limites");
    r.depart = *depart;

    // With no entry selected, k is -1 and the period stays empty, which ends in the same refusal
    // as a period that is too long.
    const int k = ListePeriodeEchantillonage->currentIndex();
    const auto periode =
        k < 0 ? std::nullopt
              : recording::PeriodeVersLogger(ListePeriodeEchantillonage->itemData(k).toDouble(), k == 0);
    // The custom flag is false here because the trigger list leaves out entry 0.
    const auto declenchement =
        PeriodeTrigger->currentIndex() < 0
            ? std::nullopt
            : recording::PeriodeVersLogger(PeriodeTrigger->currentData().toDouble(), false);
    if (!periode || !declenchement)
        return refuse("La période d'échantillonnage est trop longue pour l'enregistreur");
    r.periode = *periode;
    r.periodeDeclenchement = *declenchement;

    r.mode.seuil = DeuxSeuils->isChecked() ? ThresholdMode::Bande
                   : UnSeuil->isChecked()  ? ThresholdMode::Un
                                           : ThresholdMode::Aucun;
    r.mode.dessus = AuDessus->isChecked();
    r.mode.tournant = BufferTournant->isChecked();
    r.mode.unCoup = OneShot->isChecked();
    r.mode.absolu = PressionAbsolue->isChecked();
    // The conversion depends on absolute pressure, so r.mode.absolu must be set before these two
    // lines. Both thresholds are converted whatever the mode.
    r.seuil1 = recording::PointsSeuil(selections_, Seuil1->text(), r.mode.absolu);
    r.seuil2 = recording::PointsSeuil(selections_, Seuil2->text(), r.mode.absolu);
    r.echelle = ListeEchelles->currentIndex();
    r.unite = ListeUnites->currentIndex();
    r.commentaire = ansi::encode(Commentaire->text());
    r.horloge24h = !AMPM[0]->isChecked();
    // A weight that is not a number is no refusal: poidsImpulsion is left unset and the other
    // settings still go.
    if (const std::optional<double> poids = usernumber::parse(CoefImpulsion->text())) {
        // Converting a double beyond the float range is undefined in C++; 1e39, above the limit of
        // about 3.4e38, is refused before the cast.
        if (std::fabs(*poids) > std::numeric_limits<float>::max())
            return refuse("Le poids d'impulsion est hors limites");
        r.poidsImpulsion = static_cast<float>(*poids);
    }
    r.uniteImpulsion = ansi::encode(UniteImpulsion->text());
    const int temps = ListeTemps->currentIndex();
    // The list index is used directly in kTempsDebit, so the entries of ListeTemps must keep the
    // order of that table. An index outside it leaves tempsDebit unset.
    if (temps >= 0 && temps < static_cast<int>(recording::kTempsDebit.size()))
        r.tempsDebit = recording::kTempsDebit[temps];
    return r;
}

// Selects the first list entry whose period matches the logger's, trying the custom entry 0 first
// and telling PeriodeCorrespond so.
void SettingsPanel::montrePeriode(uint16_t periode)
{
    int entree = 0;
    while (entree < ListePeriodeEchantillonage->count() &&
           !recording::PeriodeCorrespond(periode, ListePeriodeEchantillonage->itemData(entree).toDouble(),
                                         entree == 0))
        ++entree;
    // A period that no list entry holds is shown as the custom one, so that the next
    // write gives the logger its own period back.
    if (entree == ListePeriodeEchantillonage->count())
        entree = 0;
    // Selecting entry 0 uncovers the box through CalculeDuree, so the new text takes the full path
    // of DureeSaisie_Change: it is stored in entry 0 and written to config.xml.
    if (Choisit(*ListePeriodeEchantillonage, entree) && entree == 0)
        DureeSaisie->setText(recording::TexteDuree(periode));
}

void SettingsPanel::montreDepart(double secondes)
{
    // Both pickers show the count's date and time; a count they cannot show leaves them.
    const std::optional<QDateTime> d = Gestion_Date::DateDeSecondes(secondes);
    // Both ends are tested against the date picker, as QDateEdit would otherwise hold an outside
    // date to its nearest limit and show a start the logger does not have.
    if (d && d->date() >= DTPicker1->minimumDate() && d->date() <= DTPicker1->maximumDate()) {
        DTPicker1->setDate(d->date());
        DTPicker2->setTime(d->time());
    }
    // Needed when the pickers already showed this start, or were left alone, since neither then
    // signals a change.
    CalculeDuree();
}

// Shows the mode and thresholds through the same handlers a user would run, and returns report
// lines: a control's name and, where it has one, its value. The order of the steps matters,
// because earlier handlers reset what later steps set.
SettingsPanel::LignesRapport SettingsPanel::montreModeEtSeuils(const recording::Settings& r)
{
    LignesRapport lignes;
    const auto ligne = [&lignes](const char* cle, const QString& valeur = QString()) {
        lignes.emplace_back(QString::fromLatin1(cle), valeur);
    };
    // The scale and unit handlers untick absolute pressure, reset the thresholds and
    // load the scale limits that the thresholds below are converted with.
    Choisit(*ListeEchelles, r.echelle);
    Choisit(*ListeUnites, r.unite);
    ligne("Label1", ListeEchelles->currentText());
    ligne("Label3", ListeUnites->currentText());

    const loggerlink::ModeByte& mode = r.mode;
    // Must follow the choice of scale, whose handler unticks this box.
    PressionAbsolue->setChecked(mode.absolu);
    if (mode.absolu)
        ligne("PressionAbsolue");
    // If a band is still ticked from before, the boxes follow each other: from 0 and 0, a low
    // limit of 3 first pulls the high box to 3, and the next line then sets it to 5. Low before
    // high makes the pair end right.
    Seuil1->setText(recording::TexteSeuil(etat_, selections_, r.seuil1, mode.absolu));
    Seuil2->setText(recording::TexteSeuil(etat_, selections_, r.seuil2, mode.absolu));
    (mode.dessus ? AuDessus : AuDessous)->setChecked(true);

    const QString plus = QStringLiteral(" > "), moins = QStringLiteral(" < ");
    switch (mode.seuil) {
    case ThresholdMode::Bande:
        DeuxSeuils->setChecked(true);
        ligne("DeuxSeuils");
        // The signs say what is recorded. For a band of 2 to 5, inside reads "> 2" and "< 5",
        // outside reads "< 2" and "> 5". They rely on the direction option having been ticked
        // above.
        ligne("LabelSeuil1", (AuDessous->isChecked() ? plus : moins) + Seuil1->text());
        ligne("LabelSeuil2", (AuDessous->isChecked() ? moins : plus) + Seuil2->text());
        break;
    case ThresholdMode::Un:
        UnSeuil->setChecked(true);
        ligne("UnSeuil");
        // With a single threshold the option has its plain meaning, so below gives "<" here where
        // the low limit of a band gives ">".
        ligne("LabelSeuil1", (AuDessous->isChecked() ? moins : plus) + Seuil1->text());
        break;
    case ThresholdMode::Aucun:
        PasDeSeuil->setChecked(true);
        ligne("PasDeSeuil");
        break;
    }
    (mode.tournant ? BufferTournant : BufferNonTournant)->setChecked(true);
    ligne(mode.tournant ? "BufferTournant" : "BufferNonTournant");
    OneShot->setChecked(mode.unCoup);
    if (mode.unCoup)
        ligne("OneShot");
    // The threshold mode handlers show this frame without looking at Advanced Options, so its
    // visibility is settled again at the end.
    Frame1->setVisible(Check_advanced->isChecked() && !PasDeSeuil->isChecked());
    return lignes;
}

// Call it after montrePeriode: selecting the sampling period rebuilds this list and picks its last
// entry, which would undo the choice made here. A period the list does not hold leaves the
// selection as it is.
void SettingsPanel::montrePeriodeDeclenchement(int64_t periode)
{
    for (int i = 0; i < PeriodeTrigger->count(); ++i) {
        if (PeriodeTrigger->itemData(i).toLongLong() == periode) {
            Choisit(*PeriodeTrigger, i);
            return;
        }
    }
}

void SettingsPanel::montreCommentaire(const QString& texte)
{
    Commentaire->setText(texte);
}

// Shows the clock format and the pulse settings. When the clock format was not read, its options
// keep their state.
void SettingsPanel::montreEEprom(const recording::Settings& r, bool horloge24hLue)
{
    if (horloge24hLue)
        AMPM[r.horloge24h ? 1 : 0]->setChecked(true);
    // A cell that could not be read shows a weight of 0 and no unit.
    CoefImpulsion->setText(usernumber::shortest(r.poidsImpulsion.value_or(0)));
    // The reverse of the encoding that reglages applies to this text.
    UniteImpulsion->setText(ansi::decode(r.uniteImpulsion));
    const float temps = r.tempsDebit.value_or(0);
    for (int i = 0; i < static_cast<int>(recording::kTempsDebit.size()); ++i) {
        // The comparison is exact because reglages writes values taken from this same table. A
        // value equal to no entry leaves the list on its present choice.
        if (temps == recording::kTempsDebit[i])
            Choisit(*ListeTemps, i);
    }
}

// Takes a snapshot of the choices as shown on screen, with texts unconverted, unlike reglages,
// which turns them into logger values and can refuse.
recording::Panel SettingsPanel::resume() const
{
    recording::Panel p;
    p.periodePersonnalisee = ListePeriodeEchantillonage->currentIndex() == 0;
    p.dureeSaisie = DureeSaisie->text();
    p.textePeriode = ListePeriodeEchantillonage->currentText();
    p.tournant = BufferTournant->isChecked();
    if (PasDeSeuil->isChecked())
        p.seuil = ThresholdMode::Aucun;
    else if (UnSeuil->isChecked())
        p.seuil = ThresholdMode::Un;
    else if (DeuxSeuils->isChecked())
        p.seuil = ThresholdMode::Bande;
    p.auDessous = AuDessous->isChecked();
    p.seuil1 = Seuil1->text();
    p.seuil2 = Seuil2->text();
    p.unite = ListeUnites->currentText();
    p.textePeriodeTrigger = PeriodeTrigger->currentText();
    p.unCoup = OneShot->isChecked();
    return p;
}

QString SettingsPanel::textePeriode() const
{
    return ListePeriodeEchantillonage->currentText();
}

QString SettingsPanel::texteDeclenchement() const
{
    return PeriodeTrigger->currentText();
}

// An empty text when no scale is selected.
QString SettingsPanel::texteEchelle() const
{
    return ListeEchelles->currentText();
}

QString SettingsPanel::texteEchelle(int index) const
{
    return ListeEchelles->itemText(index);
}

int SettingsPanel::nombreEchelles() const
{
    return ListeEchelles->count();
}

QStringList SettingsPanel::echelles() const
{
    return Entrees(*ListeEchelles, [this](int i) { return ListeEchelles->itemText(i); });
}

// -1 when no scale is selected.
int SettingsPanel::echelle() const
{
    return ListeEchelles->currentIndex();
}

QString SettingsPanel::texteUnite() const
{
    return ListeUnites->currentText();
}

QStringList SettingsPanel::unites() const
{
    return Entrees(*ListeUnites, [this](int i) { return ListeUnites->itemText(i); });
}

// The factor is the item data of each unit, in the same order as the names that unites gives, so
// one index serves both lists.
QList<int32_t> SettingsPanel::facteursUnites() const
{
    return Entrees(*ListeUnites, [this](int i) { return ListeUnites->itemData(i).toInt(); });
}

// With no unit selected the item data is invalid and converts to 0, so a caller must not divide by
// the result unchecked.
int SettingsPanel::facteurUnite() const
{
    return ListeUnites->currentData().toInt();
}

int SettingsPanel::unite() const
{
    return ListeUnites->currentIndex();
}

bool SettingsPanel::pressionAbsolue() const
{
    return PressionAbsolue->isChecked();
}

QString SettingsPanel::commentaire() const
{
    return Commentaire->text();
}

// Gives the caption as it now stands on screen, in the language last applied to it.
QString SettingsPanel::legendeEchelle() const
{
    return Label1->text();
}

QString SettingsPanel::legendeCommentaire() const
{
    return Label4->text();
}

} // namespace mainwindow
