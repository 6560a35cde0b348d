/*
 * Draws the model's series on a QCustomPlot and handles the mouse on it. The graphs hold
 * references into the model and read its points at each drawing, so Reconstruit must run when the
 * set of series changes, while new points in an existing series need only ActualisePoints and a
 * redraw. Graphs, mark flags and fill flags share the series' index; tools are addressed by their
 * place in a list that AppliqueTemplate rebuilds. The time range comes from the current page or
 * from the full range last given to ChangeAxeTemps. Most setters change state without redrawing,
 * so the caller replots once it has finished.
 */
#include "chart/window/TracePlot.h"

#include "chart/model/CursorReadout.h"
#include "chart/model/Pagination.h"
#include "chart/model/PixelColumns.h"
#include "chart/model/TimeTicks.h"
#include "foundation/DecimalSeparator.h"
#include "foundation/Gestion_Date.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace chart {

namespace {

// The tools' own layer, redrawn alone when the cursor moves; the marks lie between it
// and the curves.
const char kCoucheOutils[] = "outils";
const char kCoucheMarques[] = "marques";

// The date text of the time x in the recordings' format, to the millisecond when the
// labels are less than a second apart.
QString TexteGraduation(double x, double pasSecondes)
{
    // Rounding to whole milliseconds comes before the split into seconds, so that a carry reaches
    // the seconds: 12.9996 s becomes 13000 ms, shown as second 13 and ":000". Splitting first
    // would leave second 12 with 1000 ms.
    const double millisecondes = std::round(SecondesDuCurseur(x) * 1000);
    const double secondes = std::floor(millisecondes / 1000);
    QString texte = Gestion_Date::SecondesEnDate(secondes);
    // An empty date text stays empty instead of becoming a bare fraction. The fraction is padded
    // to three digits, so 7 ms reads ":007".
    if (pasSecondes < 1 && !texte.isEmpty())
        texte +=
            QStringLiteral(":%1").arg(static_cast<int>(millisecondes - secondes * 1000), 3, 10, QChar(u'0'));
    return texte;
}

// Each tick at a whole step of the clock, labelled with the date text of its own time,
// as many as fit side by side on the axis (up to 5), so that they never run into each
// other.
class LabelTicker : public QCPAxisTicker {
public:
    explicit LabelTicker(const QCPAxis& axe) : axe_(axe) {}

    // Works out pas_ before calling the base class, whose generate calls back getTickStep and
    // getTickLabel; both read pas_. One ticker object therefore serves one axis, with the step of
    // its latest range.
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override
    {
        // The labels to the second first; a step under a second shows the longer ones.
        pas_ = Pas(range, false);
        // Longer labels leave room for fewer ticks, so the step is worked out again with their
        // width. Should that step reach a second or more, getTickLabel goes back to the short
        // text, since it decides on the final step.
        if (pas_.pas < 1)
            pas_ = Pas(range, true);
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
        // When premiereSeule is set, the ticks after the first are cut. The labels, which the
        // caller may not have asked for, are cut to the same length to stay paired with their
        // ticks.
        if (pas_.premiereSeule && ticks.size() > 1) {
            ticks.resize(1);
            if (tickLabels)
                tickLabels->resize(1);
        }
    }

protected:
    // Steps are computed in seconds but the axis has its own unit; the factor is taken from the
    // upper end of the range, as in Pas, so both conversions agree.
    double getTickStep(const QCPRange& range) override { return pas_.pas * UnitesParSeconde(range.upper); }

    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        return TexteGraduation(tick, pas_.pas);
    }

private:
    static constexpr int kGraduationsMax = 5;

    // Gives PasGraduation the range in seconds, the time one label covers and the number of labels
    // that fit. With 600 pixels for 60 s and 120 pixels a label, a label covers 12 s and 5 fit;
    // with 100 pixels none would fit whole, and the clamp still allows 1.
    TickSteps Pas(const QCPRange& range, bool millisecondes) const
    {
        const double parSeconde = UnitesParSeconde(range.upper);
        const double debut = range.lower / parSeconde;
        const double fin = range.upper / parSeconde;
        // The axis rectangle takes the plot's whole width less its margins; the plot's
        // width is known before the rectangle is laid out again, the ticks are worked out
        // first.
        const QCPAxisRect* rect = axe_.axisRect();
        const int largeur =
            rect ? axe_.parentPlot()->viewport().width() - rect->margins().left() - rect->margins().right()
                 : 0;
        // Before the plot has a usable width there is nothing to measure against: labels count as
        // taking no room and the maximum number is allowed. This also keeps the division below
        // away from zero.
        if (largeur <= 0)
            return PasGraduation(debut, fin, 0, kGraduationsMax);
        // The second argument merely selects the format: 0 is under a second and adds the
        // milliseconds, 1 leaves them out.
        const QString exemple = TexteGraduation(range.lower, millisecondes ? 0 : 1);
        // The 12 pixels are the gap between neighbouring labels; they also keep the divisor above
        // zero when the sample text is empty.
        const double place = QFontMetrics(axe_.tickLabelFont()).horizontalAdvance(exemple) + 12;
        const int tiennent = std::clamp(static_cast<int>(largeur / place), 1, kGraduationsMax);
        return PasGraduation(debut, fin, place * (fin - debut) / largeur, tiennent);
    }

