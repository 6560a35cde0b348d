#pragma once
// The device-type selection "Product Selection": names the product by hand when no
// logger was chosen in the device list. Sets only TypeTavro and NomTavro. Shown
// modally without owner; the constructor runs Form_Load, which selects the first
// option of the edition, so its product is in force even if the dialog is closed at once.
#include "link/protocol/DeviceState.h"

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace loggerlink {

class FormSelection : public QDialog {
public:
    explicit FormSelection(DeviceState& etat);

    void Form_Load();
    void TypeTavro_Click(int index);
    void Selection_Click();

private:
    // From top to bottom: "K508PT", "K508FPT" (K508 edition), "Tavro", "Tavro-33".
    std::array<QRadioButton*, 4> TypeTavro{};
    QPushButton* Selection;

    DeviceState& etat_;
};

} // namespace loggerlink
