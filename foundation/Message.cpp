#include "foundation/Message.h"

#include "foundation/General.h"
#include "foundation/ProgramFolder.h"
#include "foundation/XML.h"

namespace Message {

QString TexteTraduit(const QString& langue, const QString& cle, int16_t typeAppareil, const QString& defaut)
{
    const bool k508 = programfolder::isK508Edition();
    QString texte = XML::LitMessage(langue, cle, defaut);
    if (typeAppareil == 1 || typeAppareil == 19 || typeAppareil == 20) {
        texte.replace(QStringLiteral("Tavro"), General::NomTypeAppareil(typeAppareil, k508));
    }
    return texte;
}

} // namespace Message