    const QCPAxis& axe_;
    TickSteps pas_;
};

// The value marks of the series whose flag is set: each point in view gets its value
// above it, in the series' colour. A label that would overlap the one before it is left
// out, so that a long range costs one label per label width, not one per point.
class MarksDrawing : public QCPLayerable {
public:
    // The base class looks the layer up by name, so that layer must exist already. Model and flags
    // are held by reference and must outlive this object.
    MarksDrawing(QCustomPlot& plot, const ChartModel& modele, const std::vector<bool>& marques)
        : QCPLayerable(&plot, kCoucheMarques), modele_(modele), marques_(marques)
    {
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        applyAntialiasingHint(painter, true, QCP::aeOther);
    }
    QRect clipRect() const override { return parentPlot()->axisRect()->rect(); }

    void draw(QCPPainter* painter) override
    {
        // Read at each drawing, so a changed decimal separator shows at the next redraw.
        const std::string separateur = DecimalSeparator::LitSeparateurDecimal().toStdString();
        painter->setFont(parentPlot()->font());
        const QFontMetricsF mesure(parentPlot()->font());
        const auto& series = modele_.Series();
        // Flags and graphs get their number in Reconstruit while the model can change before it;
        // stopping at the shortest of the three keeps a redraw in between from reading past an
        // end.
        for (size_t i = 0; i < series.size() && i < marques_.size(); ++i) {
            QCPGraph* g = i < static_cast<size_t>(parentPlot()->graphCount())
                              ? parentPlot()->graph(static_cast<int>(i))
                              : nullptr;
            if (!marques_[i] || !g || !g->visible())
                continue;
            const ChartSeries& s = series[i];
            const QCPRange r = g->keyAxis()->range();
            const VisibleRange p = s.Plage(r.lower, r.upper);
            if (p.Vide())
                continue;
            painter->setPen(g->pen().color());
            const std::vector<double>& x = s.points.x;
            const std::vector<double>& y = s.points.y;
            // Jumping ahead by bisection needs times that rise and pixels that rise with them.
            // With unsorted times or a reversed axis each point in view is tested in turn.
            const bool croissant = s.xCroissants && !g->keyAxis()->rangeReversed();
            // Minus infinity lets the first point in view have its label wherever it lies.
            double libreDe = -std::numeric_limits<double>::infinity();
            for (auto j = static_cast<size_t>(p.premier); j <= static_cast<size_t>(p.dernier);) {
                const double px = g->keyAxis()->coordToPixel(x[j]);
                if (px >= libreDe) {
                    const QString texte = QString::fromStdString(TexteValeur(y[j], 3, separateur, true));
                    const double largeur = mesure.horizontalAdvance(texte);
                    const double py = g->valueAxis()->coordToPixel(y[j]);
                    painter->drawText(QPointF(px - largeur / 2, py - mesure.descent() - 3), texte);
                    // Labels are centred on their point, so a full width plus 4 separates the
                    // centres. A 30 pixel label at 100 covers 85 to 115; the next point taken lies
                    // at 134 or beyond, and a label of equal width there starts at 119.
                    libreDe = px + largeur + 4;
                }
                if (croissant) {
                    const double prochain = g->keyAxis()->pixelToCoord(libreDe);
                    // The search starts at j + 1, so the loop moves on even if converting pixels
                    // back to time rounds to the current point. When no later point is far enough,
                    // the result is the end of x, which is past p.dernier and ends the loop.
                    const auto suite =
                        std::lower_bound(x.begin() + static_cast<std::ptrdiff_t>(j) + 1, x.end(), prochain);
                    j = static_cast<size_t>(suite - x.begin());
                } else {
                    ++j;
                }
            }
        }
    }

private:
    const ChartModel& modele_;
    const std::vector<bool>& marques_;
};

// A graph drawn straight from its series in the model, so that the plot keeps no copy
// of the points: each drawing takes the points in view, one beyond each side, and of
// those what each pixel column needs (PointsADessiner). Its own data holds the points
// only once a cursor follows it (TracePlot::GrapheRempli), for the cursor reads them
// there. Drawn as a plain solid line on a linear time axis.
class SeriesGraph : public QCPGraph {
public:
    // The QCPGraph constructor registers the new graph with the axes' plot, which then owns it.
    // The series is kept as an index, not a pointer, so the model may move its series in memory
    // between drawings.
    SeriesGraph(QCPAxis* temps, QCPAxis* valeurs, const ChartModel& modele, size_t serie)
        : QCPGraph(temps, valeurs), modele_(modele), serie_(serie)
    {
    }

