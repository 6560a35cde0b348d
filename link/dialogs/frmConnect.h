#pragma once
// The device list "Quenta list": probes every attached device, lists those that answer
// as loggers (every device that answers with View All ticked) and connects to the line
// the technician clicks, or highlights and picks with Enter. Shown modally without
// owner; loaded afresh at each display (the constructor runs Form_Load, probe included).
//
// Leaving without a connection (Cancel, Escape, the close box) puts back the device,
// its type, firmware version and the Version caption as they were before the probing:
// the probe of the last device must not point later operations at a device nobody
// chose. The link flag TimeOut stays as the probe left it, since Connect reads the
// parameters only when it is clear. A clicked device that does not answer its identity reads connects
// nothing: the absent message shows, the state stays as it was (TimeOut aside, which
// tells the link failed) and the list stays open.
#include "foundation/Message.h"
#include "link/DeviceProbe.h"
#include "link/TavroCommands.h"
#include "link/ostrel/OstrelLibrary.h"
#include "link/protocol/DeviceState.h"
#include "platform/ui/CaptionRegistry.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace loggerlink {

class frmConnect : public QDialog {
public:
    // version: the Version caption shown before; langue: the text of the language list.
    frmConnect(DeviceState& etat, TavroCommands& commandes, const QString& version, const QString& langue,
               OstrelLibrary& ostrel = Ostrel());

    // The Version caption the list leaves, for the window that shows it: the last device's
    // version text after a probe, the connected device's after a click, the one it was
    // given when it is left without a connection.
    const QString& Version() const { return version_; }

    bool RemplissageEnCours = false; // clicks on the list are ignored while it refills

    void Form_Load();
    void RemplitListeAppareils(bool tous);
    void ViewAll_Click();
    void ListeQuenta_Click();
    void ExitEtalonnage_Click();

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* ListeQuenta = nullptr;
    QCheckBox* ViewAll = nullptr;
    QPushButton* ExitEtalonnage = nullptr;

    struct ProbeState {
        int32_t UsbID;
        int32_t TypeTavro;
        double VersionAppareil;
        QString Version;
    };
    // TimeOut is not part of it: it stays as the last read left it.
    ProbeState Sauvegarde() const;
    void Restaure(const ProbeState& e);

    DeviceState& etat_;
    TavroCommands& commandes_;
    QString version_;
    QString langue_;
    // T(key): the key's text in the list's language for the device type of the moment.
    const ui::Translator T{Message::Translate(langue_, etat_.TypeTavro)};
    ui::CaptionRegistry registre_;
    OstrelLibrary& ostrel_;
    ProbeState avantSonde_;
    int ligneAvantClic_ = -1;
};

} // namespace loggerlink
