/*
 * Answers each UI request from queues filled beforehand and logs what was asked. Requests are
 * logged before an answer is taken, so one met by an empty queue is recorded too. Time is
 * simulated only while heure is valid; otherwise Maintenant reads the real clock.
 */
#include "platform/ui/ScriptedUi.h"

#include <QFileInfo>

namespace ui {

namespace {

template <typename T> T Prend(std::deque<T>& file, T parDefaut)
{
    if (file.empty())
        return parDefaut;
    T v = std::move(file.front());
    file.pop_front();
    return v;
}

} // namespace

// precedent_ is declared last, so the queues and logs exist before this object is installed.
// Nested instances must be destroyed in reverse order, or a destroyed one could be reinstalled.
ScriptedUi::ScriptedUi() : precedent_(InstalleUi(this)) {}

ScriptedUi::~ScriptedUi()
{
    InstalleUi(precedent_);
}

BoxAnswer ScriptedUi::MsgBox(const QString& texte, Buttons boutons, IconKind icone, const QString& titre,
                             DefaultButton defaut)
{
    messages.push_back({texte, boutons, icone, titre, defaut});
    return Prend(reponses, ReponseParDefaut(boutons, defaut));
}

QStringList ScriptedUi::FichiersAOuvrir(const FileFilter& f, bool plusieurs)
{
    demandesFichier.push_back({FileRequest::Kind::Ouvrir, f, plusieurs});
    return Prend(fichiersAOuvrir, QStringList());
}

QString ScriptedUi::FichierAEnregistrer(const FileFilter& f)
{
    demandesFichier.push_back({FileRequest::Kind::Enregistrer, f, false});
    // Ends because each "No" uses up a name and an empty queue gives an empty path. With an
    // existing a.txt, a new b.txt and one false in remplacer, a.txt is questioned and b.txt
    // returned.
    for (;;) {
        const QString chemin = Prend(fichiersAEnregistrer, QString());
        const QFileInfo info(chemin);
        if (chemin.isEmpty() || f.ajout || !info.exists() || info.isDir())
            return chemin;
        questionsRemplacement << chemin;
        if (Prend(remplacer, true))
            return chemin;
    }
}

std::optional<QColor> ScriptedUi::Colour(const QColor& initiale)
{
    demandesCouleur.push_back(initiale);
    return Prend(couleurs, std::optional<QColor>());
}

void ScriptedUi::ChangePointeur(PointerShape p)
{
    changementsPointeur.push_back(p);
    pointeur = p;
}

void ScriptedUi::Cede()
{
    ++cessions;
    if (surCession)
        surCession();
}

void ScriptedUi::Attend(int millisecondes)
{
    attentes.push_back(millisecondes);
    attenteTotale += millisecondes;
    if (heure.isValid())
        heure = heure.addMSecs(millisecondes);
}

QDateTime ScriptedUi::Maintenant() const
{
    return heure.isValid() ? heure : QDateTime::currentDateTime();
}

} // namespace ui
