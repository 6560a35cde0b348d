#include "platform/ui/UiServices.h"

#include "platform/ui/QtUi.h"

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

} // namespace

Reponse PremierBouton(Boutons boutons)
{
    switch (boutons) {
    case Boutons::OK:
    case Boutons::OKAnnuler:
        return Reponse::OK;
    case Boutons::AbandonReessayerIgnorer:
        return Reponse::Abandon;
    case Boutons::OuiNonAnnuler:
    case Boutons::OuiNon:
        return Reponse::Oui;
    case Boutons::ReessayerAnnuler:
        return Reponse::Reessayer;
    }
    return Reponse::OK;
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
