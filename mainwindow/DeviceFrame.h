#pragma once
// The connected logger as the left column shows it: the memory gauge with its captions
// and the card state, and the device frame (version, serial number, clock, next
// measurement, battery). It only shows what the window read.
#include "link/protocol/Replies.h"
#include "mainwindow/Panel.h"
#include "platform/ui/DesignTable.h"

#include <cstdint>

namespace service {
struct ScreenReadings;
}

namespace mainwindow {

class DeviceFrame : public Panel {
public:
    // Built on zone at its place in the left column, its controls added to registre in
    // design order; T translates in the window's language for the connected device type.
    DeviceFrame(QWidget* zone, ui::CaptionRegistry& registre, const ui::Translator& T);

    QString version() const;
    void montreVersion(const QString& texte);
    QString serie() const;
    void montreSerie(const QString& texte);
    QString tensionPile() const;
    // The version, the battery gauge and voltage of an identity reply.
    void montreIdentite(const loggerlink::IdentityReply& id);
    void montreHorloge(double secondes);
    void montreProchaineMesure(double secondes);
    // The card state the clock reply reports: its caption, black when present, red when absent.
    void montreCarteSD(bool presente);

    // The memory gauge: its range, and the fill of the memory pointers (records: the
    // loggers that count records rather than bytes).
    void montreCapacite(uint32_t capacite);
    int capacite() const;
    void montreRemplissage(const QString& valeur, int enregistrements, bool records);
    // The card loggers show the card state in place of the memory gauge.
    void disposition(bool carteSD);

    // The captions and texts of the device frame that the production report copies.
    void releve(service::ScreenReadings& r) const;

    // The rectangle of the panel in the window's area, in twips.
    static constexpr int kHautTwips = 2220;
    static constexpr int kBasTwips = 5250;

private:
    const ui::Translator& T;

    QLabel* SDCardState = nullptr;
    QLabel* Capacite = nullptr;
    QLabel* ValeurCapacite = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* Version = nullptr;
    QLabel* LabelNumeroSerie = nullptr;
    QLabel* NumeroSerie = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* DateCourante = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* ProchaineMesure = nullptr;
    QLabel* LabelTensionPile = nullptr;
    QLabel* TensionPile = nullptr;
    QLabel* VMIN = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    QLabel* VMAX = nullptr;
};

} // namespace mainwindow
