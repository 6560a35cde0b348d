#pragma once
// The service strip of the main window, which only the wide window uncovers: the clock
// correction and the serial number, and the hidden tools (memory pointers, context and
// reset counter, flash records and page dump, flow and self tests, sensor detection).
// It owns these controls and speaks in values: the window's service procedures take what
// the technician typed and give it what the logger answered. Every command uses the
// link, so the window runs it under its busy guard.
#include "mainwindow/BusyGuard.h"
#include "mainwindow/Panel.h"
#include "platform/ui/DesignTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace service {
struct ResetCounter;
struct SelfTestTexts;
} // namespace service

namespace mainwindow {

class ServiceStrip : public Panel {
public:
    // The window's handler of each command button.
    struct Commands {
        std::function<void()> readContext;         // LireEeprom
        std::function<void()> readResets;          // Command2
        std::function<void()> programSerialNumber; // ProgNumeroSerie
        std::function<void()> clearSerialNumber;   // RAZNumeroSerie
        std::function<void()> applyCorrection;     // CommandCorrection
        std::function<void()> flowTestOn;          // TestDebitON
        std::function<void()> flowTestOff;         // TestDebitOFF
        std::function<void()> readSensorDetection; // LireValeurDetectionCapteur
        std::function<void()> selfTest;            // Test
        std::function<void()> dumpPages;           // LireValeursPage
        std::function<void()> readFlash;           // LireLaFlash
        std::function<void()> writeFlash;          // EcrireLaFlash
    };
    // Two numbers as typed in a pair of boxes.
    using TypedPair = std::pair<QString, QString>;

    // Built on zone, whose size is the window's area, its controls added to registry in
    // design order.
    ServiceStrip(QWidget* zone, ui::CaptionRegistry& registry);
    // Each command button runs its handler under a hold of guard.
    void connectCommands(BusyGuard& guard, const Commands& commands);

    // The clock correction: the period typed, the correction the logger holds or was
    // given, and the period it gives.
    QString periodTyped() const;
    void showCorrection(const QString& correction);
    void showPeriod(const QString& period);
    // The serial number to program.
    QString serialNumberTyped() const;
    void typeSerialNumber(const QString& text);

    // The memory pointers, page and offset each.
    void showWritePointer(uint16_t page, uint16_t offset);
    void showReadPointer(uint16_t page, uint16_t offset);
    void showResets(const service::ResetCounter& resets);

    // The first and last page of a dump, the page and offset of one record, and the
    // record's eight values as typed or read; showRecord with empty texts clears it.
    TypedPair pageRange() const;
    TypedPair flashAddress() const;
    QString rawRecord() const;
    void showRecord(const QString& raw, const QString& decoded);
    // The dump's button is disabled while a dump runs.
    void enablePageDump(bool enabled);

    // The self test's code and measure (empty texts: cleared), the sensor detection.
    void showSelfTest(const service::SelfTestTexts& result);
    void showSensorDetection(const QString& text);

    // The left edge of the strip in the window's area, in twips: the narrow window's
    // outer width ends there.
    static constexpr int kLeftTwips = 9300;

private:
    QLabel* Labelcorrection = nullptr;
    std::array<QLineEdit*, 2> ValeurCorrection{};
    QPushButton* CommandCorrection = nullptr;
    QLabel* LabelSaisieNSerie = nullptr;
    QLineEdit* ValeurNumeroSerie = nullptr;
    QPushButton* ProgNumeroSerie = nullptr;
    QPushButton* RAZNumeroSerie = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* LabelEcriture = nullptr;
    QLineEdit* PageEcriture = nullptr;
    QLineEdit* BufferEcriture = nullptr;
    QLabel* LabelLecture = nullptr;
    QLineEdit* PageLecture = nullptr;
    QLineEdit* BufferLecture = nullptr;
    QPushButton* TestDebitON = nullptr;
    QPushButton* TestDebitOFF = nullptr;
    QPushButton* LireEeprom = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* LabelNombredereset = nullptr;
    QLineEdit* NbReset = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* DateDernierReset = nullptr;
    QPushButton* LireLaFlash = nullptr;
    QPushButton* EcrireLaFlash = nullptr;
    QLineEdit* page = nullptr;
    QLineEdit* offset = nullptr;
    QLineEdit* resultat = nullptr;
    QLineEdit* ResultatMesure = nullptr;
    QPushButton* LireValeursPage = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* PageDebut = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* PageFin = nullptr;
    QGroupBox* FrameTest = nullptr;
    QLabel* codetest = nullptr;
    QLineEdit* Valeurcodetest = nullptr;
    QLabel* ResultatTest = nullptr;
    QLineEdit* Mesuretest = nullptr;
    QPushButton* Test = nullptr;
    QPushButton* LireValeurDetectionCapteur = nullptr;
    QLineEdit* ValeurDetectionCapteur = nullptr;
    QLabel* labelecart = nullptr;
};

} // namespace mainwindow
