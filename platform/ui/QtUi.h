#pragma once
// The services on Qt: real message boxes, file and colour dialogs, the override cursor.
#include "platform/ui/UiServices.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace ui {

class QtUi : public Services {
public:
    BoxAnswer MsgBox(const QString& texte, Buttons boutons, IconKind icone, const QString& titre,
                     DefaultButton defaut = DefaultButton::Premier) override;
    QStringList FichiersAOuvrir(const FileFilter& f, bool plusieurs) override;
    QString FichierAEnregistrer(const FileFilter& f) override;
    std::optional<QColor> Colour(const QColor& initiale) override;

    void ChangePointeur(PointerShape p) override;
    PointerShape PointeurActuel() const override { return pointeur_; }

    void Cede() override;
    void Attend(int millisecondes) override;
    QDateTime Maintenant() const override;

    void ChangeProprietaire(QWidget* proprietaire) override { proprietaire_ = proprietaire; }

private:
    QElapsedTimer dernierPassage_; // when the event loop last ran for Cede
    QWidget* Proprietaire() const;

    QPointer<QWidget> proprietaire_;
    PointerShape pointeur_ = PointerShape::Defaut;
};

} // namespace ui
