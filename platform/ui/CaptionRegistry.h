#pragma once
// A window's controls as the language change and the help mode see them: a key (the
// control's name, without the index of an array element, unless the design gives
// another), the object, and its kind, which decides whether it has a caption and
// whether it takes a help tip.
#include "platform/ui/Translator.h"

#include <QObject>
#include <QString>
#include <vector>

namespace ui {

enum class ControlKind {
    Label,
    Picture,
    Button,
    TextBox,
    ComboBox,
    ListBox,
    Option,
    CheckBox,
    Frame,
    DatePicker,
    Gauge,
    ScrollBar,
    // A plain area: a frame without a caption, a chart, a page navigator.
    Panel,
    Menu
};

class CaptionRegistry {
public:
    struct Entry {
        QString key;
        QObject* object;
        ControlKind kind;
    };

    void add(const QString& key, QObject* object, ControlKind kind);
    const std::vector<Entry>& entries() const { return entries_; }

    // In registry order, every control that has a caption takes T(key, its current
    // caption); the control keyed except keeps its own. Controls without a caption cause
    // no lookup.
    void TraduitTitres(const Translator& T, const QString& except = QString()) const;
    // aide: the input controls take T("AIDE_" & key, key); otherwise every tool tip is cleared.
    void ChangeBulles(bool aide, const Translator& T) const;

    static bool HasCaption(ControlKind kind);
    static bool TakesTip(ControlKind kind);
    static QString Caption(const Entry& e);
    static void SetCaption(const Entry& e, const QString& text);

private:
    std::vector<Entry> entries_;
};

} // namespace ui
