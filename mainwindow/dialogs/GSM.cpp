/*
 * Builds the dialog in its constructor, fills it from the configuration, and writes the pulse
 * value and unit back when they are accepted. The design table creates the controls first, the
 * grid then places them, and Form_Load reads the stored values and puts the captions into the
 * dialog's language. After that the handlers do the work: one ties the hours controls to the
 * presence box, the other checks the pulse entries before it stores them and closes the dialog.
 */
#include "mainwindow/dialogs/GSM.h"

#include "foundation/UserNumber.h"
#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "mainwindow/dialogs/Pictures.h"
#include "platform/ui/DesignTable.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mainwindow {

// etat is kept by reference and must outlive the dialog, while langue is copied. The translator T
// is built from both members, so they have to stay declared before it.
GSM::GSM(const loggerlink::DeviceState& etat, const QString& langue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      etat_(etat), langue_(langue)
{
    setObjectName("GSM");
    setWindowTitle("Paramètres GSM");
    // The grid below places every control.
    const ui::ControlSpec design[] = {
        {PIN, "PIN", nullptr, ui::kByLayout, ""},
        {LabelPIN, "LabelPIN", nullptr, ui::kByLayout, "PIN", ui::kHidden},
        {NumeroCentreAppel, "NumeroCentreAppel", nullptr, ui::kByLayout, "0033600000000000"},
        {LabelCentre, "LabelCentre", nullptr, ui::kByLayout, "N° du centre d'appel", ui::kHidden},
        {NumeroAppel1, "NumeroAppel1", nullptr, ui::kByLayout, ""},
        {LabelNumero1, "LabelNumero1", nullptr, ui::kByLayout, "Numero Appel 1", ui::kHidden},
        {NumeroAppel2, "NumeroAppel2", nullptr, ui::kByLayout, ""},
        {LabelNumero2, "LabelNumero2", nullptr, ui::kByLayout, "Numero Appel 2", ui::kHidden},
        {Presence, "Presence", nullptr, ui::kByLayout, "Signalisation Présence toute les "},
        {Valeurheures, "Valeurheures", nullptr, ui::kByLayout, "1"},
        {LabelHeures, "LabelHeures", nullptr, ui::kByLayout, "heures", ui::kHidden},
        {LabelImpulsion, "LabelImpulsion", nullptr, ui::kByLayout, "Valeur de l'impulsion"},
        {ValeurImpulsion, "ValeurImpulsion", nullptr, ui::kByLayout, ""},
        {ListeUnitesImpulsion, "ListeUnitesImpulsion", nullptr, ui::kByLayout, ""},
        {Valider, "Valider", nullptr, ui::kByLayout, "Valider"},
        {Sortir, "Sortir", nullptr, ui::kByLayout, "Quitter"},
        {Image1, "Image1", nullptr, ui::kByLayout, ""},
    };
    // The control pointers are null until this call has run, so each use of a control has to come
    // after it.
    ui::buildControls(this, design, registre_);
    PIN->setText(XML::LitConfig("GSM_PIN").value_or(QString()));
    PIN->setEchoMode(QLineEdit::Password);
    MontreImageProduit(*Image1);

    auto* g = new QGridLayout(this);
    g->addWidget(Image1, 0, 0, 4, 1, Qt::AlignTop);
    const std::pair<QLabel*, QLineEdit*> lignes[] = {{LabelPIN, PIN},
                                                     {LabelCentre, NumeroCentreAppel},
                                                     {LabelNumero1, NumeroAppel1},
                                                     {LabelNumero2, NumeroAppel2}};
    // rang is the next free grid row. The four label and box pairs take rows 0 to 3, beside the
    // picture that spans the same four rows; presence then gets row 4, the pulse value row 5 and
    // the buttons row 6.
    int rang = 0;
    for (const auto& [etiquette, zone] : lignes) {
        g->addWidget(etiquette, rang, 1);
        g->addWidget(zone, rang++, 2, 1, 2);
    }
    g->addWidget(Presence, rang, 1, 1, 2);
    g->addWidget(Valeurheures, rang, 3);
    g->addWidget(LabelHeures, rang++, 4);
    g->addWidget(LabelImpulsion, rang, 1);
    g->addWidget(ValeurImpulsion, rang, 2);
    g->addWidget(ListeUnitesImpulsion, rang++, 3);
    g->addWidget(Valider, rang, 2);
    g->addWidget(Sortir, rang, 3);
    // The dialog keeps to the layout's size hint, so it resizes itself when Presence_Click shows
    // or hides the hours.
    g->setSizeConstraint(QLayout::SetFixedSize);

    connect(Presence, &QCheckBox::toggled, this, [this] { Presence_Click(); });
    connect(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
    Form_Load();
}

void GSM::Form_Load()
{
    ValeurImpulsion->setText(XML::LitConfigTexte("valeur_impulsion"));
    XML::RemplitListe(langue_, "ListeUnitesImpulsion", *ListeUnitesImpulsion);
    // The list must be filled before an entry can be selected. A stored text that is not a number
    // converts to 0 and selects the first entry.
    ListeUnitesImpulsion->setCurrentIndex(XML::LitConfigTexte("unite_impulsion").toInt());

    registre_.TraduitTitres(T);
}

// Runs on each change of the box, by the user or by code. Clearing it overwrites the hours with 0,
// so checking it again shows 0 and not the earlier number.
void GSM::Presence_Click()
{
    const bool coche = Presence->isChecked();
    Valeurheures->setVisible(coche);
    LabelHeures->setVisible(coche);
    if (!coche)
        Valeurheures->setText("0");
}

void GSM::Valider_Click()
{
    // With no unit selected there is no item data to store: nothing is stored.
    if (!usernumber::parse(ValeurImpulsion->text()) || ListeUnitesImpulsion->currentIndex() < 0) {
        ui::Ui().MsgBox(T("La valeur de l'impulsion est incorrecte"), ui::Buttons::OK,
                        ui::IconKind::Exclamation, etat_.NomTavro);
        // The dialog stays open with its entries, and the configuration is untouched.
        return;
    }
    // The parse above only tests the text: what is stored is the text as typed, not the parsed
    // number.
    XML::EcritConfig("valeur_impulsion", ValeurImpulsion->text());
    XML::EcritConfig("unite_impulsion", QString::number(ListeUnitesImpulsion->currentData().toInt()));
    accept();
}

} // namespace mainwindow
