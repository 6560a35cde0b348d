// A window built from its design table, captioned and given its tips through a translator.
#include "platform/ui/DesignTable.h"

#include <QDateEdit>
#include <QHash>
#include <QListWidget>
#include <array>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using ui::ControlKind;

// A small window of every kind of control; the frame Cadre holds a label, a box and the
// two elements of an array.
struct Fenetre {
    // Parent of the controls: Qt deletes them with it, so the raw pointers below own nothing and
    // are valid only as long as this window lives.
    QWidget zone;
    QGroupBox* Cadre = nullptr;
    QLabel* LabelSeuil = nullptr;
    QLineEdit* Seuil = nullptr;
    // Both elements carry the same name and key, "Sens"; their place in the array tells them
    // apart.
    std::array<QRadioButton*, 2> Sens{};
    QPushButton* Lire = nullptr;
    QCheckBox* Avance = nullptr;
    QLabel* LabelUnite = nullptr;
    ui::Image* Image1 = nullptr;
    QComboBox* Liste = nullptr;
    QListWidget* Appareils = nullptr;
    QDateEdit* Date = nullptr;
    QProgressBar* Jauge = nullptr;
    QScrollBar* Lissage = nullptr;
    QFrame* Zone = nullptr;
    QPlainTextEdit* Notes = nullptr;
    // Receives one entry per table row, in table order, which the tests compare with the table.
    ui::CaptionRegistry registre;

    Fenetre()
    {
        // A row gives the pointer to fill, the name, the frame's name (nullptr for the window
        // itself), the rectangle in twips and the caption; a visibility flag and a translation key
        // may follow. The pointers are still null here and are filled by the build. Cadre's row
        // stands before the rows that name it as their frame.
        const ui::ControlSpec design[] = {
            {Cadre, "Cadre", nullptr, {150, 300, 3000, 1500}, "Réglages"},
            {LabelSeuil, "LabelSeuil", "Cadre", {120, 240, 900, 255}, "Seuil (bar)"},
            {Seuil, "Seuil", "Cadre", {1080, 232, 600, 285}, "0"},
            {Sens[0], "Sens", "Cadre", {120, 600, 900, 255}, "Au dessus"},
            {Sens[1], "Sens", "Cadre", {1080, 600, 900, 255}, "Au dessous"},
            {Lire, "Lire", nullptr, {3300, 300, 1500, 375}, "Lire", ui::kHidden},
            {Avance, "Avance", nullptr, {3300, 750, 1500, 255}, "Avancé"},
            {LabelUnite, "LabelUnite", nullptr, {3300, 1050, 1500, 255}, "Unité", true, "LabelSeuil"},
            {Image1, "Image1", nullptr, {0, 0, 135, 135}, ""},
            {Liste, "Liste", nullptr, ui::kByLayout, ""},
            {Appareils, "Appareils", nullptr, ui::kByLayout, ""},
            {Date, "Date", nullptr, ui::kByLayout, ""},
            {Jauge, "Jauge", nullptr, ui::kByLayout, ""},
            {Lissage, "Lissage", nullptr, ui::kByLayout, ""},
            {Zone, "Zone", nullptr, ui::kByLayout, ""},
            {Notes, "Notes", nullptr, ui::kByLayout, "Première ligne"},
        };
        // After this call the pointers can be used and the registry is full; the tests dereference
        // the controls without a null check.
        ui::buildControls(&zone, design, registre);
    }
};

