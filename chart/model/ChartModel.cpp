/*
 * Builds the chart's series and computes the smoothed ones from their source. Nouvelle records
 * whether x is ascending, and Plage trusts that flag to choose its search, so points must not be
 * replaced without updating it. A smoothed series names its source by index, which holds only
 * while the series before it keep their places.
 */
#include "chart/model/ChartModel.h"

#include "chart/model/Lissage.h"

#include <algorithm>

namespace chart {

namespace {

ChartSeries Nouvelle(SeriesPoints&& points, std::shared_ptr<const Labels> etiquettes,
                     const std::string& titre, PlotAxis axe)
{
    ChartSeries s;
    s.titre = titre;
    s.axe = axe;
    // Must be computed before the points are moved away on the next step; equal neighbours count
    // as ascending, and so does an empty series.
    s.xCroissants = std::is_sorted(points.x.begin(), points.x.end());
    s.points = std::move(points);
    s.etiquettes = std::move(etiquettes);
    return s;
}

} // namespace

std::string ChartSeries::Etiquette(size_t point) const
{
    if (!etiquettes || point >= points.Nombre())
        return {};
    return etiquettes->Texte(points.Etiquette(point));
}

VisibleRange ChartSeries::Plage(double xMin, double xMax) const
{
    const std::vector<double>& x = points.x;
    VisibleRange p;
    // With x = 10, 20, 30, 40 and [15, 30], debut is index 1 and fin index 3, giving 1 to 2.
    // Searching fin from debut makes a reversed interval come out empty.
    if (xCroissants) {
        const auto debut = std::lower_bound(x.begin(), x.end(), xMin);
        const auto fin = std::upper_bound(debut, x.end(), xMax);
        if (debut != fin) {
            p.premier = debut - x.begin();
            p.dernier = (fin - x.begin()) - 1;
        }
        return p;
    }
    // Without order, the result spans the first to the last match, and points between them may lie
    // outside the interval.
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] >= xMin && x[i] <= xMax) {
            if (p.premier < 0)
                p.premier = static_cast<int64_t>(i);
            p.dernier = static_cast<int64_t>(i);
        }
    }
    return p;
}

void ChartModel::AjoutePaire(FileData&& donnees, const std::string& titrePression,
                             const std::string& titreDebit)
{
    auto etiquettes = std::make_shared<const Labels>(std::move(donnees.etiquettes));
    series_.push_back(Nouvelle(std::move(donnees.pression), etiquettes, titrePression, PlotAxis::Gauche));
    if (donnees.debitRetire)
        return;
    ChartSeries debit = Nouvelle(std::move(donnees.debit), etiquettes, titreDebit, PlotAxis::Droite);
    debit.couleur = kCouleurDebit;
    series_.push_back(std::move(debit));
}

void ChartModel::AjouteLissage(size_t source, int periode, Colour couleur, const std::string& titre,
                               bool visible)
{
    // at() throws on a bad source. The reference s is not used after push_back, which may move the
    // series.
    const ChartSeries& s = series_.at(source);
    ChartSeries l =
        Nouvelle(visible ? MoyenneMobile(s.points, periode) : SeriesPoints{}, s.etiquettes, titre, s.axe);
    l.couleur = couleur;
    l.source = static_cast<int>(source);
    l.periode = periode;
    l.visible = visible;
    l.enAttente = !visible;
    series_.push_back(std::move(l));
}

bool ChartModel::ChangePeriode(size_t index, int periode)
{
    if (index >= series_.size() || series_[index].source < 0)
        return false;
    ChartSeries& l = series_[index];
    l.points = MoyenneMobile(series_[static_cast<size_t>(l.source)].points, periode);
    l.xCroissants = std::is_sorted(l.points.x.begin(), l.points.x.end());
    l.periode = periode;
    l.enAttente = false;
    return true;
}

void ChartModel::Complete(size_t index)
{
    // Computes with the period stored by AjouteLissage; visible is left as it is, so the caller
    // shows the series itself.
    if (index < series_.size() && series_[index].enAttente)
        ChangePeriode(index, series_[index].periode);
}

} // namespace chart
