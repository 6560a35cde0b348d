// The recording settings panel: how each choice updates the other controls, the end of
// memory, the threshold boxes and the trigger-period list.
#include "mainwindow/MainScreen.h"

#include "foundation/General.h"
#include "foundation/Gestion_Date.h"
#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"
#include "foundation/XML.h"
#include "mainwindow/recording/Periodes.h"
#include "mainwindow/recording/Seuils.h"
#include "platform/ui/UiServices.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace mainwindow {

namespace {

// A threshold box selects its whole text whenever it gets the focus. The selection
// waits for the event loop: a mouse press that gave the focus would undo it.
class SelectionAuFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // The box is also the timer's context, so the pending call is dropped if the box is
            // destroyed first. Objects that are not line edits are ignored.
            if (auto* boite = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, boite, [boite] { boite->selectAll(); });
        }
        // False lets the event go on to the box, which still has to take the focus itself.
        return false;
    }
};

// Focus and select: the box gets the focus when it can be seen, and its whole text
// is selected.
void FocusEtSelection(QLineEdit& boite)
{
    // Qt remembers setFocus() on a hidden widget and gives it the focus when it is shown later, so
    // a box out of sight is only selected.
    if (boite.isVisible())
        boite.setFocus();
    boite.selectAll();
}

// Only the option that becomes selected runs its handler, as a click on it would.
template <class F> void QuandChoisi(QRadioButton* option, QObject* contexte, F f)
{
    // The signal toggled also fires when code sets the option, which clicked would not do, and it
    // fires for the option being left too; the test on choisi drops that second case.
    QObject::connect(option, &QRadioButton::toggled, contexte, [f](bool choisi) {
        if (choisi)
            f();
    });
}

} // namespace

bool MainScreen::Choisit(QComboBox& liste, int index)
{
    // An index outside the list changes nothing and gives false. An empty list ends here too, when
    // the caller passes count() - 1, which is -1.
    if (index < 0 || index >= liste.count())
        return false;
    {
        // Passing through -1 makes the final selection a change even when the index is already
        // current: from 2 to 2, Qt would send no signal and the handler would not run. The blocker
        // hides the step to -1, and its scope must end before the real selection.
        const QSignalBlocker bloque(liste);
        liste.setCurrentIndex(-1);
    }
    liste.setCurrentIndex(index);
    return true;
}

void MainScreen::ConnectePanneau()
{
    // All these signals also fire when code changes a control, not just the technician. The
    // handlers below therefore run one another through setText, setDate or setCurrentIndex, and
    // have to settle by themselves.
    QuandChoisi(AuDessous, this, [this] { AuDessous_Click(); });
    QuandChoisi(AuDessus, this, [this] { AuDessus_Click(); });
    QuandChoisi(BufferTournant, this, [this] { BufferTournant_Click(); });
    QuandChoisi(BufferNonTournant, this, [this] { BufferNonTournant_Click(); });
    QuandChoisi(PasDeSeuil, this, [this] { PasDeSeuil_Click(); });
    QuandChoisi(UnSeuil, this, [this] { UnSeuil_Click(); });
    QuandChoisi(DeuxSeuils, this, [this] { DeuxSeuils_Click(); });
    connect(OneShot, &QCheckBox::toggled, this, [this] { OneShot_Click(); });
    connect(Check_advanced, &QCheckBox::toggled, this, [this] { Check_advanced_Click(); });
    connect(PeriodeTrigger, &QComboBox::currentIndexChanged, this, [this] { PeriodeTrigger_Click(); });
    connect(ListePeriodeEchantillonage, &QComboBox::currentIndexChanged, this,
            [this] { ListePeriodeEchantillonage_Click(); });
    connect(ListeEchelles, &QComboBox::currentIndexChanged, this, [this] { ListeEchelles_Click(); });
    connect(ListeUnites, &QComboBox::currentIndexChanged, this, [this] { ListeUnites_Click(); });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { CalculeDuree(); });
    connect(DTPicker2, &QTimeEdit::timeChanged, this, [this] { CalculeDuree(); });
    connect(DateDemarrage, &QPushButton::clicked, this, [this] { DateDemarrage_Click(); });
    connect(DureeSaisie, &QLineEdit::textChanged, this, [this] { DureeSaisie_Change(); });
    connect(Seuil1, &QLineEdit::textChanged, this, [this] { Seuil1_Change(); });
    connect(Seuil2, &QLineEdit::textChanged, this, [this] { Seuil2_Change(); });
    connect(NbMesures, &QLineEdit::textChanged, this, [this] { NbMesures_Change(); });
    // One filter serves both threshold boxes; the window owns it as its parent.
    auto* selection = new SelectionAuFocus(this);
    Seuil1->installEventFilter(selection);
    Seuil2->installEventFilter(selection);
}

