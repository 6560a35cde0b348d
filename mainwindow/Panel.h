#pragma once
// A panel of a window: a part of its area that owns its controls and their handlers and
// speaks to the window in values. Its controls are private; a test reaches them by
// object name (tests/support/Controls.h).
#include <QWidget>

namespace mainwindow {

class Panel : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace mainwindow
