/*
 * Copies a template and a series model into the objects of a QCustomPlot. The constructor sets up
 * the ticker and the title row, then AppliqueTemplate gives the look and the tools, and
 * Reconstruit makes the graphs. Graphs hold copies of the points and pens, so a changed model or
 * palette reaches them only at the next Reconstruit, while tick labels and PlageAffichee read the
 * model directly. The plot and the model are held by reference and must outlive this object.
 */
#include "chart/TraceGraphe.h"

#include "foundation/Windows1252.h"

#include <qcustomplot.h>

#include <algorithm>

namespace chart {

namespace {

QColor VersQt(Couleur c)
{
    return QColor(c.r, c.g, c.b);
}

// Tick labels taken from the date text of the point nearest each tick, in the first
// series that has points.
class TickerEtiquettes : public QCPAxisTicker {
public:
    explicit TickerEtiquettes(const ModeleGraphe& modele) : modele_(modele) { setTickCount(5); }

protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override
    {
        // An empty or unordered series is passed over, as the binary search below needs at least
        // one point and ascending x.
        for (const Serie& s : modele_.Series()) {
            const std::vector<double>& x = s.points.x;
            if (x.empty() || !s.xCroissants)
                continue;
            // lower_bound gives the first point at or after the tick; the step back picks the one
            // before when it is strictly nearer, or when the tick lies past the last point. With x
            // = 10, 20, tick 14 takes 10 (4 < 6) and tick 15, a tie, takes 20.
            auto p = std::lower_bound(x.begin(), x.end(), tick);
            if (p == x.end() || (p != x.begin() && tick - *(p - 1) < *p - tick))
                --p;
            return ansi::decode(s.Etiquette(static_cast<size_t>(p - x.begin())));
        }
        return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
    }

private:
    // The axis keeps the ticker, so the model must live as long as the axis uses it, even after
    // the TraceGraphe is gone.
    const ModeleGraphe& modele_;
};

} // namespace

TraceGraphe::TraceGraphe(QCustomPlot& plot, const ModeleGraphe& modele) : plot_(plot), modele_(modele)
{
    plot_.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new TickerEtiquettes(modele_)));
    plot_.yAxis2->setVisible(true);
    // The new row moves the axis rect down and frees cell (0, 0), which must be empty to receive
    // the title.
    plot_.plotLayout()->insertRow(0);
    titre_ = new QCPTextElement(&plot_, QString());
    plot_.plotLayout()->addElement(0, 0, titre_);
    // Comes last because it dereferences titre_.
    AppliqueTemplate(template_);
}

