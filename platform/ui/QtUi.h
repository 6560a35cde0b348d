#pragma once
// The services on Qt: real message boxes, file and colour dialogs, the override cursor.
#include "platform/ui/UiServices.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace ui {

class QtUi : public Services {
public:
    Reponse MsgBox(const QString& texte, Boutons boutons, Icone icone, const QString& titre,
                   BoutonDefaut defaut = BoutonDefaut::Premier) override;
    QStringList FichiersAOuvrir(const FiltreFichiers& f, bool plusieurs) override;
    QString FichierAEnregistrer(const FiltreFichiers& f) override;
    std::optional<QColor> Couleur(const QColor& initiale) override;

    void ChangePointeur(Pointeur p) override;
    Pointeur PointeurActuel() const override { return pointeur_; }

    void Cede() override;
    void Attend(int millisecondes) override;
    QDateTime Maintenant() const override;

    void ChangeProprietaire(QWidget* proprietaire) override { proprietaire_ = proprietaire; }

private:
    QElapsedTimer dernierPassage_; // when the event loop last ran for Cede
    QWidget* Proprietaire() const;

    QPointer<QWidget> proprietaire_;
    Pointeur pointeur_ = Pointeur::Defaut;
};

} // namespace ui
