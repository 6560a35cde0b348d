#pragma once
// Combo boxes filled from config.xml (the readers are XML.h).
//
// Both fills block the box's signals from start to end, the final selection included:
// no handler runs while a list is rebuilt. A window whose handler must follow the new
// selection calls it itself after the fill.
#include <QString>

class QComboBox;

namespace XML {

// Replaces the entries with the named list of the language, each at its Index with its
// value as item data (Qt::UserRole), and leaves nothing selected; a list the language
// lacks leaves the box untouched.
void RemplitListe(const QString& langue, const QString& nomListe, QComboBox& liste);

// Replaces the entries with the languages of the file and selects the one equal to
// langue (letter case included); none equal: nothing is selected (index -1).
void RemplitListeLangues(QComboBox& liste, const QString& langue);

} // namespace XML