void MainScreen::CalculeDuree()
{
    // Nothing is selected while the list is empty or being reset, and there is then no period to
    // compute with.
    const int k = ListePeriodeEchantillonage->currentIndex();
    if (k < 0)
        return;
    // Entry 0 is the custom period, typed in DureeSaisie, and the box shows for that entry alone.
    // Its visibility matters beyond display: DureeSaisie_Change takes another path when the box is
    // hidden.
    const bool personnalisee = k == 0;
    DureeSaisie->setVisible(personnalisee);
    const std::optional<int32_t> depart =
        Gestion_Date::DateEnSecondes(QDateTime(DTPicker1->date(), QTime(0, 0)), DTPicker2->time());
    if (!depart)
        return;
    // The end of memory depends on the start, the seconds per measurement kept as data of the
    // selected entry, and the memory size. Entry 0's data must therefore be up to date before this
    // method is called.
    const enregistrement::FinMemoire fin = enregistrement::CalculeDuree(
        *depart,
        enregistrement::SecondesParMesure(ListePeriodeEchantillonage->itemData(k).toDouble(), personnalisee),
        Etat.CapaciteMemoire);
    DerniereMesure->setText(Gestion_Date::SecondesEnDate(fin.fin));
    DureeEnregistrement->setText(Gestion_Date::FormateDuree(fin.duree, T(QStringLiteral("Jour(s)"))));
}

void MainScreen::DateDemarrage_Click()
{
    // The clock is read once for both controls, so the date and the time cannot fall on either
    // side of midnight.
    const QDateTime maintenant = ui::Ui().Maintenant();
    DTPicker1->setDate(maintenant.date());
    DTPicker2->setTime(maintenant.time());
    // The setters above run this calculation only if they change a value; the direct call covers
    // the case where neither does.
    CalculeDuree();
}

void MainScreen::DureeSaisie_Change()
{
    // Hidden, the box only gives entry 0 the period it shows.
    if (DureeSaisie->isHidden()) {
        // No summary, no duration and no write to config.xml on this path. Note that isHidden()
        // looks at the box's own state: it stays false when only a parent is hidden.
        AccordePeriodeSaisie();
        return;
    }
    // The result holds either a replacement text, handled first, or a number of seconds, which the
    // lines after that branch rely on.
    const enregistrement::CorrectionDuree c = enregistrement::CorrigeDureeSaisie(DureeSaisie->text());
    if (c.texte) {
        // The new text runs this handler again, which takes it.
        DureeSaisie->setText(*c.texte);
        FocusEtSelection(*DureeSaisie);
        return;
    }
    // Stored before CalculeDuree, which reads the period back from this entry. The entry keeps the
    // value as typed; only the file gets a rounded one.
    ListePeriodeEchantillonage->setItemData(0, *c.secondes);
    CalculeDuree();
    // config.xml keeps the custom period in whole seconds.
    XML::EcritPeriode(0, rounding::toWhole<int32_t>(*c.secondes).value_or(1));
    Donne_Resume();
}

void MainScreen::AccordePeriodeSaisie()
{
    const enregistrement::CorrectionDuree c = enregistrement::CorrigeDureeSaisie(DureeSaisie->text());
    if (c.texte)
        DureeSaisie->setText(*c.texte);
    // When the text gives no number of seconds, entry 0 gets the minimum, so it is never left
    // without a period.
    ListePeriodeEchantillonage->setItemData(0, c.secondes.value_or(enregistrement::kDureeSaisieMini));
}