    // The base class would count its own data, which is empty until a cursor needs it; the count
    // therefore comes from the model.
    int dataCount() const override { return static_cast<int>(SeriesPoints().Nombre()); }

    // Rescaling an axis asks the graphs for their extent. Like getValueRange below, this answers
    // from the model, since the graph's own data may be empty.
    QCPRange getKeyRange(bool& trouve, QCP::SignDomain domaine) const override
    {
        return Etendue(SeriesPoints().x, nullptr, QCPRange(), domaine, trouve);
    }

    QCPRange getValueRange(bool& trouve, QCP::SignDomain domaine, const QCPRange& dansCles) const override
    {
        return Etendue(SeriesPoints().y, &SeriesPoints().x, dansCles, domaine, trouve);
    }

protected:
    // Picks the points in view, thins them to what the pixel columns need, then draws in one of
    // three ways: a sparse line point to point, a dense one as filled strokes, or a dense one as a
    // plain polyline where strokes cannot be used.
    void draw(QCPPainter* painter) override
    {
        const QCPAxis* temps = keyAxis();
        if (!temps || !valueAxis() || temps->range().size() <= 0 || serie_ >= modele_.Nombre())
            return;
        const ChartSeries& s = modele_.Series()[serie_];
        const std::vector<double>& x = s.points.x;
        if (x.empty())
            return;
        const QCPRange plage = temps->range();
        size_t premier = 0;
        size_t dernier = x.size() - 1;
        // The neighbour on each side lets the line run on to the edges of the plot. For times 0 to
        // 9 and a range of 2.5 to 5.5, the points 2 to 6 are kept. At either end of the data there
        // is no neighbour and the end point is used; unsorted times keep the whole series, since
        // bisection would be wrong.
        if (s.xCroissants) {
            const auto debut = std::lower_bound(x.begin(), x.end(), plage.lower);
            const auto fin = std::upper_bound(debut, x.end(), plage.upper);
            premier = debut == x.begin() ? 0 : static_cast<size_t>(debut - x.begin()) - 1;
            dernier = fin == x.end() ? dernier : static_cast<size_t>(fin - x.begin());
        }
        const double pixelBas = temps->coordToPixel(plage.lower);
        // Pixels per time unit, negative on a reversed axis. An axis without width gives 0 and is
        // dropped below, because the next step divides by it.
        const double parUnite = (temps->coordToPixel(plage.upper) - pixelBas) / plage.size();
        if (parUnite == 0 || !std::isfinite(parUnite))
            return;
        // The sixth of these arguments' group, plage.lower - pixelBas / parUnite, is the time at
        // pixel 0: with time 100 at pixel 50 and 2 pixels a unit it is 75, and (100 - 75) * 2
        // gives 50 again.
        const std::vector<size_t> choisis = PointsADessiner(
            x, s.points.y, premier, dernier, plage.lower - pixelBas / parUnite, parUnite, s.xCroissants);
        painter->setPen(pen());
        painter->setBrush(Qt::NoBrush);
        // Dense means at least one step between points per pixel, counted on the points in view
        // before thinning: 800 steps across 800 pixels are dense, 799 are not. The absolute value
        // covers a reversed axis.
        const bool dense = static_cast<double>(dernier - premier) >= std::abs(parUnite * plage.size());
        if (dense && TraitsPossibles(*painter)) {
            DessineTraits(painter, s, choisis);
            return;
        }
        QVector<QPointF> lignes;
        lignes.reserve(static_cast<qsizetype>(choisis.size()));
        for (const size_t i : choisis)
            lignes.push_back(coordsToPixels(x[i], s.points.y[i]));
        if (!dense) {
            drawLinePlot(painter, lignes);
            return;
        }
        // More points than pixel columns: the line is a row of upright strokes, which
        // antialiasing only blurs, at twice the cost.
        painter->setAntialiasing(false);
        drawPolyline(painter, lignes);
    }

private:
    // A line one pixel wide, solid, along a horizontal time axis, onto a device of
    // pixels: its upright strokes are the pixels it covers.
    bool TraitsPossibles(const QCPPainter& painter) const
    {
        // Strokes are whole device pixels, so they stand in for the line only when it is thin and
        // solid and the painter does no more than shift. Printing from the window scales the
        // painter and sets the vectorized mode, so it takes the polyline instead.
        const QPen& stylo = pen();
        return stylo.style() == Qt::SolidLine && stylo.widthF() <= 1 &&
               stylo.brush().style() == Qt::SolidPattern && keyAxis()->orientation() == Qt::Horizontal &&
               painter.transform().type() <= QTransform::TxTranslate &&
               !painter.modes().testFlag(QCPPainter::pmVectorized);
    }

