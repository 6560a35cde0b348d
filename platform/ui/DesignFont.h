#pragma once
// The windows' rectangles were drawn for an 8-point font of Arial's width; the usual Linux
// sans is wider and cuts captions off. The first installed face wins.
#include <QFont>
#include <QWidget>

namespace ui {

inline void setDesignFont(QWidget* w)
{
    QFont font = w->font();
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPointSize(8);
    w->setFont(font);
}

} // namespace ui
