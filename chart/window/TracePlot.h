#pragma once
// The series model drawn on a QCustomPlot: the template's appearance and tools, one
// graph per series, the time axis labelled with the date text of each tick's own time,
// the value marks, the paging and the mouse's zoom and scroll.
#include "chart/model/ChartModel.h"
#include "chart/model/ChartTemplate.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCustomPlot;
class QCPAbstractItem;
class QCPAxis;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemTracer;
class QCPLayerable;
class QCPTextElement;
class QRect;

namespace chart {

inline QColor VersQt(Colour c)
{
    return QColor(c.r, c.g, c.b);
}

inline Colour DeQt(const QColor& c)
{
    return Colour{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                  static_cast<uint8_t>(c.blue())};
}

class TracePlot {
public:
    TracePlot(QCustomPlot& plot, const ChartModel& modele);
    ~TracePlot();
    TracePlot(const TracePlot&) = delete;
    TracePlot& operator=(const TracePlot&) = delete;

    // The appearance and a fresh tool list, as the template gives them.
    void AppliqueTemplate(const ChartTemplate& modeleTemplate);
    const ChartTemplate& Template() const { return template_; }

    // One graph per series of the model, in its order, with its colour, axis, title and
    // visibility; the legend lists the shown series. Every series' marks are hidden. The
    // graphs draw the model's points themselves and hold no copy of them, until a cursor
    // follows one (GrapheRempli).
    void Reconstruit();
    // Series i's graph after its points or its colour changed in the model.
    void ActualisePoints(size_t serie);
    void ActualiseCouleur(size_t serie);

    QCPGraph* Graphe(size_t serie) const;
    // The same graph, holding a copy of the series' points for a cursor to follow, shown
    // or not.
    QCPGraph* GrapheRempli(size_t serie);
    // The colour series i is drawn in.
    Colour CouleurSerie(size_t serie) const;

    void ChangeTitre(const QString& titre);
    // The loading's whole time range; the chart shows it when paging is off.
    void ChangeAxeTemps(double mini, double maxi);

    // The tool list, in the template's order: the statistics and the cursor count it
    // from the end, the colour choice from the start. A tool of kind "none" has no item.
    size_t NombreOutils() const { return outils_.size(); }
    ToolKind GenreOutil(size_t outil) const;
    QCPAbstractItem* Item(size_t outil) const;
    QCPItemStraightLine* Ligne(size_t outil) const;
    QCPItemTracer* Curseur(size_t outil) const;
    void SupprimeOutil(size_t outil);
    // A new cursor tool, last, shown, bound to no series, not following the mouse.
    void AjouteCurseur();
    void MontreOutil(size_t outil, bool visible);
    // The pen colour of a line or cursor, the text colour of an annotation.
    Colour CouleurOutil(size_t outil) const;
    void ChangeCouleurOutil(size_t outil, Colour couleur);
    // A horizontal line at valeur on the left or right vertical axis.
    void PlaceLigne(size_t outil, PlotAxis axe, double valeur);
    // A cursor that follows the mouse moves to the point of its series nearest the mouse.
    void ChangeSuiviSouris(size_t outil, bool suit);
    // The annotation tool (last - 4): shown or hidden, with its text.
    void Annotation(bool visible, const QString& texte);

    // The mouse at x pixels: each cursor that follows it moves, and the current point of
    // every series becomes its point nearest to the mouse.
    void DeplaceSouris(double pixelX);
    // (X, Y) of the series' current point; no value before the mouse has moved.
    std::optional<std::pair<double, double>> PointCourant(size_t serie) const;
    // Redraws the tools alone, not the curves.
    void RedessineOutils();

    // Value marks over the series' points in view.
    void ChangeMarques(size_t serie, bool visibles);
    bool MarquesVisibles(size_t serie) const;

    // Paging: 0 points per page shows the loading's whole range; more shows page 1.
    void ChangePointsParPage(int points);
    int PointsParPage() const { return pointsParPage_; }
    int Page() const { return page_; }
    int NombrePages() const;
    // Shows page p (kept within 1 to NombrePages()); nothing without paging.
    void AllerPage(int page);
    // Back from a zoom: the current page, or the whole range without paging, and the
    // vertical axes fitted to the curves again.
    void AnnuleZoom();

    // The mouse's zoom and scroll, from here on: a left drag zooms every axis to its
    // rectangle, or undoes the zoom when it goes towards the top left; a right drag
    // scrolls every axis; the wheel zooms the time axis alone; a double click undoes the
    // zoom. surZoom runs at each zoom, surAnnuleZoom after each undoing.
    void PermetZoomEtDefilement();
    std::function<void()> surZoom;
    std::function<void()> surAnnuleZoom;

private:
    void Remplit(QCPGraph& g, const ChartSeries& s);
    void MontrePlageCourante();
    // The time axis, the left and the right vertical axis.
    std::array<QCPAxis*, 3> Axes() const;
    void ConnecteSouris();
    void ZoomRectangle(const QRect& rectangle);
    void AnnuleZoomSouris();
    // Every axis moved so that the point under the drag's start lies under ici.
    void Defile(const QPointF& ici);

    struct PlotTool {
        ToolKind genre = ToolKind::Aucun;
        QCPAbstractItem* item = nullptr;
        bool suitSouris = false;
    };

    QCustomPlot& plot_;
    const ChartModel& modele_;
    ChartTemplate template_;
    std::vector<PlotTool> outils_;
    QCPTextElement* titre_ = nullptr;
    std::vector<bool> marques_;
    std::vector<bool> remplis_; // which graphs hold a copy of their series' points
    QCPLayerable* dessinMarques_ = nullptr;
    std::optional<double> sourisX_;
    int pointsParPage_ = 0;
    int page_ = 0;
    std::optional<std::pair<double, double>> plageComplete_;
    // A right drag: where it started and the ranges of the three axes then.
    struct Scroll {
        QPointF depart;
        std::array<std::pair<double, double>, 3> plages;
    };
    std::optional<Scroll> defilement_;
    bool zoomPermis_ = false;
    // Holds the mouse connections: they go with this object, the plot may outlive it.
    std::unique_ptr<QObject> souris_;
};

} // namespace chart