    // The dense line as one upright stroke a pixel column (TraitsDeLigne), without
    // antialiasing.
    void DessineTraits(QCPPainter* painter, const ChartSeries& s, const std::vector<size_t>& choisis) const
    {
        // Kept in the order of choisis, because the segments returned by TraitsDeLigne are pairs
        // of indices into this list.
        std::vector<LinePixel> pixels;
        pixels.reserve(choisis.size());
        for (const size_t i : choisis) {
            const QPointF p = coordsToPixels(s.points.x[i], s.points.y[i]);
            pixels.push_back({p.x(), p.y()});
        }
        const LineStrokes t = TraitsDeLigne(pixels);
        painter->setAntialiasing(false);
        QVector<QRect> rectangles;
        rectangles.reserve(static_cast<qsizetype>(t.traits.size()));
        for (const ColumnStroke& trait : t.traits) {
            // First and last row both belong to the stroke, hence the + 1: rows 10 to 14 make a
            // height of 5.
            rectangles.push_back(QRect(static_cast<int>(trait.colonne), static_cast<int>(trait.premiere), 1,
                                       static_cast<int>(trait.derniere - trait.premiere + 1)));
        }
        // Filled without an outline: each rectangle is its pixels.
        painter->setPen(Qt::NoPen);
        // The colour comes from the graph's pen, as the painter's own has just been switched off.
        // Brush and pen are put back before the segments, which are drawn as lines and would
        // otherwise be invisible.
        painter->setBrush(pen().color());
        painter->drawRects(rectangles);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(pen());
        for (const auto& [a, b] : t.segments)
            painter->drawLine(QPointF(pixels[a].x, pixels[a].y), QPointF(pixels[b].x, pixels[b].y));
    }

    // Returns a reference, so the fallback for an index beyond the model is a static empty series
    // that outlives the call. The type needs its namespace here because the method's name hides it
    // inside the class.
    const chart::SeriesPoints& SeriesPoints() const
    {
        static const chart::SeriesPoints aucun;
        return serie_ < modele_.Nombre() ? modele_.Series()[serie_].points : aucun;
    }

    // The range of the values v within the sign domain, of the points whose key lies in
    // dansCles when it is given.
    static QCPRange Etendue(const std::vector<double>& v, const std::vector<double>* cles,
                            const QCPRange& dansCles, QCP::SignDomain domaine, bool& trouve)
    {
        // An empty QCPRange, 0 to 0, is QCustomPlot's way of saying that the keys are not
        // restricted.
        const bool toutes = !cles || dansCles == QCPRange();
        double bas = std::numeric_limits<double>::infinity();
        double haut = -bas;
        for (size_t i = 0; i < v.size(); ++i) {
            const double a = v[i];
            if ((domaine == QCP::sdNegative && a >= 0) || (domaine == QCP::sdPositive && a <= 0) ||
                (!toutes && !dansCles.contains((*cles)[i])))
                continue;
            // The order of the arguments matters: a NaN compares false, so std::min and std::max
            // then return their first argument and the bounds stay as they were.
            bas = std::min(bas, a);
            haut = std::max(haut, a);
        }
        // The bounds start crossed, at plus and minus infinity, and stay so if no value is taken.
        // For 3, -1 and 4 the range is -1 to 4, or 3 to 4 in the positive domain.
        trouve = bas <= haut;
        return trouve ? QCPRange(bas, haut) : QCPRange();
    }

    const ChartModel& modele_;
    size_t serie_;
};

} // namespace

// The order counts: the marks layer must exist before the tools layer is placed above it and
// before MarksDrawing asks for it, and the tools layer before AppliqueTemplate puts the tools on
// it.
TracePlot::TracePlot(QCustomPlot& plot, const ChartModel& modele) : plot_(plot), modele_(modele)
{
    plot_.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new LabelTicker(*plot_.xAxis)));
    plot_.yAxis2->setVisible(true);
    // The new row pushes the axis rectangle down and leaves cell 0, 0 free for the title; an
    // occupied cell would refuse it.
    plot_.plotLayout()->insertRow(0);
    titre_ = new QCPTextElement(&plot_, QString());
    plot_.plotLayout()->addElement(0, 0, titre_);
    plot_.addLayer(kCoucheMarques, plot_.layer("main"), QCustomPlot::limAbove);
    plot_.addLayer(kCoucheOutils, plot_.layer(kCoucheMarques), QCustomPlot::limAbove);
    // A buffered layer has its own paint buffer, which is what lets RedessineOutils repaint it
    // without drawing the curves again.
    plot_.layer(kCoucheOutils)->setMode(QCPLayer::lmBuffered);
    dessinMarques_ = new MarksDrawing(plot_, modele_, marques_);
    AppliqueTemplate(template_);
    ConnecteSouris();
}

