/*
 * Shows a row of four page buttons around a position label and turns clicks into page requests. A
 * click goes through Demande to the surPage callback and leaves the displayed page as it is; the
 * owner answers by calling Actualise, which sets page_ and nombre_, the buttons and the label
 * together.
 */
#include "chart/window/PageNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace chart {

namespace {

QToolButton* Bouton(QWidget* parent, const char* nom, QStyle::StandardPixmap icone)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setIcon(parent->style()->standardIcon(icone));
    b->setAutoRaise(true);
    return b;
}

} // namespace

PageNavigator::PageNavigator(QWidget* parent) : QFrame(parent)
{
    Premiere = Bouton(this, "Premiere", QStyle::SP_MediaSkipBackward);
    Precedente = Bouton(this, "Precedente", QStyle::SP_MediaSeekBackward);
    Suivante = Bouton(this, "Suivante", QStyle::SP_MediaSeekForward);
    Derniere = Bouton(this, "Derniere", QStyle::SP_MediaSkipForward);
    Position = new QLabel(this);
    Position->setObjectName("Position");
    Position->setAlignment(Qt::AlignCenter);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(2);
    rangee->addWidget(Premiere);
    rangee->addWidget(Precedente);
    rangee->addWidget(Position, 1);
    rangee->addWidget(Suivante);
    rangee->addWidget(Derniere);
    // The lambdas read page_ and nombre_ at the click, so they follow the last Actualise.
    connect(Premiere, &QToolButton::clicked, this, [this] { Demande(1); });
    connect(Precedente, &QToolButton::clicked, this, [this] { Demande(page_ - 1); });
    connect(Suivante, &QToolButton::clicked, this, [this] { Demande(page_ + 1); });
    connect(Derniere, &QToolButton::clicked, this, [this] { Demande(nombre_); });
    // Comes last, since Actualise writes to the four buttons and the label.
    Actualise(0, 0);
}

void PageNavigator::Actualise(int page, int nombre)
{
    nombre_ = std::max(0, nombre);
    // Page 7 of 5 becomes page 5, shown as "5 / 5" with Suivante and Derniere disabled.
    page_ = nombre_ > 0 ? std::clamp(page, 1, nombre_) : 0;
    Premiere->setEnabled(page_ > 1);
    Precedente->setEnabled(page_ > 1);
    Suivante->setEnabled(page_ < nombre_);
    Derniere->setEnabled(page_ < nombre_);
    Position->setText(nombre_ > 0 ? QStringLiteral("%1 / %2").arg(page_).arg(nombre_) : QString());
}

void PageNavigator::Demande(int page)
{
    if (nombre_ > 0 && surPage)
        surPage(std::clamp(page, 1, nombre_));
}

} // namespace chart