void MainScreen::ListePeriodeEchantillonage_Click()
{
    CalculeDuree();
    // The trigger list depends on the sampling period and is rebuilt before its last entry is
    // chosen. With sampling entry 3 it holds entries 1 to 3, so the last one is the sampling
    // period itself. Choisit then runs the trigger handler.
    RemplitPeriodeTrigger();
    Choisit(*PeriodeTrigger, PeriodeTrigger->count() - 1);
    Donne_Resume();
}

void MainScreen::RemplitPeriodeTrigger()
{
    const int k = ListePeriodeEchantillonage->currentIndex();
    // Held to the end of the method: clearing and refilling would otherwise run
    // PeriodeTrigger_Click on a half-built list.
    const QSignalBlocker bloque(PeriodeTrigger);
    PeriodeTrigger->clear();
    // The trigger period is one of the list's periods up to the sampling period; with
    // a custom sampling period, entry 1.
    for (int i = 1; i <= std::max(k, 1) && i < ListePeriodeEchantillonage->count(); ++i)
        PeriodeTrigger->addItem(ListePeriodeEchantillonage->itemText(i),
                                ListePeriodeEchantillonage->itemData(i));
    // Qt selects the first item added to an empty list. Going back to -1 leaves the choice to the
    // caller.
    PeriodeTrigger->setCurrentIndex(-1);
}

void MainScreen::ListeEchelles_Click()
{
    PressionAbsolue->setChecked(false);
    Seuil1->setText(QStringLiteral("0"));
    Seuil2->setText(QStringLiteral("0"));
    // The thresholds' own handlers above still saw the previous limits.
    ChargeLimitesEchelle();
}

void MainScreen::ChargeLimitesEchelle()
{
    if (const auto limites =
            XML::LitLimitesEchelle(Selections.Langue, static_cast<int16_t>(ListeEchelles->currentIndex()))) {
        // Limits that cannot be read leave the previous pair in place. EchelleMaxi then bounds
        // what SeuilChange accepts.
        Selections.EchelleMini = limites->bas;
        Selections.EchelleMaxi = limites->haut;
    }
}

void MainScreen::ListeUnites_Click()
{
    // Back to zero, so that a number typed in the previous unit does not stay under a caption
    // naming the new one.
    Seuil1->setText(QStringLiteral("0"));
    Seuil2->setText(QStringLiteral("0"));
    LegendesSeuils();
    Donne_Resume();
}

void MainScreen::AuDessous_Click()
{
    Donne_Resume();
}

void MainScreen::AuDessus_Click()
{
    Donne_Resume();
}

void MainScreen::OneShot_Click()
{
    Donne_Resume();
}

void MainScreen::PeriodeTrigger_Click()
{
    Donne_Resume();
}

void MainScreen::BufferTournant_Click()
{
    Donne_Resume();
    // The end-of-memory date and its label show only when the buffer is not circular. The test
    // reads BufferTournant and not the option that fired, which is why BufferNonTournant_Click can
    // share this method.
    Label5->setVisible(!BufferTournant->isChecked());
    DerniereMesure->setVisible(!BufferTournant->isChecked());
}

void MainScreen::BufferNonTournant_Click()
{
    BufferTournant_Click();
}

void MainScreen::PasDeSeuil_Click()
{
    // Only the frame is hidden: the boxes keep their texts, which are back when a threshold mode
    // is chosen again.
    Frame1->hide();
    Donne_Resume();
}

void MainScreen::UnSeuil_Click()
{
    Frame1->show();
    LabelSeuil2->hide();
    Seuil2->hide();
    // Kept in a field because LegendesSeuils reuses it when the unit changes.
    TexteValeurSeuil = T(QStringLiteral("Valeur du seuil"));
    LabelSeuil1->setText(TexteValeurSeuil + QStringLiteral(" (") + ListeUnites->currentText() +
                         QStringLiteral(")"));
    // DeuxSeuils_Click gives these two options other captions, so the single-threshold ones are
    // put back here.
    AuDessous->setText(TexteAuDessous);
    AuDessus->setText(TexteAuDessus);
    Donne_Resume();
    // Comes after Frame1 is shown, since FocusEtSelection gives the focus only to a visible box.
    FocusEtSelection(*Seuil1);
}

