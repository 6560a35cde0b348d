#pragma once
// The window's controls as the language change and the help mode see them: a key (the
// control's name, without the index of an array element), the object, and its kind,
// which decides whether it has a caption and whether it takes a help tip.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace mainwindow {

enum class ControlKind {
    Label,
    Picture,
    Button,
    TextBox,
    ComboBox,
    Option,
    CheckBox,
    Frame,
    DatePicker,
    Gauge,
    Menu
};

class CaptionRegistry {
public:
    struct Entry {
        QString key;
        QObject* object;
        ControlKind kind;
    };
    // T(key, default): the translated text.
    using Lookup = std::function<QString(const QString& key, const QString& defaut)>;

    void add(const QString& key, QObject* object, ControlKind kind);
    const std::vector<Entry>& entries() const { return entries_; }

    // Every control that has a caption takes T(key, its current caption); the control
    // named except keeps its own. Controls without a caption cause no lookup.
    void TraduitTitres(const Lookup& T, const QString& except) const;
    // aide: the input controls take T("AIDE_" & key, key); otherwise every tool tip is cleared.
    void ChangeBulles(bool aide, const Lookup& T) const;

    static bool HasCaption(ControlKind kind);
    static bool TakesTip(ControlKind kind);
    static QString Caption(const Entry& e);
    static void SetCaption(const Entry& e, const QString& text);

private:
    std::vector<Entry> entries_;
};

} // namespace mainwindow
