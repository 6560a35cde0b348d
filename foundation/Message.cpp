/*
 * Looks up a message in the requested language and, for loggers, puts the device's own product
 * name in place of the usual one. Translate wraps this so that callers pass only key and default
 * text.
 */
#include "foundation/Message.h"

#include "foundation/General.h"
#include "foundation/ProgramFolder.h"
#include "foundation/XML.h"

namespace Message {

QString TexteTraduit(const QString& langue, const QString& cle, int16_t typeAppareil, const QString& defaut)
{
    QString texte = XML::LitMessage(langue, cle, defaut);
    if (General::EstLogger(typeAppareil)) {
        const QString nom = General::NomTypeAppareil(typeAppareil, programfolder::isK508Edition());
        // The same word in place of itself would only copy the text.
        if (nom != u"Tavro") {
            texte.replace(QStringLiteral("Tavro"), nom);
        }
    }
    return texte;
}

std::function<QString(const QString&, const QString&)> Translate(const QString& langue,
                                                                 const int32_t& typeAppareil)
{
    // Both are captured by reference: they must outlive the returned function, and a later change
    // of either takes effect at its next call.
    return [&langue, &typeAppareil](const QString& cle, const QString& defaut) {
        return TexteTraduit(langue, cle, static_cast<int16_t>(typeAppareil), defaut);
    };
}

} // namespace Message