TracePlot::~TracePlot()
{
    // The drawing refers to this object's flags; the plot may outlive it.
    delete dessinMarques_;
}

// Restyles the plot and makes the tools anew. They come back hidden, with no line placed, no graph
// under a cursor and no mouse following, so the caller sets these again. Existing graphs keep
// their pens; series that use the palette need ActualiseCouleur or Reconstruit to take the new
// colours.
void TracePlot::AppliqueTemplate(const ChartTemplate& t)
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
        // The right axis gets no grid, so that two value scales do not lay two sets of lines over
        // each other.
        axe->grid()->setVisible(t.grilleVisible && axe != plot_.yAxis2);
    }
    plot_.legend->setVisible(t.legende);
    plot_.legend->setFont(police);
    plot_.legend->setBrush(QBrush(VersQt(t.fondTrace)));
    plot_.legend->setTextColor(VersQt(t.texte));
    plot_.legend->setBorderPen(QPen(VersQt(t.grille)));

    // removeItem deletes the item, so the list is emptied before anything can use its pointers.
    for (const PlotTool& o : outils_) {
        if (o.item)
            plot_.removeItem(o.item);
    }
    outils_.clear();
    // An entry is added even for a kind without an item, which keeps a tool's index equal to its
    // place in the template.
    for (const ChartTool& o : t.outils) {
        QCPAbstractItem* item = nullptr;
        switch (o.genre) {
        case ToolKind::Aucun:
            break;
        case ToolKind::Annotation: {
            auto* texte = new QCPItemText(&plot_);
            texte->setColor(VersQt(o.couleur));
            texte->setFont(police);
            texte->position->setType(QCPItemPosition::ptAxisRectRatio);
            // Ratios of the axis rectangle: centred, a twentieth of the height from the top, so at
            // 300, 20 in a 600 by 400 rectangle whatever the zoom.
            texte->position->setCoords(0.5, 0.05);
            item = texte;
            break;
        }
        case ToolKind::Ligne: {
            auto* ligne = new QCPItemStraightLine(&plot_);
            ligne->setPen(QPen(VersQt(o.couleur)));
            item = ligne;
            break;
        }
        case ToolKind::Curseur: {
            auto* curseur = new QCPItemTracer(&plot_);
            curseur->setPen(QPen(VersQt(o.couleur)));
            curseur->setStyle(QCPItemTracer::tsCrosshair);
            item = curseur;
            break;
        }
        }
        if (item) {
            item->setLayer(kCoucheOutils);
            item->setVisible(false);
        }
        outils_.push_back({o.genre, item, false});
    }
}

QCPGraph* TracePlot::Graphe(size_t serie) const
{
    return serie < static_cast<size_t>(plot_.graphCount()) ? plot_.graph(static_cast<int>(serie)) : nullptr;
}

// A colour set on the series itself wins; otherwise the palette gives one by the series' index.
Colour TracePlot::CouleurSerie(size_t serie) const
{
    if (serie < modele_.Nombre() && modele_.Series()[serie].couleur)
        return *modele_.Series()[serie].couleur;
    return template_.CouleurPalette(serie);
}

void TracePlot::Remplit(QCPGraph& g, const ChartSeries& s)
{
    QVector<QCPGraphData> donnees(static_cast<qsizetype>(s.points.Nombre()));
    for (size_t k = 0; k < s.points.Nombre(); ++k)
        donnees[static_cast<qsizetype>(k)] = QCPGraphData(s.points.x[k], s.points.y[k]);
    // The flag tells the container whether it may skip sorting. Without it the container sorts by
    // time, so the positions in the graph's data can differ from those in the model.
    g.data()->set(donnees, s.xCroissants);
}

// Rebuilds one graph per series, in model order, after the set of series has changed. Marks are
// switched off and cursors lose their graph, so both have to be set again; the time axis is left
// as it is.
void TracePlot::Reconstruit()
{
    // A cursor must not keep a graph that is about to go.
    for (size_t i = 0; i < outils_.size(); ++i) {
        if (QCPItemTracer* c = Curseur(i))
            c->setGraph(nullptr);
    }
    plot_.clearGraphs();
    const std::vector<ChartSeries>& series = modele_.Series();
    marques_.assign(series.size(), false);
    remplis_.assign(series.size(), false);
    for (size_t i = 0; i < series.size(); ++i) {
        const ChartSeries& s = series[i];
        // The plot numbers graphs in the order they are made, so graph i is series i, which Graphe
        // relies on.
        QCPGraph* g =
            new SeriesGraph(plot_.xAxis, s.axe == PlotAxis::Droite ? plot_.yAxis2 : plot_.yAxis, modele_, i);
        g->setPen(QPen(VersQt(CouleurSerie(i))));
        g->setName(QString::fromStdString(s.titre));
        g->setVisible(s.visible);
        // The plot enters a new graph in the legend by itself; a hidden series has to be taken out
        // again.
        if (!s.visible)
            g->removeFromLegend();
    }
    // Passing true leaves hidden series out of the scale.
    plot_.yAxis->rescale(true);
    plot_.yAxis2->rescale(true);
}

