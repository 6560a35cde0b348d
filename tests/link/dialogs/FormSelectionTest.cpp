/*
 * Opens the product choice dialog in program folders of different names, because the folder name
 * decides which two of the four options show and which one holds by default. Each table case
 * starts from a fresh device state, clicks an option or none, confirms, and reads type and name
 * back from that same state. A last test calls the click handler directly, past what the buttons
 * allow.
 */
#include "link/dialogs/FormSelection.h"
#include "tests/platform/ui/QtPrinters.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using testsupport::control;

const QString kConfig = "<?xml version=\"1.0\"?><Configuration/>";

struct CasSelection {
    const char* dossier; // name pattern of the program folder
    int clic;            // option clicked after load, -1: none
    int32_t type;
    const char* nom;
    // Entry i belongs to the button named TypeTavro_i.
    std::array<bool, 4> visibles;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasSelection; otherwise a failing case is printed as raw bytes.
void PrintTo(const CasSelection& c, std::ostream* os)
{
    *os << c.dossier << " click " << c.clic;
}

class FormSelectionTest : public ::testing::TestWithParam<CasSelection> {};

TEST_P(FormSelectionTest, ShowsTheEditionsPairAndSetsTypeAndNameOnly)
{
    const CasSelection c = GetParam();
    testsupport::TemporaryProgramFolder dossier(kConfig, c.dossier);
    loggerlink::DeviceState etat;
    etat.UsbID = 0x1234;
    loggerlink::FormSelection f(etat);
    EXPECT_EQ(f.windowTitle(), "Product Selection");
    EXPECT_EQ(control<QPushButton>(f, "Selection")->text(), "Please select your product");
    EXPECT_EQ(f.parentWidget(), nullptr);
    // With -1 the default stands: a K508 folder then gives type 1 and "K508PT".
    if (c.clic >= 0)
        control<QRadioButton>(f, "TypeTavro_" + QString::number(c.clic))->click();
    control<QPushButton>(f, "Selection")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(etat.TypeTavro, c.type);
    EXPECT_EQ(etat.NomTavro, c.nom);
    EXPECT_FALSE(etat.Connected);
    EXPECT_EQ(etat.UsbID, 0x1234);
    // The dialog is never shown, so isVisible() would be false for every button; isHidden() tells
    // only which ones were hidden explicitly.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(!control<QRadioButton>(f, "TypeTavro_" + QString::number(i))->isHidden(), c.visibles[i])
            << i;
}

INSTANTIATE_TEST_SUITE_P(
    Editions, FormSelectionTest,
    ::testing::Values(CasSelection{"K508-XXXXXX", -1, 1, "K508PT", {true, true, false, false}},
                      CasSelection{"K508-XXXXXX", 1, 20, "K508FPT", {true, true, false, false}},
                      CasSelection{"tavro-XXXXXX", -1, 1, "Tavro", {false, false, true, true}},
                      CasSelection{"tavro-XXXXXX", 3, 20, "Tavro 33", {false, false, true, true}},
                      // The word in lower case only is not the K508 edition.
                      CasSelection{"k508-XXXXXX", -1, 1, "Tavro", {false, false, true, true}}));

TEST(FormSelection, EachRowKeepsItsOwnEditionAndOtherIndicesDoNothing)
{
    testsupport::TemporaryProgramFolder dossier(kConfig, "K508-XXXXXX");
    loggerlink::DeviceState etat;
    loggerlink::FormSelection f(etat);
    // Option 3 belongs to the other edition, yet its handler still gives "Tavro 33" in a K508
    // folder.
    f.TypeTavro_Click(3);
    EXPECT_EQ(etat.NomTavro, "Tavro 33");
    // 4 and -1 lie just outside the valid range 0 to 3.
    f.TypeTavro_Click(4);
    f.TypeTavro_Click(-1);
    EXPECT_EQ(etat.TypeTavro, 20);
    EXPECT_EQ(etat.NomTavro, "Tavro 33");
}

} // namespace
