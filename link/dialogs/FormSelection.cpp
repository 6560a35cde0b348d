/*
 * Asks which product is in use and writes the answer straight into the shared DeviceState. The
 * radio buttons come from one table, of which only the running edition's entries are shown. A
 * choice takes effect as soon as its button is checked; the push button merely accepts the dialog.
 */
#include "link/dialogs/FormSelection.h"

#include "foundation/General.h"
#include "foundation/ProgramFolder.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace loggerlink {

namespace {

struct Option {
    const char* legende;
    int32_t code;
    bool editionK508;
};
// A position here is also the button's index, and Form_Load's defaults 0 and 2 are each edition's
// first entry, so reordering the table means changing them.
constexpr std::array<Option, 4> kOptions{{
    {"K508PT", 1, true},
    {"K508FPT", 20, true},
    {"Tavro", 1, false},
    {"Tavro-33", 20, false},
}};

} // namespace

FormSelection::FormSelection(DeviceState& etat)
    : QDialog(nullptr), Selection(new QPushButton("Please select your product", this)), etat_(etat)
{
    setObjectName("FormSelection");
    setWindowTitle("Product Selection");
    auto* colonne = new QVBoxLayout(this);
    for (int i = 0; i < static_cast<int>(kOptions.size()); ++i) {
        TypeTavro[i] = new QRadioButton(kOptions[i].legende, this);
        TypeTavro[i]->setObjectName(QString("TypeTavro_%1").arg(i));
        colonne->addWidget(TypeTavro[i]);
        // toggled also fires for the button that loses the choice, hence the test.
        connect(TypeTavro[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            if (coche)
                TypeTavro_Click(i);
        });
    }
    Selection->setObjectName("Selection");
    colonne->addWidget(Selection);
    connect(Selection, &QPushButton::clicked, this, [this] { Selection_Click(); });
    // Must follow the connections: checking the default runs TypeTavro_Click, so the state holds a
    // product even if no button is clicked.
    Form_Load();
}

void FormSelection::Form_Load()
{
    const bool k508 = programfolder::isK508Edition();
    for (int i = 0; i < static_cast<int>(kOptions.size()); ++i)
        TypeTavro[i]->setVisible(kOptions[i].editionK508 == k508);
    TypeTavro[k508 ? 0 : 2]->setChecked(true);
}

void FormSelection::TypeTavro_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(kOptions.size()))
        return;
    const Option& o = kOptions[index];
    etat_.TypeTavro = o.code;
    etat_.NomTavro = General::NomTypeAppareil(o.code, o.editionK508);
}

void FormSelection::Selection_Click()
{
    accept();
}

} // namespace loggerlink
