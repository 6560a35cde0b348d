/*
 * Connects buttons and menu actions so that their handler runs only under a hold of the busy
 * guard, with an optional fallback when it is refused.
 */
#include "mainwindow/GuardedConnection.h"

#include <QAbstractButton>
#include <QAction>
#include <utility>

namespace mainwindow {

namespace {

std::function<void()> SousOccupation(BusyGuard& guard, std::function<void()> handler,
                                     std::function<void()> siOccupe)
{
    // The guard is captured by reference and must outlive the connection; both handlers are moved
    // in and belong to it.
    return [&guard, handler = std::move(handler), siOccupe = std::move(siOccupe)] {
        // The named hold lasts until the if statement ends, so the guard is released after handler
        // returns, even by an exception.
        if (const auto hold = guard.tryAcquire())
            handler();
        else if (siOccupe)
            siOccupe();
    };
}

} // namespace

void ConnectGuarded(BusyGuard& guard, QAbstractButton* bouton, QObject* contexte,
                    std::function<void()> handler, std::function<void()> siOccupe)
{
    QObject::connect(bouton, &QAbstractButton::clicked, contexte,
                     SousOccupation(guard, std::move(handler), std::move(siOccupe)));
}

void ConnectGuarded(BusyGuard& guard, QAction* entree, QObject* contexte, std::function<void()> handler,
                    std::function<void()> siOccupe)
{
    QObject::connect(entree, &QAction::triggered, contexte,
                     SousOccupation(guard, std::move(handler), std::move(siOccupe)));
}

} // namespace mainwindow
