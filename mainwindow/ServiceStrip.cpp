/*
 * Builds the controls for clock correction, serial number, memory pointers, resets, flash access
 * and tests at the right of the main window, and exchanges their contents with the rest of the
 * program as plain values. A click goes through connectCommands to a handler supplied from
 * outside; such a handler can read what was typed through the getters and put its result back
 * through the show methods. The strip talks to no device itself and checks no input. The only
 * state it handles here is what the controls hold, so a getter returns the current text, whether
 * it was typed or set by code.
 */
#include "mainwindow/ServiceStrip.h"

#include "foundation/Gestion_Date.h"
#include "mainwindow/GuardedConnection.h"
#include "platform/ui/Twips.h"
#include "service/functions/ContexteEEprom.h"
#include "service/functions/ServiceTests.h"

namespace mainwindow {

// The table gives positions in the window's own twips and subtracts kLeftTwips, because child
// widgets are placed relative to the strip. For example, the two correction fields run from 11430
// to 12480 + 975 = 13455, which is also the right edge of the button below them, 11430 + 2025.
// Controls that name FrameTest as parent are placed relative to that frame instead, so nothing is
// subtracted, and they need no kHidden because a hidden parent hides its children. FrameTest must
// stay ahead of them in the table.
ServiceStrip::ServiceStrip(QWidget* zone, ui::CaptionRegistry& registry) : Panel(zone)
{
    // From the narrow window's edge to the right and the bottom of the window's area.
    setGeometry(ui::twipsToPixels(kLeftTwips), 0, zone->width() - ui::twipsToPixels(kLeftTwips),
                zone->height());
    // Design order; frames come before the controls they hold. The strip's own rectangles
    // start at its left edge, which is a whole pixel, so each control keeps the pixel
    // place it has in the window's area.
    constexpr int g = kLeftTwips;
    // clang-format off
    const ui::ControlSpec design[] = {
        // Clock correction and serial number, wholly beyond the narrow window's outer
        // width, however thin the frame is.
        {Labelcorrection, "Labelcorrection", nullptr, {9330 - g, 240, 2040, 255}, "Time Correction (s)"},
        {ValeurCorrection[0], "ValeurCorrection", nullptr, {11430 - g, 210, 975, 285}, ""},
        {ValeurCorrection[1], "ValeurCorrection", nullptr, {12480 - g, 210, 975, 285}, ""},
        {CommandCorrection, "CommandCorrection", nullptr, {11430 - g, 570, 2025, 285}, "Apply Correction"},
        {LabelSaisieNSerie, "LabelSaisieNSerie", nullptr, {9330 - g, 1020, 2040, 255}, "Serial number Input"},
        {ValeurNumeroSerie, "ValeurNumeroSerie", nullptr, {11430 - g, 990, 2025, 285}, ""},
        {ProgNumeroSerie, "ProgNumeroSerie", nullptr, {9330 - g, 1380, 2025, 285}, "Program serial number"},
        {RAZNumeroSerie, "RAZNumeroSerie", nullptr, {11430 - g, 1380, 2025, 285}, "Serial number RAZ  "},
        // Hidden: memory pointers, tests, context, flash. Some of them start a little
        // left of the strip's edge, where they never show.
        {Label16, "Label16", nullptr, {10200 - g, 1800, 900, 255}, "Page", ui::kHidden},
        {Label17, "Label17", nullptr, {11160 - g, 1800, 900, 255}, "Buffer", ui::kHidden},
        {LabelEcriture, "LabelEcriture", nullptr, {9240 - g, 2100, 900, 255}, "LabelEcriture", ui::kHidden},
        {PageEcriture, "PageEcriture", nullptr, {10200 - g, 2070, 900, 285}, "", ui::kHidden},
        {BufferEcriture, "BufferEcriture", nullptr, {11160 - g, 2070, 900, 285}, "", ui::kHidden},
        {LabelLecture, "LabelLecture", nullptr, {9240 - g, 2430, 900, 255}, "LabelLecture", ui::kHidden},
        {PageLecture, "PageLecture", nullptr, {10200 - g, 2400, 900, 285}, "", ui::kHidden},
        {BufferLecture, "BufferLecture", nullptr, {11160 - g, 2400, 900, 285}, "", ui::kHidden},
        {TestDebitON, "TestDebitON", nullptr, {12330 - g, 2805, 1170, 465}, "Test Debit ON", ui::kHidden},
        {TestDebitOFF, "TestDebitOFF", nullptr, {12330 - g, 3255, 1170, 465}, "Test Debit OFF", ui::kHidden},
        {LireEeprom, "LireEeprom", nullptr, {9240 - g, 2805, 2415, 255}, "Lire contexte", ui::kHidden},
        {Command2, "Command2", nullptr, {9240 - g, 3135, 2415, 255}, "Lire les resets", ui::kHidden},
        {LabelNombredereset, "LabelNombredereset", nullptr, {9240 - g, 3480, 1620, 255},
         "Nombre de reset", ui::kHidden},
        {NbReset, "NbReset", nullptr, {10920 - g, 3450, 1200, 285}, "", ui::kHidden},
        {Label13, "Label13", nullptr, {9240 - g, 3810, 1620, 255}, "Date de dernier reset", ui::kHidden},
        {DateDernierReset, "DateDernierReset", nullptr, {10920 - g, 3780, 2400, 285}, "", ui::kHidden},
        {LireLaFlash, "LireLaFlash", nullptr, {9240 - g, 4200, 1950, 255}, "Lire la flash", ui::kHidden},
        {EcrireLaFlash, "EcrireLaFlash", nullptr, {11280 - g, 4200, 1950, 255}, "Ecrire  la flash", ui::kHidden},
        {page, "page", nullptr, {9240 - g, 4530, 900, 285}, "0", ui::kHidden},
        {offset, "offset", nullptr, {10200 - g, 4530, 900, 285}, "0", ui::kHidden},
        {resultat, "resultat", nullptr, {11160 - g, 4530, 2280, 285}, "", ui::kHidden},
        {ResultatMesure, "ResultatMesure", nullptr, {9240 - g, 4890, 4200, 285}, "", ui::kHidden},
        {LireValeursPage, "LireValeursPage", nullptr, {9240 - g, 5250, 2415, 255},
         "Lire les valeurs par page", ui::kHidden},
        {Label11, "Label11", nullptr, {9240 - g, 5580, 1320, 255}, "Page de début", ui::kHidden},
        {PageDebut, "PageDebut", nullptr, {10620 - g, 5550, 700, 285}, "", ui::kHidden},
        {Label12, "Label12", nullptr, {11400 - g, 5580, 1140, 255}, "Page de fin", ui::kHidden},
        {PageFin, "PageFin", nullptr, {12600 - g, 5550, 700, 285}, "", ui::kHidden},
        {FrameTest, "FrameTest", nullptr, {9195 - g, 5940, 4215, 960}, "Auto Test", ui::kHidden},
        {codetest, "codetest", "FrameTest", {105, 255, 1560, 255}, "Code du test"},
        {Valeurcodetest, "Valeurcodetest", "FrameTest", {2625, 225, 1305, 285}, ""},
        {ResultatTest, "ResultatTest", "FrameTest", {75, 555, 1560, 255}, "Mesure Test (points)"},
        {Mesuretest, "Mesuretest", "FrameTest", {2625, 525, 1305, 285}, ""},
        {Test, "Test", "FrameTest", {1305, 1020, 2055, 150}, "Résultats du test"},
        {LireValeurDetectionCapteur, "LireValeurDetectionCapteur", nullptr, {9315 - g, 7005, 2445, 255},
         "Lire Valeur Detection Capteur", ui::kHidden},
        {ValeurDetectionCapteur, "ValeurDetectionCapteur", nullptr, {12060 - g, 7005, 1410, 285},
         "", ui::kHidden},
        {labelecart, "labelecart", nullptr, {9240 - g, 7440, 1000, 255}, "--", ui::kHidden},
    };
    // clang-format on
    ui::buildControls(this, design, registry);
    // These two fields only display the self-test's result. Disabling them stops typing, while
    // showSelfTest can still set their text.
    Valeurcodetest->setEnabled(false);
    Mesuretest->setEnabled(false);
}

// Ties each button in the table to its handler, with the same guard passed for the whole set, so
// the commands share one busy state. A new service button needs both an entry here and a member in
// Commands.
void ServiceStrip::connectCommands(BusyGuard& guard, const Commands& commands)
{
    // The table holds the address of each handler, so no std::function is copied to build it.
    // Those addresses point into commands, which must therefore outlive the loop below.
    const std::pair<QPushButton*, const std::function<void()>*> boutons[] = {
        {LireEeprom, &commands.readContext},
        {Command2, &commands.readResets},
        {ProgNumeroSerie, &commands.programSerialNumber},
        {RAZNumeroSerie, &commands.clearSerialNumber},
        {CommandCorrection, &commands.applyCorrection},
        {TestDebitON, &commands.flowTestOn},
        {TestDebitOFF, &commands.flowTestOff},
        {LireValeurDetectionCapteur, &commands.readSensorDetection},
        {Test, &commands.selfTest},
        {LireValeursPage, &commands.dumpPages},
        {LireLaFlash, &commands.readFlash},
        {EcrireLaFlash, &commands.writeFlash},
    };
    for (const auto& [bouton, handler] : boutons)
        ConnectGuarded(guard, bouton, this, *handler);
}

QString ServiceStrip::periodTyped() const
{
    // Both correction fields share one object name and differ only by index: 0 shows the
    // correction, 1 holds the period.
    return ValeurCorrection[1]->text();
}

void ServiceStrip::showCorrection(const QString& correction)
{
    ValeurCorrection[0]->setText(correction);
}

// Writes to the same field that periodTyped reads, so a value shown here replaces what the user
// had typed and is what the next read returns.
void ServiceStrip::showPeriod(const QString& period)
{
    ValeurCorrection[1]->setText(period);
}

QString ServiceStrip::serialNumberTyped() const
{
    return ValeurNumeroSerie->text();
}

// Sets the input field as if the user had typed the number; serialNumberTyped can't tell the two
// apart.
void ServiceStrip::typeSerialNumber(const QString& text)
{
    ValeurNumeroSerie->setText(text);
}

// The parameters page and offset hide the controls of the same names inside this method and
// showReadPointer. The numbers go to the pointer fields, and the flash address fields are left
// alone.
void ServiceStrip::showWritePointer(uint16_t page, uint16_t offset)
{
    PageEcriture->setText(QString::number(page));
    BufferEcriture->setText(QString::number(offset));
}

void ServiceStrip::showReadPointer(uint16_t page, uint16_t offset)
{
    PageLecture->setText(QString::number(page));
    BufferLecture->setText(QString::number(offset));
}

void ServiceStrip::showResets(const service::ResetCounter& resets)
{
    NbReset->setText(QString::number(resets.nombre));
    // The last reset arrives as a count of seconds and is turned into a date text for display.
    DateDernierReset->setText(Gestion_Date::SecondesEnDate(resets.dernier));
}

// Returns the first and last page as raw text, in that order. Both fields start empty, so the
// caller must cope with empty or non-numeric text and with a first page above the last.
ServiceStrip::TypedPair ServiceStrip::pageRange() const
{
    return {PageDebut->text(), PageFin->text()};
}

ServiceStrip::TypedPair ServiceStrip::flashAddress() const
{
    // Here page and offset are the input controls, both starting at "0". The pair has the same
    // type as the one from pageRange but means page then offset, so the two must not be swapped.
    return {page->text(), offset->text()};
}

// Reads back the field that showRecord fills, so an edit made there since is included. The decoded
// text beside it does not follow such an edit; it changes only with the next showRecord.
QString ServiceStrip::rawRecord() const
{
    return resultat->text();
}

void ServiceStrip::showRecord(const QString& raw, const QString& decoded)
{
    resultat->setText(raw);
    ResultatMesure->setText(decoded);
}

// Affects only the button that starts the dump; the two page fields stay as they are.
void ServiceStrip::enablePageDump(bool enabled)
{
    LireValeursPage->setEnabled(enabled);
}

// Both texts arrive ready for display, so any formatting belongs to whoever builds the
// SelfTestTexts.
void ServiceStrip::showSelfTest(const service::SelfTestTexts& result)
{
    Valeurcodetest->setText(result.code);
    Mesuretest->setText(result.mesure);
}

void ServiceStrip::showSensorDetection(const QString& text)
{
    ValeurDetectionCapteur->setText(text);
}

} // namespace mainwindow
