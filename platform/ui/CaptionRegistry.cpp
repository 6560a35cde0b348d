/*
 * Translates a window's captions and sets or clears its help tips by walking one list of entries
 * in the order they were added. An entry's kind decides whether the control takes part, while the
 * object's actual Qt class decides which property holds the text. The list keeps plain pointers,
 * so the registered objects must still exist whenever it is walked.
 */
#include "platform/ui/CaptionRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

namespace ui {

void CaptionRegistry::add(const QString& key, QObject* object, ControlKind kind)
{
    // Duplicate keys are kept: the elements of a control array share one key, and each has its own
    // entry.
    entries_.push_back({key, object, kind});
}

bool CaptionRegistry::HasCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::Option:
    case ControlKind::CheckBox:
    case ControlKind::Frame:
    case ControlKind::Menu:
        return true;
    default:
        return false;
    }
}

bool CaptionRegistry::TakesTip(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::ComboBox:
    case ControlKind::TextBox:
    case ControlKind::Option:
    case ControlKind::DatePicker:
    case ControlKind::CheckBox:
        return true;
    default:
        return false;
    }
}

QString CaptionRegistry::Caption(const Entry& e)
{
    if (auto* l = qobject_cast<QLabel*>(e.object))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(e.object))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(e.object))
        return g->title();
    if (auto* a = qobject_cast<QAction*>(e.object))
        return a->text();
    return {};
}

void CaptionRegistry::SetCaption(const Entry& e, const QString& text)
{
    // An object of none of these classes is left unchanged, just as Caption gives a null string
    // for it.
    if (auto* l = qobject_cast<QLabel*>(e.object))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(e.object))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(e.object))
        g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(e.object))
        a->setText(text);
}

void CaptionRegistry::TraduitTitres(const Translator& T, const QString& except) const
{
    for (const Entry& e : entries_) {
        // T receives the caption shown now, which after an earlier language change is the
        // translated text, not the design's.
        if (HasCaption(e.kind) && e.key != except)
            SetCaption(e, T(e.key, Caption(e)));
    }
}

void CaptionRegistry::ChangeBulles(bool aide, const Translator& T) const
{
    for (const Entry& e : entries_) {
        auto* w = qobject_cast<QWidget*>(e.object);
        if (!w)
            continue; // menu entries carry no tool tip
        // Clearing ignores the kind, so it also removes a tip that was set elsewhere.
        if (!aide)
            w->setToolTip(QString());
        else if (TakesTip(e.kind))
            w->setToolTip(T(QStringLiteral("AIDE_") + e.key, e.key));
    }
}

} // namespace ui
