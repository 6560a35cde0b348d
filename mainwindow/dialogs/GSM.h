#pragma once
// "Paramètres GSM": settings for a GSM-equipped device (SIM PIN, call-centre number,
// two numbers to call, a periodic presence signal) and the pulse value and unit kept in
// config.xml. Nothing in the program opens it.
//
// The default PIN is the setting GSM_PIN of config.xml, not a value built into the
// program, and the PIN box masks what it holds.
#include "link/EtatAppareil.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

class GSM : public QDialog {
public:
    // langue: the text of the main window's language list.
    GSM(const liaison::EtatAppareil& etat, const QString& langue, QWidget* parent = nullptr);

    QLineEdit* PIN;
    QLabel* LabelPIN;
    QLineEdit* NumeroCentreAppel;
    QLabel* LabelCentre;
    QLineEdit* NumeroAppel1;
    QLabel* LabelNumero1;
    QLineEdit* NumeroAppel2;
    QLabel* LabelNumero2;
    QCheckBox* Presence;
    QLineEdit* Valeurheures;
    QLabel* LabelHeures;
    // The pulse value (config valeur_impulsion) and its unit (config unite_impulsion:
    // stored as the unit's item data, read back as its position in the list, which the
    // config.xml list ListeUnitesImpulsion fills).
    QLabel* LabelImpulsion;
    QLineEdit* ValeurImpulsion;
    QComboBox* ListeUnitesImpulsion;
    QPushButton* Valider;
    QPushButton* Sortir; // no action
    QLabel* Image1;

    void Form_Load();
    void Presence_Click();
    void Valider_Click();

private:
    QString T(const QString& cle, const QString& defaut) const;

    const liaison::EtatAppareil& etat_;
    QString langue_;
};

} // namespace mainwindow
