#include "mainwindow/dialogs/GSM.h"

#include "foundation/Message.h"
#include "foundation/UserNumber.h"
#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "mainwindow/dialogs/Pictures.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mainwindow {

namespace {

QLabel* LabelCache(const QString& nom, const QString& legende, QWidget* parent)
{
    auto* l = new QLabel(legende, parent);
    l->setObjectName(nom);
    l->hide();
    return l;
}

QLineEdit* Zone(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* z = new QLineEdit(texte, parent);
    z->setObjectName(nom);
    return z;
}

} // namespace

GSM::GSM(const liaison::EtatAppareil& etat, const QString& langue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      PIN(Zone("PIN", XML::LitConfig("GSM_PIN").value_or(QString()), this)),
      LabelPIN(LabelCache("LabelPIN", "PIN", this)),
      NumeroCentreAppel(Zone("NumeroCentreAppel", "0033600000000000", this)),
      LabelCentre(LabelCache("LabelCentre", "N° du centre d'appel", this)),
      NumeroAppel1(Zone("NumeroAppel1", "", this)),
      LabelNumero1(LabelCache("LabelNumero1", "Numero Appel 1", this)),
      NumeroAppel2(Zone("NumeroAppel2", "", this)),
      LabelNumero2(LabelCache("LabelNumero2", "Numero Appel 2", this)),
      Presence(new QCheckBox("Signalisation Présence toute les ", this)),
      Valeurheures(Zone("Valeurheures", "1", this)), LabelHeures(LabelCache("LabelHeures", "heures", this)),
      LabelImpulsion(new QLabel("Valeur de l'impulsion", this)),
      ValeurImpulsion(Zone("ValeurImpulsion", "", this)), ListeUnitesImpulsion(new QComboBox(this)),
      Valider(new QPushButton("Valider", this)), Sortir(new QPushButton("Quitter", this)),
      Image1(new QLabel(this)), etat_(etat), langue_(langue)
{
    setObjectName("GSM");
    setWindowTitle("Paramètres GSM");
    PIN->setEchoMode(QLineEdit::Password);
    Presence->setObjectName("Presence");
    LabelImpulsion->setObjectName("LabelImpulsion");
    ListeUnitesImpulsion->setObjectName("ListeUnitesImpulsion");
    Valider->setObjectName("Valider");
    Sortir->setObjectName("Sortir");
    Image1->setObjectName("Image1");
    MontreImageProduit(*Image1);

    auto* g = new QGridLayout(this);
    g->addWidget(Image1, 0, 0, 4, 1, Qt::AlignTop);
    const std::pair<QLabel*, QLineEdit*> lignes[] = {{LabelPIN, PIN},
                                                     {LabelCentre, NumeroCentreAppel},
                                                     {LabelNumero1, NumeroAppel1},
                                                     {LabelNumero2, NumeroAppel2}};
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
    g->setSizeConstraint(QLayout::SetFixedSize);

    connect(Presence, &QCheckBox::toggled, this, [this] { Presence_Click(); });
    connect(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
    Form_Load();
}

QString GSM::T(const QString& cle, const QString& defaut) const
{
    return Message::TexteTraduit(langue_, cle, static_cast<int16_t>(etat_.TypeTavro), defaut);
}

void GSM::Form_Load()
{
    ValeurImpulsion->setText(XML::LitConfigTexte("valeur_impulsion"));
    XML::RemplitListe(langue_, "ListeUnitesImpulsion", *ListeUnitesImpulsion);
    ListeUnitesImpulsion->setCurrentIndex(XML::LitConfigTexte("unite_impulsion").toInt());

    for (QLabel* l : {LabelPIN, LabelCentre, LabelNumero1, LabelNumero2, LabelHeures, LabelImpulsion})
        l->setText(T(l->objectName(), l->text()));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{Presence, Valider, Sortir})
        b->setText(T(b->objectName(), b->text()));
}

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
        ui::Ui().MsgBox(T("La valeur de l'impulsion est incorrecte", QString()), ui::Boutons::OK,
                        ui::Icone::Exclamation, etat_.NomTavro);
        return;
    }
    XML::EcritConfig("valeur_impulsion", ValeurImpulsion->text());
    XML::EcritConfig("unite_impulsion", QString::number(ListeUnitesImpulsion->currentData().toInt()));
    accept();
}

} // namespace mainwindow