// Refreshes the graph's own copy where GrapheRempli has made one. Other graphs need nothing, as
// they read the model when drawn.
void TracePlot::ActualisePoints(size_t serie)
{
    if (QCPGraph* g = Graphe(serie); g && serie < remplis_.size() && remplis_[serie])
        Remplit(*g, modele_.Series()[serie]);
}

// The graph to hand to a cursor. Its points are copied on the first request and the flag spares
// later calls the copy, until Reconstruit makes new graphs.
QCPGraph* TracePlot::GrapheRempli(size_t serie)
{
    QCPGraph* g = Graphe(serie);
    if (g && serie < remplis_.size() && !remplis_[serie]) {
        Remplit(*g, modele_.Series()[serie]);
        remplis_[serie] = true;
    }
    return g;
}

// The pen is copied and changed, so that its width and style survive.
void TracePlot::ActualiseCouleur(size_t serie)
{
    if (QCPGraph* g = Graphe(serie)) {
        QPen stylo = g->pen();
        stylo.setColor(VersQt(CouleurSerie(serie)));
        g->setPen(stylo);
    }
}

void TracePlot::ChangeTitre(const QString& titre)
{
    titre_->setText(titre);
}

// The range is also remembered: undoing a zoom outside paging returns to it.
void TracePlot::ChangeAxeTemps(double mini, double maxi)
{
    plageComplete_ = {mini, maxi};
    plot_.xAxis->setRange(mini, maxi);
}

ToolKind TracePlot::GenreOutil(size_t outil) const
{
    return outil < outils_.size() ? outils_[outil].genre : ToolKind::Aucun;
}

QCPAbstractItem* TracePlot::Item(size_t outil) const
{
    return outil < outils_.size() ? outils_[outil].item : nullptr;
}

// The cast gives null for an index past the end, an entry without an item or a tool of another
// kind, so callers test one pointer for all three.
QCPItemStraightLine* TracePlot::Ligne(size_t outil) const
{
    return qobject_cast<QCPItemStraightLine*>(Item(outil));
}

QCPItemTracer* TracePlot::Curseur(size_t outil) const
{
    return qobject_cast<QCPItemTracer*>(Item(outil));
}

// Later tools move down one place. In a list of seven, removing tool 2 makes tool 3 the new 2,
// while the last one goes from 6 of seven to 5 of six and keeps its place counted from the end.
void TracePlot::SupprimeOutil(size_t outil)
{
    if (outil >= outils_.size())
        return;
    if (outils_[outil].item)
        plot_.removeItem(outils_[outil].item);
    outils_.erase(outils_.begin() + static_cast<std::ptrdiff_t>(outil));
}

// The new cursor goes last, which shifts the other tools by one when counted from the end. Unlike
// those of a template it is visible at once, in the default pen, and follows neither a graph nor
// the mouse yet.
void TracePlot::AjouteCurseur()
{
    auto* curseur = new QCPItemTracer(&plot_);
    curseur->setStyle(QCPItemTracer::tsCrosshair);
    curseur->setLayer(kCoucheOutils);
    outils_.push_back({ToolKind::Curseur, curseur, false});
}

void TracePlot::MontreOutil(size_t outil, bool visible)
{
    if (QCPAbstractItem* item = Item(outil))
        item->setVisible(visible);
}

Colour TracePlot::CouleurOutil(size_t outil) const
{
    if (const QCPItemStraightLine* l = Ligne(outil))
        return DeQt(l->pen().color());
    if (const QCPItemTracer* c = Curseur(outil))
        return DeQt(c->pen().color());
    if (const auto* t = qobject_cast<const QCPItemText*>(Item(outil)))
        return DeQt(t->color());
    return {};
}

void TracePlot::ChangeCouleurOutil(size_t outil, Colour couleur)
{
    if (QCPItemStraightLine* l = Ligne(outil)) {
        QPen stylo = l->pen();
        stylo.setColor(VersQt(couleur));
        l->setPen(stylo);
    } else if (QCPItemTracer* c = Curseur(outil)) {
        QPen stylo = c->pen();
        stylo.setColor(VersQt(couleur));
        c->setPen(stylo);
    } else if (auto* t = qobject_cast<QCPItemText*>(Item(outil))) {
        t->setColor(VersQt(couleur));
    }
}

