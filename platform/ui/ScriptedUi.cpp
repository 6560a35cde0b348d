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

ScriptedUi::ScriptedUi() : precedent_(InstalleUi(this)) {}

ScriptedUi::~ScriptedUi()
{
    InstalleUi(precedent_);
}

Reponse ScriptedUi::MsgBox(const QString& texte, Boutons boutons, Icone icone, const QString& titre,
                           BoutonDefaut defaut)
{
    messages.push_back({texte, boutons, icone, titre, defaut});
    return Prend(reponses, ReponseParDefaut(boutons, defaut));
}

QStringList ScriptedUi::FichiersAOuvrir(const FiltreFichiers& f, bool plusieurs)
{
    demandesFichier.push_back({DemandeFichier::Genre::Ouvrir, f, plusieurs});
    return Prend(fichiersAOuvrir, QStringList());
}

QString ScriptedUi::FichierAEnregistrer(const FiltreFichiers& f)
{
    demandesFichier.push_back({DemandeFichier::Genre::Enregistrer, f, false});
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

std::optional<QColor> ScriptedUi::Couleur(const QColor& initiale)
{
    demandesCouleur.push_back(initiale);
    return Prend(couleurs, std::optional<QColor>());
}

void ScriptedUi::ChangePointeur(Pointeur p)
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
