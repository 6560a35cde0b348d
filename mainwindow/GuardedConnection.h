#pragma once
// The connection of a control whose handler uses the USB link: the busy hold is taken
// before the handler runs and lasts until it returns (BusyGuard.h).
#include "mainwindow/BusyGuard.h"

#include <functional>

class QAbstractButton;
class QAction;
class QObject;

namespace mainwindow {

// Connects the click of bouton (the trigger of entree) to handler, run under a hold of
// guard. While another operation holds the guard the handler does not run: siOccupe runs
// in its place when given (a check mark the click has inverted goes back), else nothing
// happens. contexte ends the connection with its life.
void ConnectGuarded(BusyGuard& guard, QAbstractButton* bouton, QObject* contexte,
                    std::function<void()> handler, std::function<void()> siOccupe = {});
void ConnectGuarded(BusyGuard& guard, QAction* entree, QObject* contexte, std::function<void()> handler,
                    std::function<void()> siOccupe = {});

} // namespace mainwindow