void TracePlot::PlaceLigne(size_t outil, PlotAxis axe, double valeur)
{
    QCPItemStraightLine* l = Ligne(outil);
    if (!l)
        return;
    // Across the whole plot whatever the time range: X in plot-width ratios, Y on the axis.
    QCPAxis* vertical = axe == PlotAxis::Droite ? plot_.yAxis2 : plot_.yAxis;
    // Axes and types are set before the coordinates, because changing a position's type converts
    // the coordinates it already has.
    for (QCPItemPosition* p : {l->point1, l->point2}) {
        p->setAxes(plot_.xAxis, vertical);
        p->setAxisRect(plot_.axisRect());
        p->setTypeX(QCPItemPosition::ptAxisRectRatio);
        p->setTypeY(QCPItemPosition::ptPlotCoords);
    }
    l->point1->setCoords(0, valeur);
    l->point2->setCoords(1, valeur);
}

void TracePlot::ChangeSuiviSouris(size_t outil, bool suit)
{
    if (outil < outils_.size())
        outils_[outil].suitSouris = suit;
}

void TracePlot::Annotation(bool visible, const QString& texte)
{
    // The annotation is fifth from the end, ahead of the average, minimum and maximum lines and
    // the cursor: index 1 of six tools. With fewer than five the unsigned subtraction would wrap
    // round.
    if (outils_.size() < 5)
        return;
    if (auto* t = qobject_cast<QCPItemText*>(outils_[outils_.size() - 5].item)) {
        t->setText(texte);
        t->setVisible(visible);
    }
}

// Remembers the time under the mouse for PointCourant, then moves the cursors that follow it and
// have a graph. Updating the position at once makes it readable before a redraw; RedessineOutils
// then shows it.
void TracePlot::DeplaceSouris(double pixelX)
{
    const double x = plot_.xAxis->pixelToCoord(pixelX);
    sourisX_ = x;
    for (const PlotTool& o : outils_) {
        auto* c = qobject_cast<QCPItemTracer*>(o.item);
        if (c && o.suitSouris && c->graph()) {
            c->setGraphKey(x);
            c->updatePosition();
        }
    }
}

// Time and value of the point nearest to the last mouse position; nothing before the first move or
// when the series has no such point. The position is kept as a time, so a later zoom does not
// alter the answer.
std::optional<std::pair<double, double>> TracePlot::PointCourant(size_t serie) const
{
    if (!sourisX_ || serie >= modele_.Nombre())
        return std::nullopt;
    const ChartSeries& s = modele_.Series()[serie];
    const std::optional<size_t> i = PointLePlusProche(s, *sourisX_);
    if (!i)
        return std::nullopt;
    return std::pair{s.points.x[*i], s.points.y[*i]};
}

void TracePlot::RedessineOutils()
{
    plot_.layer(kCoucheOutils)->replot();
}

void TracePlot::ChangeMarques(size_t serie, bool visibles)
{
    if (serie < marques_.size())
        marques_[serie] = visibles;
}

bool TracePlot::MarquesVisibles(size_t serie) const
{
    return serie < marques_.size() && marques_[serie];
}

int TracePlot::NombrePages() const
{
    const std::optional<size_t> reference = SerieDeReference(modele_.Series());
    // Pages are counted on the reference series; without one there are none. The namespace is
    // needed because this method hides the free function of the same name.
    return reference ? chart::NombrePages(modele_.Series()[*reference].points.Nombre(), pointsParPage_) : 0;
}

void TracePlot::ChangePointsParPage(int points)
{
    // The page size is stored first, since NombrePages reads it. Zero or less turns paging off,
    // with page 0; otherwise the view starts on page 1.
    pointsParPage_ = std::max(0, points);
    page_ = pointsParPage_ > 0 && NombrePages() > 0 ? 1 : 0;
    MontrePlageCourante();
}

void TracePlot::AllerPage(int page)
{
    const int nombre = NombrePages();
    if (nombre == 0)
        return;
    // Out of range requests go to the nearest page: of 4 pages, 9 shows the last and 0 the first.
    page_ = std::clamp(page, 1, nombre);
    MontrePlageCourante();
}

void TracePlot::AnnuleZoom()
{
    MontrePlageCourante();
    plot_.yAxis->rescale(true);
    plot_.yAxis2->rescale(true);
}

void TracePlot::PermetZoomEtDefilement()
{
    zoomPermis_ = true;
    // Range dragging is left out, since the right button's scrolling is done by the handlers in
    // ConnecteSouris. The wheel changes the time axis alone.
    plot_.setInteractions(QCP::iRangeZoom);
    plot_.axisRect()->setRangeZoom(Qt::Horizontal);
}

// The order is shared by the saved ranges of a scroll and by Defile, which pair axes and ranges by
// index.
std::array<QCPAxis*, 3> TracePlot::Axes() const
{
    return {plot_.xAxis, plot_.yAxis, plot_.yAxis2};
}