void TraceGraphe::AppliqueTemplate(const ModeleTemplate& t)
{
    template_ = t;
    plot_.setBackground(VersQt(t.fond));
    plot_.axisRect()->setBackground(VersQt(t.fondTrace));
    const QFont police(QString::fromStdString(t.police), t.taillePolice);
    plot_.setFont(police);
    titre_->setFont(police);
    titre_->setTextColor(VersQt(t.texte));
    for (QCPAxis* axe : {plot_.xAxis, plot_.yAxis, plot_.yAxis2}) {
        const QPen stylo(VersQt(t.axes));
        axe->setBasePen(stylo);
        axe->setTickPen(stylo);
        axe->setSubTickPen(stylo);
        axe->setLabelColor(VersQt(t.texte));
        axe->setTickLabelColor(VersQt(t.texte));
        axe->setLabelFont(police);
        axe->setTickLabelFont(police);
        axe->grid()->setPen(QPen(VersQt(t.grille), 0, Qt::DotLine));
        // The right axis shows no grid of its own, which would cross the left one at other
        // heights.
        axe->grid()->setVisible(t.grilleVisible && axe != plot_.yAxis2);
    }
    plot_.legend->setVisible(t.legende);
    plot_.legend->setFont(police);
    plot_.legend->setBrush(QBrush(VersQt(t.fondTrace)));
    plot_.legend->setTextColor(VersQt(t.texte));
    plot_.legend->setBorderPen(QPen(VersQt(t.grille)));

    // The plot owns the items and removeItem deletes them, so pointers taken earlier from Outils()
    // are dead after this call.
    for (QCPAbstractItem* o : outils_) {
        if (o)
            plot_.removeItem(o);
    }
    outils_.clear();
    for (const OutilGraphe& o : t.outils) {
        QCPAbstractItem* item = nullptr;
        switch (o.genre) {
        case Outil::Aucun:
            break;
        case Outil::Annotation: {
            auto* texte = new QCPItemText(&plot_);
            texte->setColor(VersQt(o.couleur));
            texte->setFont(police);
            // Placed by fractions of the axis rect, centred and 5 % below its top, so the text
            // stays put when the ranges change.
            texte->position->setType(QCPItemPosition::ptAxisRectRatio);
            texte->position->setCoords(0.5, 0.05);
            item = texte;
            break;
        }
        case Outil::Ligne: {
            auto* ligne = new QCPItemStraightLine(&plot_);
            ligne->setPen(QPen(VersQt(o.couleur)));
            item = ligne;
            break;
        }
        case Outil::Curseur: {
            auto* curseur = new QCPItemTracer(&plot_);
            curseur->setPen(QPen(VersQt(o.couleur)));
            curseur->setStyle(QCPItemTracer::tsCrosshair);
            item = curseur;
            break;
        }
        }
        // Tools start hidden; applying a template therefore also hides one that was showing.
        if (item)
            item->setVisible(false);
        // Null is stored too, to keep positions equal to those in the template.
        outils_.push_back(item);
    }
}

// Series and graph share an index because Reconstruit adds them in model order; null before the
// first Reconstruit or past the last graph.
QCPGraph* TraceGraphe::Graphe(size_t serie) const
{
    return serie < static_cast<size_t>(plot_.graphCount()) ? plot_.graph(static_cast<int>(serie)) : nullptr;
}

Couleur TraceGraphe::CouleurSerie(size_t serie) const
{
    if (serie < modele_.Nombre() && modele_.Series()[serie].couleur)
        return *modele_.Series()[serie].couleur;
    return template_.CouleurPalette(serie);
}

void TraceGraphe::Reconstruit()
{
    // Deletes the graphs, so a pointer kept from Graphe() must be fetched again.
    plot_.clearGraphs();
    const std::vector<Serie>& series = modele_.Series();
    for (size_t i = 0; i < series.size(); ++i) {
        const Serie& s = series[i];
        QCPGraph* g = plot_.addGraph(plot_.xAxis, s.axe == Axe::Droite ? plot_.yAxis2 : plot_.yAxis);
        QVector<QCPGraphData> donnees(static_cast<qsizetype>(s.points.Nombre()));
        for (size_t k = 0; k < s.points.Nombre(); ++k)
            donnees[static_cast<qsizetype>(k)] = QCPGraphData(s.points.x[k], s.points.y[k]);
        // When x is not ascending the container sorts its copy, and positions in the graph may
        // then differ from the model's indexes.
        g->data()->set(donnees, s.xCroissants);
        g->setPen(QPen(VersQt(CouleurSerie(i))));
        g->setName(QString::fromStdString(s.titre));
        g->setVisible(s.visible);
        if (!s.visible)
            g->removeFromLegend();
    }
    // Fits the value axes to visible graphs only; the time axis keeps its range, which
    // ChangeAxeTemps sets.
    plot_.yAxis->rescale(true);
    plot_.yAxis2->rescale(true);
}

PlageVisible TraceGraphe::PlageAffichee(size_t serie) const
{
    if (serie >= modele_.Nombre())
        return {};
    const QCPRange r = plot_.xAxis->range();
    return modele_.Series()[serie].Plage(r.lower, r.upper);
}

void TraceGraphe::ChangeTitre(const QString& titre)
{
    titre_->setText(titre);
}

void TraceGraphe::ChangeAxeTemps(double mini, double maxi)
{
    plot_.xAxis->setRange(mini, maxi);
}

} // namespace chart
