/*
 * Holds the one pointer that decides which services the program uses, and works out what Enter
 * answers in a message box. A null pointer stands for the Qt form, which is built when Ui() first
 * needs it.
 */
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

class ServicesClock : public platform::Clock {
public:
    // Looks up Ui() at each pause, so a clock reference obtained earlier follows a later
    // InstalleUi.
    void Attend(int millisecondes) override { Ui().Attend(millisecondes); }
};

// The answers of the set's buttons, in their order.
std::vector<BoxAnswer> ReponsesDe(Buttons boutons)
{
    switch (boutons) {
    case Buttons::OK:
        break;
    case Buttons::OKAnnuler:
        return {BoxAnswer::OK, BoxAnswer::Annuler};
    case Buttons::AbandonReessayerIgnorer:
        return {BoxAnswer::Abandon, BoxAnswer::Reessayer, BoxAnswer::Ignorer};
    case Buttons::OuiNonAnnuler:
        return {BoxAnswer::Oui, BoxAnswer::Non, BoxAnswer::Annuler};
    case Buttons::OuiNon:
        return {BoxAnswer::Oui, BoxAnswer::Non};
    case Buttons::ReessayerAnnuler:
        return {BoxAnswer::Reessayer, BoxAnswer::Annuler};
    }
    return {BoxAnswer::OK};
}

} // namespace

std::size_t PlaceParDefaut(Buttons boutons, DefaultButton defaut)
{
    // The codes step by 256: Troisieme is 512 / 256 = 2, which OuiNon with its two buttons lacks,
    // so its place becomes 0, Oui.
    const std::size_t place = static_cast<std::size_t>(defaut) / 256;
    return place < ReponsesDe(boutons).size() ? place : 0;
}

BoxAnswer ReponseParDefaut(Buttons boutons, DefaultButton defaut)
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
    // Read before the pointer changes, and never null: with nothing installed it is the Qt form's
    // address.
    Services* avant = &Ui();
    EnVigueur() = s;
    return avant;
}

platform::Clock& UiClock()
{
    static ServicesClock horloge;
    return horloge;
}

void PlainMessage(const QString& texte, const QString& titre)
{
    Ui().MsgBox(texte, Buttons::OK, IconKind::Aucune, titre);
}

} // namespace ui