TEST(DesignTable, BuildsEachControlNamedPlacedInPixelsAndShownAsTheTableSays)
{
    Fenetre f;
    EXPECT_EQ(f.Cadre->parentWidget(), &f.zone);
    // At 15 twips to the pixel, {150, 300, 3000, 1500} becomes 10, 20, 200, 100.
    EXPECT_EQ(f.Cadre->geometry(), QRect(10, 20, 200, 100));
    EXPECT_EQ(f.Cadre->title(), QStringLiteral("Réglages"));
    // Within its frame, each rectangle converts to the nearest pixel.
    EXPECT_EQ(f.Seuil->parentWidget(), f.Cadre);
    // 1080 / 15 = 72, 232 / 15 = 15.47 gives 15, 600 / 15 = 40 and 285 / 15 = 19. The position is
    // relative to the frame, not to the window.
    EXPECT_EQ(f.Seuil->geometry(), QRect(72, 15, 40, 19));
    EXPECT_EQ(f.Seuil->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Sens[1]->parentWidget(), f.Cadre);
    EXPECT_EQ(f.Sens[1]->objectName(), QStringLiteral("Sens"));
    EXPECT_EQ(f.Sens[1]->text(), QStringLiteral("Au dessous"));
    // The row's separate key changes what the label is translated under, not its object name.
    EXPECT_EQ(f.LabelUnite->objectName(), QStringLiteral("LabelUnite"));
    EXPECT_EQ(f.Notes->toPlainText(), QStringLiteral("Première ligne"));
    // isHidden tells whether a control was hidden explicitly. It works on a window that is never
    // shown, where isVisible would be false for every control.
    EXPECT_TRUE(f.Lire->isHidden());
    EXPECT_FALSE(f.Avance->isHidden());
    // A control that a layout places is not shrunk to the empty rectangle.
    EXPECT_FALSE(f.Liste->size().isEmpty());
    EXPECT_TRUE(f.Image1->hasScaledContents());

    // Tab runs in table order, frame contents where the frame is.
    std::vector<QWidget*> ordre;
    // The focus chain is a ring, so the walk ends when it is back at the window. Composite
    // controls put inner widgets of their own in it, with no name or a name starting with "qt_";
    // these are skipped to leave the table's controls.
    for (QWidget* w = f.zone.nextInFocusChain(); w != &f.zone; w = w->nextInFocusChain()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            ordre.push_back(w);
    }
    const std::vector<QWidget*> attendu = {f.Cadre,  f.LabelSeuil, f.Seuil,  f.Sens[0], f.Sens[1],   f.Lire,
                                           f.Avance, f.LabelUnite, f.Image1, f.Liste,   f.Appareils, f.Date,
                                           f.Jauge,  f.Lissage,    f.Zone,   f.Notes};
    EXPECT_EQ(ordre, attendu);
}

TEST(DesignTable, EachControlIsRegisteredUnderItsKeyWithTheKindOfItsClass)
{
    Fenetre f;
    // The kind follows the class of the control: a QLineEdit and a QPlainTextEdit are both a
    // TextBox, while a QGroupBox is a Frame and a plain QFrame a Panel. "LabelSeuil" comes twice
    // because LabelUnite's row borrows that key.
    const std::vector<std::pair<QString, ControlKind>> attendu = {
        {"Cadre", ControlKind::Frame},       {"LabelSeuil", ControlKind::Label},
        {"Seuil", ControlKind::TextBox},     {"Sens", ControlKind::Option},
        {"Sens", ControlKind::Option},       {"Lire", ControlKind::Button},
        {"Avance", ControlKind::CheckBox},   {"LabelSeuil", ControlKind::Label},
        {"Image1", ControlKind::Picture},    {"Liste", ControlKind::ComboBox},
        {"Appareils", ControlKind::ListBox}, {"Date", ControlKind::DatePicker},
        {"Jauge", ControlKind::Gauge},       {"Lissage", ControlKind::ScrollBar},
        {"Zone", ControlKind::Panel},        {"Notes", ControlKind::TextBox}};
    std::vector<std::pair<QString, ControlKind>> inscrits;
    for (const ui::CaptionRegistry::Entry& e : f.registre.entries())
        inscrits.emplace_back(e.key, e.kind);
    EXPECT_EQ(inscrits, attendu);
    // Counted from zero, entry 7 is LabelUnite: the entry has the borrowed key but points to its
    // own control.
    EXPECT_EQ(f.registre.entries()[7].object, f.LabelUnite);
}

// A translator with config.xml's way with a missing key: the first lookup adds it with
// its fallback and gives the empty text, later ones give the fallback.
struct Traductions {
    // Starts with the translations a test supplies and grows by each key that was missing.
    QHash<QString, QString> textes;
    std::vector<std::pair<QString, QString>> demandes; // (key, fallback), in order

    // The returned function keeps a pointer to this object, so the object must outlive each use of
    // it.
    ui::Translator traducteur()
    {
        return [this](const QString& cle, const QString& defaut) {
            // Recorded before the lookup, so found and missing keys both appear in the list.
            demandes.emplace_back(cle, defaut);
            if (const auto t = textes.constFind(cle); t != textes.cend())
                return *t;
            // With an empty fallback the key itself is stored, so a later lookup of that key does
            // not give an empty text.
            textes.insert(cle, defaut.isEmpty() ? cle : defaut);
            return QString();
        };
    }
};

