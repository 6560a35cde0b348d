#pragma once
// The calibration dialog: reads the logger's calibration date, calibrated scale and its
// one or two points, and sends a new point: the reference pressure typed, then the
// calibration date and scale, after which the logger measures the point on its sensor.
// The points it reads become the connected device's calibration (link/protocol/Calibration.h).
// Shown modally without owner; loaded afresh at each display (the constructor runs
// Form_Load, reading included).
#include "foundation/Message.h"
#include "link/Multiusb.h"
#include "link/Session.h"
#include "link/TavroCommands.h"
#include "link/protocol/DeviceState.h"
#include "platform/ui/CaptionRegistry.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace service {

// The main window's scale and unit lists as they stand while the dialog is open.
struct ScaleLists {
    QStringList echelles;
    int echelle = -1; // selected index, -1 for none
    QStringList unites;
    int unite = -1;
    QList<int32_t> facteurs; // item data of the unit entries: the factor x 10000
};

class Etalonnage : public QDialog {
public:
    Etalonnage(loggerlink::DeviceState& etat, loggerlink::Multiusb& usb, loggerlink::TavroCommands& commandes,
               const loggerlink::Selections& selections, ScaleLists listes);

    // 0 while point 1 is the one to send, 1 while the second point is calibrated.
    int16_t PointEnCours = 0;

    void Form_Load();
    void LireEtalonnage_Click();
    // n = 1 shows point 2, any other value hides it.
    void AffichePoints(int16_t n);
    void EntrerEtalonnage_Click();
    void SortirEtalonnage_Click();
    void Sortir_Click();

private:
    // Elements 0 and 1 of arrays with that one element each.
    QLabel* LabelDateEtalonnage;
    QLabel* ValeurDateEtalonnage;
    QLabel* LabelCapteurEtalonnage;
    QLabel* ValeurCapteurEtalonnage;
    std::array<QLabel*, 2> Labeltextepressionreelle{};
    std::array<QLineEdit*, 2> ValeurPressionReelle{};
    std::array<QLabel*, 2> Labelpressionreelle{};
    std::array<QLabel*, 2> Labeltextepressionlue{};
    std::array<QLabel*, 2> ValeurPressionLue{};
    std::array<QLabel*, 2> Labelpressionlue{};
    QPushButton* LireEtalonnage;
    QPushButton* EntrerEtalonnage;
    QPushButton* SortirEtalonnage;
    QPushButton* Sortir;

    // Reads the identity on the caller's session (the absent message when it does not
    // answer): no value without a reply, else whether the logger keeps one point only.
    std::optional<bool> Identifie();
    // Ends calibration mode on a session of its own, then reads the calibration again.
    void Termine(loggerlink::Session::Opening debut);
    // The conversion over the scale and unit the dialog shows; no value when either names
    // no entry of the lists.
    std::optional<loggerlink::Selections> Conversion() const;
    // One calibration point read into the values and its two boxes; false without a reply.
    bool LitPoint(uint8_t parametre, int element, const std::optional<loggerlink::Selections>& conversion,
                  double& valeur, double& mesure);
    void EtatRepos();
    // Writes a frame and reads its command's reply, the absent message shown when none comes.
    void Envoie(const loggerlink::TrameCommande& trame);
    void UniteAffichee(int unite);

    loggerlink::DeviceState& etat_;
    loggerlink::Multiusb& usb_;
    loggerlink::TavroCommands& commandes_;
    const loggerlink::Selections& selections_;
    // T(key): the key's text in the main window's language for the connected device type.
    const ui::Translator T{Message::Translate(selections_.Langue, etat_.TypeTavro)};
    ui::CaptionRegistry registre_;
    ScaleLists listes_;
    // The entries of the scale and unit that the pressures are shown, typed and sent in:
    // the logger's calibrated ones as read, the main window's where the logger gives none,
    // and the main window's scale for a point being sent.
    int echelle_ = -1;
    int unite_ = -1;
};

} // namespace service
