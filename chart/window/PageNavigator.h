#pragma once
// The page navigator beside the chart: first, previous, next and last page, and the page
// shown out of the page count. Without paging (no pages) every button is disabled.
#include <QFrame>
#include <functional>

class QLabel;
class QToolButton;

namespace chart {

class PageNavigator : public QFrame {
public:
    explicit PageNavigator(QWidget* parent = nullptr);

    // The page shown (from 1) and the page count; 0 pages: no paging.
    void Actualise(int page, int nombre);
    int Page() const { return page_; }
    int Nombre() const { return nombre_; }

    // Called with the page the user asks for, within 1 to the page count.
    std::function<void(int)> surPage;

private:
    void Demande(int page);

    QToolButton* Premiere;
    QToolButton* Precedente;
    QToolButton* Suivante;
    QToolButton* Derniere;
    QLabel* Position;

    int page_ = 0;
    int nombre_ = 0;
};

} // namespace chart
