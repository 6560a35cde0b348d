#pragma once
// Qt's own texts (the standard buttons of message boxes, the file and print dialogs)
// follow the language of the main window's language list, from the translations the
// system's Qt ships (qtbase_<locale>.qm in Qt's translations folder).
#include <QString>

namespace mainwindow {

// The locale of a language of config.xml, by its NOM ("Français": "fr"); empty for a
// language the table lacks.
QString LanguageLocale(const QString& langue);

// Puts Qt's translation for langue in force in place of the one before. False when
// there is none for it (no locale, or no file): Qt's texts are then its own English.
bool LoadQtTranslations(const QString& langue);

} // namespace mainwindow
