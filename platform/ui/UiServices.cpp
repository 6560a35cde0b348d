#include "platform/ui/UiServices.h"

#include "platform/ui/QtUi.h"

#include <vector>

namespace ui {

namespace {

Services& FormeQt()
{
    static QtUi qt;
    return qt;
}

Services*& EnVigueur()
{
    static Services* s = nullptr;
    return s;
}

class HorlogeServices : public platform::Horloge {
public:
    void Attend(int millisecondes) override { Ui().Attend(millisecondes); }
};

// The answers of the set's buttons, in their order.
std::vector<Reponse> ReponsesDe(Boutons boutons)
{
    switch (boutons) {
    case Boutons::OK:
        break;
    case Boutons::OKAnnuler:
        return {Reponse::OK, Reponse::Annuler};
    case Boutons::AbandonReessayerIgnorer:
        return {Reponse::Abandon, Reponse::Reessayer, Reponse::Ignorer};
    case Boutons::OuiNonAnnuler:
        return {Reponse::Oui, Reponse::Non, Reponse::Annuler};
    case Boutons::OuiNon:
        return {Reponse::Oui, Reponse::Non};
    case Boutons::ReessayerAnnuler:
        return {Reponse::Reessayer, Reponse::Annuler};
    }
    return {Reponse::OK};
}

} // namespace

std::size_t PlaceParDefaut(Boutons boutons, BoutonDefaut defaut)
{
    const std::size_t place = static_cast<std::size_t>(defaut) / 256;
    return place < ReponsesDe(boutons).size() ? place : 0;
}

Reponse ReponseParDefaut(Boutons boutons, BoutonDefaut defaut)
{
    return ReponsesDe(boutons)[PlaceParDefaut(boutons, defaut)];
}

Services& Ui()
{
    Services* s = EnVigueur();
    return s ? *s : FormeQt();
}

Services* InstalleUi(Services* s)
{
    Services* avant = &Ui();
    EnVigueur() = s;
    return avant;
}

platform::Horloge& HorlogeUi()
{
    static HorlogeServices horloge;
    return horloge;
}

void MessageSimple(const QString& texte, const QString& titre)
{
    Ui().MsgBox(texte, Boutons::OK, Icone::Aucune, titre);
}

} // namespace ui
