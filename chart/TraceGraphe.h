#pragma once
// The series model drawn on a QCustomPlot: the template's appearance and tools, one
// graph per series, the time axis labelled with the points' date texts.
#include "chart/ModeleGraphe.h"
#include "chart/ModeleTemplate.h"

#include <QImage>
#include <QString>
#include <vector>

class QCustomPlot;
class QCPAbstractItem;
class QCPGraph;
class QCPTextElement;

namespace chart {

class TraceGraphe {
public:
    TraceGraphe(QCustomPlot& plot, const ModeleGraphe& modele);

    // The appearance and a fresh tool list, as the template gives them.
    void AppliqueTemplate(const ModeleTemplate& modeleTemplate);
    const ModeleTemplate& Template() const { return template_; }

    // One graph per series of the model, in its order, with its colour, axis, title and
    // visibility; the legend lists the shown series.
    void Reconstruit();

    // The tools of the template, in its order (null for a tool of kind "none"): the
    // statistics and the cursor count them from the end.
    const std::vector<QCPAbstractItem*>& Outils() const { return outils_; }
    QCPGraph* Graphe(size_t serie) const;
    // The colour series i is drawn in.
    Couleur CouleurSerie(size_t serie) const;

    // The points of series i within the time range on screen.
    PlageVisible PlageAffichee(size_t serie) const;

    void ChangeTitre(const QString& titre);
    void ChangeAxeTemps(double mini, double maxi);

private:
    QCustomPlot& plot_;
    const ModeleGraphe& modele_;
    ModeleTemplate template_;
    std::vector<QCPAbstractItem*> outils_;
    QCPTextElement* titre_ = nullptr;
};

} // namespace chart
