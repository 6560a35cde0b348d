// The chart window's analysis aids: statistics of the points in view, the cursor and its
// read-out, value marks, colours, the smoothing period and paging.
#include "chart/model/ColourChoice.h"
#include "chart/model/CursorReadout.h"
#include "chart/model/Pagination.h"
#include "chart/model/Statistics.h"
#include "chart/window/Trace.h"
#include "foundation/DecimalSeparator.h"
#include "foundation/Gestion_Date.h"
#include "foundation/UserNumber.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <qcustomplot.h>

namespace chart {

namespace {

// The statistics lines' positions in the tool list, counted from its end (the cursor
// is last).
struct ToolsFromTheEnd {
    size_t maximum, minimum, moyenne;
};

// Positions hold only for the tool list as it stands, so callers ask again after each change to
// it. With six tools the maximum is at 4, the minimum at 3 and the mean at 2. Below four tools n -
// 4 would wrap round to a huge size_t, hence no value.
std::optional<ToolsFromTheEnd> DepuisLaFin(const TracePlot& g)
{
    const size_t n = g.NombreOutils();
    if (n < 4)
        return std::nullopt;
    return ToolsFromTheEnd{n - 2, n - 3, n - 4};
}

} // namespace

void Trace::CouleurTexte(QLineEdit* zone, const QColor& couleur)
{
    QPalette p = zone->palette();
    p.setColor(QPalette::Text, couleur);
    zone->setPalette(p);
}

// graphe_ must exist before this runs, since its zoom callbacks are set here. The combo boxes use
// activated, which code setting an index does not emit. The check boxes use toggled, which
// setChecked does emit whenever the state changes, so handlers that clear Marques also run
// Marques_Click.
void Trace::ConnecteOutils()
{
    connect(Couleurs, &QComboBox::activated, this, [this] { Couleurs_Click(); });
    connect(Curseur, &QComboBox::activated, this, [this] { Curseur_Click(); });
    connect(Lissage, &QScrollBar::valueChanged, this, [this] { Lissage_Change(); });
    connect(Marques, &QCheckBox::toggled, this, [this] { Marques_Click(); });
    connect(MinMaxMoy, &QCheckBox::toggled, this, [this] { MinMaxMoy_Click(); });
    connect(Pages, &QCheckBox::toggled, this, [this] { Pages_Click(); });
    // The cursor follows the mouse without a button held.
    TChart1->setMouseTracking(true);
    connect(TChart1, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        if (ChargementEnCours)
            return;
        // The order matters: the move updates the cursor and the current points, the read-out then
        // reads them, and only the tools are redrawn, which spares the curves at every mouse move.
        graphe_->DeplaceSouris(e->position().x());
        AfficheValeursCurseur(e->modifiers(), e->position().x(), e->position().y());
        graphe_->RedessineOutils();
    });
    // Zooming, scrolling and paging all change this range, so the statistics follow each of them.
    // qOverload picks the signal with the new range alone, as the axis also has one that gives the
    // old range too.
    connect(TChart1->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange& r) { ActualiseMinMaxMoy(r); });
    graphe_->surZoom = [this] { SuspendPagination(); };
    graphe_->surAnnuleZoom = [this] { RetablitPagination(); };
    connect(TChart1, &QCustomPlot::afterReplot, this, [this] { EvenementGrapheVide(); });
    ChartPageNavigator->surPage = [this](int page) { AllerPage(page); };
}

// The range comes from the axis as it is now, so the result is good only until the next zoom,
// scroll or page. An unknown series gives a default range.
VisibleRange Trace::PlageVue(size_t serie) const
{
    if (serie >= modele_.Nombre())
        return {};
    const QCPRange r = TChart1->xAxis->range();
    return PlageEnVue(modele_.Series()[serie], r.lower, r.upper);
}