void MainScreen::DeuxSeuils_Click()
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
    Donne_Resume();
    FocusEtSelection(*Seuil2);
}

void MainScreen::SeuilChange(QLineEdit& boite, QLineEdit& autre, bool bas)
{
    // The highest value accepted depends on the unit factor and on the upper limit of the scale,
    // both held in Selections.
    const enregistrement::CorrectionSeuil c = enregistrement::CorrigeSeuil(
        boite.text(), enregistrement::SeuilMaximum(Selections.FacteurUnite, Selections.EchelleMaxi));
    if (c.texte) {
        // This runs the handler again, nested, on the corrected text. Once back here, the values
        // compared below are read from the box and not from c, so they are the corrected ones.
        boite.setText(*c.texte);
        FocusEtSelection(boite);
    }
    // An entry that is not classed as a number moves no other box and leaves the summary alone.
    if (c.genre != enregistrement::CorrectionSeuil::Genre::Nombre)
        return;
    // A band's low limit never lies above its high limit: the other box follows.
    const double v = enregistrement::ValeurEntiere(boite.text());
    const double w = enregistrement::ValeurEntiere(autre.text());
    // With a high limit of 30, typing 50 as the low one gives 50 > 30, and the high box becomes
    // 50. Its own handler then compares 50 < 50, finds nothing to move, and the exchange stops.
    // With a single threshold the hidden second box is left alone.
    if (DeuxSeuils->isChecked() && (bas ? v > w : v < w)) {
        autre.setText(boite.text());
        FocusEtSelection(boite);
    }
    Donne_Resume();
}

void MainScreen::Seuil1_Change()
{
    SeuilChange(*Seuil1, *Seuil2, true);
}

void MainScreen::Seuil2_Change()
{
    SeuilChange(*Seuil2, *Seuil1, false);
}

void MainScreen::Check_advanced_Click()
{
    const bool a = Check_advanced->isChecked();
    // Frame1 needs both conditions: ticking the advanced box must not bring back the thresholds
    // when the mode without threshold is selected.
    Frame1->setVisible(a && !PasDeSeuil->isChecked());
    for (QWidget* w : {Frame2, Frame3, Frame4, Frame5})
        w->setVisible(a);
    // This frame also depends on the type of logger, so it stays hidden for one without an SD card
    // even in advanced mode.
    FrameFlowParameter->setVisible(a && General::AvecCarteSD(Etat.TypeTavro));
}

void MainScreen::NbMesures_Change()
{
    // The count goes nowhere: no command carries it.
    const std::optional<double> v = usernumber::parse(NbMesures->text());
    // Each correction runs the handler once more and then settles: 300 becomes 255, which passes
    // the test, and an emptied box that is emptied again sends no signal.
    if (!v)
        NbMesures->setText(QString());
    else if (*v >= 256)
        NbMesures->setText(QStringLiteral("255"));
}

// The captions of the threshold boxes for the threshold mode, in the selected unit.
void MainScreen::LegendesSeuils()
{
    // The unit is read from the list at each call, so the list must already hold the new choice.
    // With no threshold selected, neither caption changes; UnSeuil_Click or DeuxSeuils_Click
    // writes it later.
    const QString unite = QStringLiteral(" (") + ListeUnites->currentText() + QStringLiteral(")");
    if (UnSeuil->isChecked())
        LabelSeuil1->setText(TexteValeurSeuil + unite);
    if (DeuxSeuils->isChecked()) {
        TexteLimiteBasse = T(QStringLiteral("Limite basse"));
        TexteLimiteHaute = T(QStringLiteral("Limite Haute"));
        LabelSeuil1->setText(TexteLimiteBasse + unite);
        LabelSeuil2->setText(TexteLimiteHaute + unite);
    }
}

} // namespace mainwindow