void TracePlot::ConnecteSouris()
{
    // Owns the connections: they end when this object is destroyed, so a plot that lives on does
    // not call into it.
    souris_ = std::make_unique<QObject>();
    QObject* contexte = souris_.get();
    QObject::connect(&plot_, &QCustomPlot::mousePress, contexte, [this](QMouseEvent* e) {
        // The plot asks for the rectangle's mode right after this signal: the left button
        // draws a rectangle, the right one scrolls.
        const bool rectangle = zoomPermis_ && e->button() == Qt::LeftButton;
        plot_.setSelectionRectMode(rectangle ? QCP::srmCustom : QCP::srmNone);
        defilement_.reset();
        if (zoomPermis_ && e->button() == Qt::RightButton) {
            Scroll d{e->position(), {}};
            const std::array<QCPAxis*, 3> axes = Axes();
            // The ranges at the press are saved so that each move is worked out from the start and
            // rounding does not add up.
            for (size_t i = 0; i < axes.size(); ++i)
                d.plages[i] = {axes[i]->range().lower, axes[i]->range().upper};
            defilement_ = d;
        }
    });
    QObject::connect(&plot_, &QCustomPlot::mouseMove, contexte, [this](QMouseEvent* e) {
        if (defilement_ && (e->buttons() & Qt::RightButton))
            Defile(e->position());
    });
    QObject::connect(&plot_, &QCustomPlot::mouseRelease, contexte, [this](QMouseEvent* e) {
        if (e->button() == Qt::RightButton)
            defilement_.reset();
    });
    // Dragging both up and left undoes the zoom: from 300, 200 to 100, 80. Other directions, such
    // as 300, 200 to 100, 300, zoom in on the rectangle after its corners are put in order.
    QObject::connect(plot_.selectionRect(), &QCPSelectionRect::accepted, contexte,
                     [this](const QRect& r, QMouseEvent*) {
                         // The rectangle runs from where the button went down to where it came up.
                         if (r.right() < r.left() && r.bottom() < r.top())
                             AnnuleZoomSouris();
                         else
                             ZoomRectangle(r.normalized());
                     });
    QObject::connect(&plot_, &QCustomPlot::mouseWheel, contexte, [this] {
        if (zoomPermis_ && surZoom)
            surZoom();
    });
    QObject::connect(&plot_, &QCustomPlot::mouseDoubleClick, contexte, [this] { AnnuleZoomSouris(); });
}

// The redraw comes before the notification, so the listener finds the new ranges already in place.
void TracePlot::ZoomRectangle(const QRect& rectangle)
{
    const std::array<QCPAxis*, 3> axes = Axes();
    plot_.axisRect()->zoom(QRectF(rectangle), QList<QCPAxis*>(axes.begin(), axes.end()));
    plot_.replot();
    if (surZoom)
        surZoom();
}

void TracePlot::AnnuleZoomSouris()
{
    AnnuleZoom();
    plot_.replot();
    if (surAnnuleZoom)
        surAnnuleZoom();
}

// Needs a scroll in progress, as it reads the saved start. From pixel 200 to 150 at 2 pixels a
// unit the shift is +25, so a saved range of 0 to 100 becomes 25 to 125 and the curve follows the
// mouse to the left.
void TracePlot::Defile(const QPointF& ici)
{
    const std::array<QCPAxis*, 3> axes = Axes();
    for (size_t i = 0; i < axes.size(); ++i) {
        QCPAxis* axe = axes[i];
        const bool horizontal = axe->orientation() == Qt::Horizontal;
        // A move keeps the scale, so the shift in values is the same from any range.
        const double decalage =
            axe->pixelToCoord(horizontal ? defilement_->depart.x() : defilement_->depart.y()) -
            axe->pixelToCoord(horizontal ? ici.x() : ici.y());
        const auto [bas, haut] = defilement_->plages[i];
        axe->setRange(bas + decalage, haut + decalage);
    }
    // Queued, so that a burst of mouse moves costs one redraw rather than one each.
    plot_.replot(QCustomPlot::rpQueuedReplot);
}

// Shows the current page when paging is on and the page exists, otherwise the full range; with
// neither, the axis stays as it is. A page whose points all lie at time 12 is shown from 11.5 to
// 12.5.
void TracePlot::MontrePlageCourante()
{
    const std::optional<size_t> reference = SerieDeReference(modele_.Series());
    if (pointsParPage_ > 0 && reference) {
        if (const auto p = PlageDePage(modele_.Series()[*reference].points.x, page_, pointsParPage_)) {
            // A page of one point, or of points at one time, still needs a range to show.
            const double marge = p->maxi > p->mini ? 0 : 0.5;
            plot_.xAxis->setRange(p->mini - marge, p->maxi + marge);
            return;
        }
    }
    if (plageComplete_)
        plot_.xAxis->setRange(plageComplete_->first, plageComplete_->second);
}

} // namespace chart