// Runs on each change of the time range as well as on a click, so it reads all its inputs afresh:
// the check box, the axis range and the entry in Curseur. With too few tools it leaves the boxes
// and lines as they are.
void Trace::CalculeMinMaxMoy()
{
    const std::optional<ToolsFromTheEnd> o = DepuisLaFin(*graphe_);
    if (!o)
        return;
    auto montreLignes = [&](bool visibles) {
        for (size_t l : {o->maximum, o->minimum, o->moyenne})
            graphe_->MontreOutil(l, visibles);
    };
    if (!MinMaxMoy->isChecked()) {
        montreLignes(false);
        TChart1->replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    // Clearing a checked box emits toggled, and Marques_Click then hides the marks of the chosen
    // series. This also happens when a scroll or zoom brings the calculation here.
    Marques->setChecked(false);
    if (Curseur->currentIndex() != 0)
        Marques->setEnabled(true);

    // One range per series at the same index, because CalculeStatistiques receives both lists side
    // by side.
    std::vector<VisibleRange> plages(modele_.Nombre());
    for (size_t i = 0; i < plages.size(); ++i)
        plages[i] = PlageVue(i);
    const Statistics s = CalculeStatistiques(modele_.Series(), plages, Curseur->currentIndex());
    // With no point in view there is nothing to show: empty boxes, no lines.
    montreLignes(s.valeurs.has_value());
    if (s.valeurs) {
        graphe_->PlaceLigne(o->maximum, s.axeLignes, s.valeurs->maximum);
        graphe_->PlaceLigne(o->minimum, s.axeLignes, s.valeurs->minimum);
        graphe_->PlaceLigne(o->moyenne, s.axeLignes, s.valeurs->moyenne);
        Min->setText(usernumber::fixed(s.valeurs->minimum, 2));
        Max->setText(usernumber::fixed(s.valeurs->maximum, 2));
        Moy->setText(usernumber::fixed(s.valeurs->moyenne, 2));
    } else {
        Min->clear();
        Max->clear();
        Moy->clear();
    }
    // The boxes take the lines' colours anew at each calculation, which is how a colour picked in
    // Couleurs_Click reaches them.
    CouleurTexte(Min, VersQt(graphe_->CouleurOutil(o->minimum)));
    CouleurTexte(Max, VersQt(graphe_->CouleurOutil(o->maximum)));
    CouleurTexte(Moy, VersQt(graphe_->CouleurOutil(o->moyenne)));
    // Queued, so several requests in the same turn of the event loop end in one redraw.
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

// An index outside the model gives 0, which a caller cannot tell from a true mean of 0.
double Trace::MoyenneSerie(int16_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= modele_.Nombre())
        return 0;
    return MoyennePlage(modele_.Series()[static_cast<size_t>(index)], PlageVue(static_cast<size_t>(index)));
}

// The widening adds up: a chart 800 pixels wide is 805 after one call and 810 after two.
void Trace::ElargitGraphe()
{
    TChart1->resize(TChart1->width() + 5, TChart1->height());
    TChart1->replot();
}

void Trace::Couleurs_Click()
{
    if (ChargementEnCours)
        return;
    const std::optional<ColourTarget> cible = CibleDeCouleurs(Couleurs->currentIndex());
    if (!cible)
        return;
    // The target's index has two meanings: a position in the tool list for a line, a series number
    // otherwise. Each is checked against its own list before use.
    const bool ligne = cible->genre == ColourTarget::Kind::Ligne;
    if (ligne ? !graphe_->Ligne(cible->index) : cible->index >= modele_.Nombre())
        return;
    const Colour actuelle = ligne ? graphe_->CouleurOutil(cible->index) : graphe_->CouleurSerie(cible->index);
    const std::optional<QColor> choisie = ui::Ui().Colour(VersQt(actuelle));
    if (!choisie)
        return;
    if (ligne) {
        graphe_->ChangeCouleurOutil(cible->index, DeQt(*choisie));
    } else {
        // A series' colour lives in the model and its graph is refreshed from there, whereas a
        // line's colour is kept by the plot alone.
        modele_.Series()[cible->index].couleur = DeQt(*choisie);
        graphe_->ActualiseCouleur(cible->index);
    }
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

// Entry 0 stands for no series and entry k for series k - 1, so entry 3 puts the cursor on series
// 2. An index of -1, from an empty box, takes neither branch.
void Trace::Curseur_Click()
{
    // Every series is cleared here because Curseur already holds the new entry: the Marques_Click
    // set off by the next statement would reach the new series only and leave the former one's
    // marks on screen.
    for (size_t i = 0; i < modele_.Nombre(); ++i)
        graphe_->ChangeMarques(i, false);
    Marques->setChecked(false);
    const int entree = Curseur->currentIndex();
    if (entree >= 1) {
        Marques->setEnabled(true);
        // One cursor, always last: a new choice replaces the one before.
        while (graphe_->NombreOutils() > 0 &&
               graphe_->GenreOutil(graphe_->NombreOutils() - 1) == ToolKind::Curseur)
            graphe_->SupprimeOutil(graphe_->NombreOutils() - 1);
        graphe_->AjouteCurseur();
        const size_t dernier = graphe_->NombreOutils() - 1;
        QCPItemTracer* c = graphe_->Curseur(dernier);
        // GrapheRempli copies the points out of the model, so the series is completed before the
        // copy is taken.
        modele_.Complete(static_cast<size_t>(entree) - 1);
        c->setGraph(graphe_->GrapheRempli(static_cast<size_t>(entree) - 1));
        c->setPen(QPen(QColor(255, 255, 255), 0, Qt::SolidLine));
        c->setInterpolating(false); // snaps to the series' points
        c->setVisible(true);
        graphe_->ChangeSuiviSouris(dernier, true);
    } else if (entree == 0) {
        Marques->setEnabled(false);
        // The last tool is blackened, not removed, so the positions that DepuisLaFin counts from
        // the end stay right.
        if (graphe_->NombreOutils() > 0)
            graphe_->ChangeCouleurOutil(graphe_->NombreOutils() - 1, Colour{0, 0, 0});
    }
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

void Trace::Lissage_Change()
{
    const int periode = Lissage->value();
    auto change = [&](size_t i) {
        const std::vector<ChartSeries>& s = modele_.Series();
        // The tests run from left to right, so ChangePeriode is not called for a missing or hidden
        // series or for an unchanged period. A hidden series thus keeps its former period. Points
        // are refreshed only when the model reports a change.
        if (i < s.size() && s[i].visible && s[i].periode != periode && modele_.ChangePeriode(i, periode))
            graphe_->ActualisePoints(i);
    };
    change(2);
    change(3);
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

void Trace::Marques_Click()
{
    const int entree = Curseur->currentIndex();
    if (entree < 1)
        return;
    graphe_->ChangeMarques(static_cast<size_t>(entree) - 1, Marques->isChecked());
    TChart1->replot(QCustomPlot::rpQueuedReplot);
}

void Trace::MinMaxMoy_Click()
{
    const bool visibles = MinMaxMoy->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Min, Max, Moy, LabelMin, LabelMax, LabelMoyenne})
        w->setVisible(visibles);
    // Called in both states, since it is also what hides the lines when the box is cleared.
    CalculeMinMaxMoy();
}

void Trace::Pages_Click()
{
    const bool pages = Pages->isChecked();
    ChartPageNavigator->setVisible(pages);
    graphe_->ChangePointsParPage(pages ? kPointsParPage : 0);
    // Comes after the paging change, because the navigator shows the page and page count that the
    // plot has just worked out.
    ActualiseNavigateur();
    TChart1->replot();
}

void Trace::AllerPage(int page)
{
    graphe_->AllerPage(page);
    // The navigator is given the plot's page, not the one asked for, as the plot keeps it in
    // bounds: asking for page 9 of 5 shows 5.
    ActualiseNavigateur();
    TChart1->replot();
}

void Trace::ActualiseNavigateur()
{
    ChartPageNavigator->Actualise(graphe_->Page(), graphe_->NombrePages());
}

void Trace::AfficheValeursCurseur(Qt::KeyboardModifiers, double, double)
{
    const std::optional<ReadoutRule> regle = RegleLectureCurseur(Curseur->currentIndex());
    if (!regle)
        return;
    std::optional<std::pair<double, double>> xy;
    if (regle->depuisCurseur) {
        const size_t n = graphe_->NombreOutils();
        // A newly added cursor is bound to no graph and has no point to read until Curseur_Click
        // binds it.
        if (QCPItemTracer* c = n ? graphe_->Curseur(n - 1) : nullptr; c && c->graph())
            xy = std::pair{c->position->key(), c->position->value()};
    } else {
        xy = graphe_->PointCourant(0);
    }
    LabelPression->setText(regle->titre == PlotAxis::Droite ? TChart1->yAxis2->label()
                                                            : TChart1->yAxis->label());
    // Without a point both boxes keep their last text, while the axis label and the text colour
    // still follow the rule.
    if (xy) {
        const std::string separateur = DecimalSeparator::LitSeparateurDecimal().toStdString();
        pression->setText(QString::fromStdString(TexteValeur(xy->second, regle->decimales, separateur)));
        date->setText(Gestion_Date::SecondesEnDate(SecondesDuCurseur(xy->first)));
    }
    if (regle->serieCouleur < modele_.Nombre())
        CouleurTexte(pression, VersQt(graphe_->CouleurSerie(regle->serieCouleur)));
}

// The range passed in is not needed, as PlageVue reads the axis itself.
void Trace::ActualiseMinMaxMoy(const QCPRange&)
{
    CalculeMinMaxMoy();
}

void Trace::RetablitPagination()
{
    ChartPageNavigator->show();
    Pages->setEnabled(true);
}

// The box is disabled but keeps its check, so Pages_Click does not run and the plot's points per
// page survive the zoom.
void Trace::SuspendPagination()
{
    ChartPageNavigator->hide();
    Pages->setEnabled(false);
}

void Trace::EvenementGrapheVide() {}

} // namespace chart
