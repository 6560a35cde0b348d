#pragma once
// The texts of a window: the text of a key in the window's language, given the text
// that stands for it where the language has none (a control's design caption, say).
#include <QString>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

class Translator {
public:
    // Any lookup of (key, fallback) to the text.
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Translator> &&
             std::is_invocable_r_v<QString, F, const QString&, const QString&>) Translator(F&& lookup)
        : lookup_(std::forward<F>(lookup))
    {
    }

    QString operator()(const QString& key, const QString& fallback = QString()) const
    {
        return lookup_(key, fallback);
    }

private:
    std::function<QString(const QString&, const QString&)> lookup_;
};

} // namespace ui
