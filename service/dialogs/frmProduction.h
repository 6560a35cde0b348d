#pragma once
// The production report: an order number and free comments; "Rapport" appends a record
// of what the main window shows of the connected logger to the order's .log file in the
// program folder (or to a file chosen in a save dialog when no number was typed), then
// hides the dialog, which keeps its texts for the next report. Shown modally without
// owner; exchanges nothing with the logger.
#include "foundation/Message.h"
#include "link/protocol/DeviceState.h"
#include "platform/ui/CaptionRegistry.h"
#include "platform/ui/UiServices.h"
#include "service/functions/ProductionReport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace service {

class frmProduction : public QDialog {
public:
    // langue: the main window's language when the dialog loads.
    frmProduction(const loggerlink::DeviceState& etat, const QString& langue);

    // What the record copies; the main window sets it before each display.
    ScreenReadings Releve;

    void Form_Load(const QString& langue);
    void ChangeTextes(const QString& langue);
    void PrintReport_Click();

private:
    QLabel* LabelNumeroCommande = nullptr;
    QLineEdit* Commande = nullptr;
    QPlainTextEdit* Commentaires = nullptr;
    QPushButton* PrintReport = nullptr;
    ui::FileFilter CommonDialog1;

    const loggerlink::DeviceState& etat_;
    QString langue_;
    // T(key): the key's text in the dialog's language for the connected device type.
    const ui::Translator T{Message::Translate(langue_, etat_.TypeTavro)};
    ui::CaptionRegistry registre_;
};

} // namespace service