TEST(DesignTable, CaptionsTakeTheTranslationOfTheirKeyAndOnlyControlsWithACaptionAskForOne)
{
    Fenetre f;
    Traductions t;
    // Seuil and Image1 have a translation ready but must not ask for it: a text box's content and
    // a picture are not captions.
    t.textes = {{"Cadre", "Settings"}, {"LabelSeuil", "Threshold"}, {"Sens", "Direction"},
                {"Lire", "Read"},      {"Seuil", "never asked"},    {"Image1", "never asked"}};
    // The second argument names a key left out of the pass, so Avance neither asks nor changes.
    f.registre.TraduitTitres(t.traducteur(), QStringLiteral("Avance"));

    // LabelUnite asks under "LabelSeuil" but offers its own caption, "Unité", as the fallback. The
    // two Sens options each ask, with different fallbacks.
    const std::vector<std::pair<QString, QString>> demandes = {
        {"Cadre", "Réglages"}, {"LabelSeuil", "Seuil (bar)"}, {"Sens", "Au dessus"}, {"Sens", "Au dessous"},
        {"Lire", "Lire"},      {"LabelSeuil", "Unité"}};
    EXPECT_EQ(t.demandes, demandes);
    EXPECT_EQ(f.Cadre->title(), QStringLiteral("Settings"));
    EXPECT_EQ(f.Sens[1]->text(), QStringLiteral("Direction"));
    EXPECT_EQ(f.LabelUnite->text(), QStringLiteral("Threshold"));
    EXPECT_EQ(f.Avance->text(), QStringLiteral("Avancé")); // the exception keeps its own
    EXPECT_EQ(f.Seuil->text(), QStringLiteral("0"));
}

TEST(DesignTable, AMissingKeyLeavesAnEmptyCaptionThenItsDesignCaption)
{
    Fenetre f;
    Traductions t;
    // No key is known yet, so this pass empties the captions and stores their fallbacks; the
    // second pass finds them.
    f.registre.TraduitTitres(t.traducteur());
    EXPECT_EQ(f.Avance->text(), QString());
    EXPECT_EQ(t.textes.value("Avance"), QStringLiteral("Avancé"));
    f.registre.TraduitTitres(t.traducteur());
    EXPECT_EQ(f.Avance->text(), QStringLiteral("Avancé"));
}

TEST(DesignTable, HelpTipsGoToInputControlsOnlyAndAllAreClearedWithoutHelp)
{
    Fenetre f;
    Traductions t;
    t.textes = {{"AIDE_Lire", "Reads the logger"}, {"AIDE_LabelSeuil", "never asked"}};
    // A tip set outside the registry, to see that turning help on leaves labels alone and turning
    // it off clears them too.
    f.LabelSeuil->setToolTip(QStringLiteral("design tip"));
    f.registre.ChangeBulles(true, t.traducteur());
    EXPECT_EQ(f.Lire->toolTip(), QStringLiteral("Reads the logger"));
    EXPECT_EQ(f.LabelSeuil->toolTip(), QStringLiteral("design tip"));
    std::vector<QString> demandees;
    for (const auto& d : t.demandes) {
        demandees.push_back(d.first);
        // mid(5) cuts the five characters of "AIDE_", which leaves the control's key.
        EXPECT_EQ(d.second, d.first.mid(5)); // the fallback is the key
    }
    // Both Sens options ask. Labels, frames, the picture, the list box, the gauge and the scroll
    // bar do not.
    const std::vector<QString> attendu = {"AIDE_Seuil",  "AIDE_Sens",  "AIDE_Sens", "AIDE_Lire",
                                          "AIDE_Avance", "AIDE_Liste", "AIDE_Date", "AIDE_Notes"};
    EXPECT_EQ(demandees, attendu);

    f.registre.ChangeBulles(true, t.traducteur());
    EXPECT_EQ(f.Date->toolTip(), QStringLiteral("Date")); // missing at first, its name from then on

    // Without help no text is needed: each registered control loses its tip, the label's design
    // tip included.
    f.registre.ChangeBulles(false, t.traducteur());
    for (const ui::CaptionRegistry::Entry& e : f.registre.entries())
        EXPECT_TRUE(static_cast<QWidget*>(e.object)->toolTip().isEmpty()) << e.key.toStdString();
}

} // namespace
