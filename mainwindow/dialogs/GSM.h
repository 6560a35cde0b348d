#pragma once
// "Paramètres GSM": settings for a GSM-equipped device (SIM PIN, call-centre number,
// two numbers to call, a periodic presence signal) and the pulse value and unit kept in
// config.xml. Nothing in the program opens it.
//
// The default PIN is the setting GSM_PIN of config.xml, not a value built into the
// program, and the PIN box masks what it holds.
#include "foundation/Message.h"
#include "link/protocol/DeviceState.h"
#include "platform/ui/CaptionRegistry.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class Image;
}

namespace mainwindow {

class GSM : public QDialog {
public:
    // langue: the text of the main window's language list.
    GSM(const loggerlink::DeviceState& etat, const QString& langue, QWidget* parent = nullptr);

    void Form_Load();
    void Presence_Click();
    void Valider_Click();

private:
    QLineEdit* PIN = nullptr;
    QLabel* LabelPIN = nullptr;
    QLineEdit* NumeroCentreAppel = nullptr;
    QLabel* LabelCentre = nullptr;
    QLineEdit* NumeroAppel1 = nullptr;
    QLabel* LabelNumero1 = nullptr;
    QLineEdit* NumeroAppel2 = nullptr;
    QLabel* LabelNumero2 = nullptr;
    QCheckBox* Presence = nullptr;
    QLineEdit* Valeurheures = nullptr;
    QLabel* LabelHeures = nullptr;
    // The pulse value (config valeur_impulsion) and its unit (config unite_impulsion:
    // stored as the unit's item data, read back as its position in the list, which the
    // config.xml list ListeUnitesImpulsion fills).
    QLabel* LabelImpulsion = nullptr;
    QLineEdit* ValeurImpulsion = nullptr;
    QComboBox* ListeUnitesImpulsion = nullptr;
    QPushButton* Valider = nullptr;
    QPushButton* Sortir = nullptr; // no action
    ui::Image* Image1 = nullptr;

    const loggerlink::DeviceState& etat_;
    QString langue_;
    // T(key): the key's text in the dialog's language for the connected device type.
    const ui::Translator T{Message::Translate(langue_, etat_.TypeTavro)};
    ui::CaptionRegistry registre_;
};

} // namespace mainwindow
