/*
 * A filter on the application object remembers the last top-level window activated, marked dialogs
 * aside, and runs the callback only when that window changes to the form.
 */
#include "platform/ui/ActivationWatcher.h"

#include <QCoreApplication>
#include <QEvent>

namespace ui {

namespace {
constexpr const char* kServiceDialog = "tavroServiceDialog";
}

void markServiceDialog(QWidget* dialog)
{
    dialog->setProperty(kServiceDialog, true);
}

bool isServiceDialog(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property(kServiceDialog).toBool())
            return true;
    }
    return false;
}

ActivationWatcher::ActivationWatcher(QWidget* form, std::function<void()> onActivate)
    : form_(form), onActivate_(std::move(onActivate))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ActivationWatcher::~ActivationWatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool ActivationWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // A marked dialog leaves activeForm_ as it was, so when it closes and the form is activated
    // again, w equals activeForm_ and nothing runs.
    if (!w->isWindow() || isServiceDialog(w) || w == activeForm_)
        return false;
    // Stored before the callback, so a nested activation of the form does not run it twice.
    activeForm_ = w;
    if (w == form_ && onActivate_)
        onActivate_();
    return false;
}

} // namespace ui
