#pragma once
// A panel of a window: a part of its area that owns its controls and their handlers and
// speaks to the window in values. Its controls are private; a test reaches them by
// object name.
#include <QList>
#include <QString>
#include <QWidget>

namespace mainwindow {

class Panneau : public QWidget {
public:
    using QWidget::QWidget;

    // A control of the panel by object name (index: among controls sharing the name).
    template <class W> W* controle(const QString& nom, int index = 0) const
    {
        const QList<W*> l = findChildren<W*>(nom);
        return index < l.size() ? l[index] : nullptr;
    }
};

} // namespace mainwindow
