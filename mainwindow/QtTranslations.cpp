#include "mainwindow/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace mainwindow {

namespace {

struct LanguageLocaleEntry {
    const char* langue; // NOM of the language in config.xml
    const char* locale;
};

constexpr LanguageLocaleEntry kLocales[] = {{"Français", "fr"}, {"English", "en"}};

} // namespace

QString LanguageLocale(const QString& langue)
{
    for (const LanguageLocaleEntry& l : kLocales) {
        if (langue == QString::fromUtf8(l.langue))
            return QString::fromLatin1(l.locale);
    }
    return {};
}

bool LoadQtTranslations(const QString& langue)
{
    // Owned by the application, so that it goes with it.
    static QPointer<QTranslator> enVigueur;
    delete enVigueur.data(); // its destructor takes it out of the application
    const QString locale = LanguageLocale(langue);
    if (locale.isEmpty())
        return false;
    auto* traduction = new QTranslator(QCoreApplication::instance());
    if (!traduction->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return false;
    }
    QCoreApplication::installTranslator(traduction);
    enVigueur = traduction;
    return true;
}

} // namespace mainwindow
