#include "foundation/widgets/RemplitListe.h"

#include "foundation/XML.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

namespace XML {

void RemplitListe(const QString& langue, const QString& nomListe, QComboBox& liste)
{
    const std::optional<QList<ListEntry>> entrees = LitListe(langue, nomListe);
    if (!entrees) {
        return;
    }
    const QSignalBlocker bloque(liste);
    liste.clear();
    for (const ListEntry& e : *entrees) {
        // An Index beyond the list (a hand-edited file) still keeps label and value together.
        const int position = std::clamp(e.position, 0, liste.count());
        liste.insertItem(position, e.libelle, e.valeur);
    }
    // A cleared list has no selection until its caller picks one (Qt selects the first
    // entry it receives), so that pick runs the box's handler even for entry 0.
    liste.setCurrentIndex(-1);
}

void RemplitListeLangues(QComboBox& liste, const QString& langue)
{
    const QSignalBlocker bloque(liste);
    liste.clear();
    liste.addItems(LitLangues());
    liste.setCurrentIndex(liste.findText(langue, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace XML
