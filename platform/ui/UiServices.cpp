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

} // namespace ui
