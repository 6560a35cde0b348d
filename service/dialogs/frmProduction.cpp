#include "service/dialogs/frmProduction.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/Message.h"
#include "foundation/ProgramFolder.h"
#include "platform/ui/DesignFont.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace service {

namespace {

void Place(QWidget* w, const char* nom, int x, int y, int l, int h)
{
    w->setObjectName(QString::fromLatin1(nom));
    w->setGeometry(ui::twipsToPixels(x), ui::twipsToPixels(y), ui::twipsToPixels(l), ui::twipsToPixels(h));
}

} // namespace

frmProduction::frmProduction(const liaison::EtatAppareil& etat, const QString& langue)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      LabelNumeroCommande(new QLabel(QStringLiteral("N° de Commande"), this)), Commande(new QLineEdit(this)),
      Commentaires(new QPlainTextEdit(this)), PrintReport(new QPushButton(QStringLiteral("Rapport"), this)),
      etat_(etat), langue_(langue)
{
    setObjectName(QStringLiteral("frmProduction"));
    setWindowTitle(QStringLiteral("Production"));
    ui::setDesignFont(this);
    setFixedSize(ui::twipsToPixels(4680), ui::twipsToPixels(3090));
    Place(LabelNumeroCommande, "LabelNumeroCommande", 270, 150, 1965, 390);
    Place(Commande, "Commande", 2295, 165, 2190, 285);
    Place(Commentaires, "Commentaires", 210, 645, 4260, 1230);
    Place(PrintReport, "PrintReport", 1110, 2295, 2415, 255);
    PrintReport->setFocus();
    connect(PrintReport, &QPushButton::clicked, this, [this] { PrintReport_Click(); });
    Form_Load(langue);
}

QString frmProduction::T(const QString& cle) const
{
    return Message::TexteTraduit(langue_, cle, static_cast<int16_t>(etat_.TypeTavro), QString());
}

void frmProduction::Form_Load(const QString& langue)
{
    ChangeTextes(langue);
}

void frmProduction::ChangeTextes(const QString& langue)
{
    const auto traduit = [&](const QString& nom, const QString& texte) {
        return Message::TexteTraduit(langue, nom, static_cast<int16_t>(etat_.TypeTavro), texte);
    };
    LabelNumeroCommande->setText(traduit(LabelNumeroCommande->objectName(), LabelNumeroCommande->text()));
    PrintReport->setText(traduit(PrintReport->objectName(), PrintReport->text()));
}

void frmProduction::PrintReport_Click()
{
    QString chemin;
    if (Commande->text().isEmpty()) {
        CommonDialog1 = {QString(), programfolder::path(), QString(), QStringLiteral("Log Files (*.LOG)")};
        CommonDialog1.ajout = true; // the report goes at the end of the file chosen
        chemin = ui::Ui().FichierAEnregistrer(CommonDialog1);
        if (chemin.isEmpty())
            return;
        CommonDialog1.nom.clear();
    } else {
        const std::optional<QString> fichier = FichierRapport(programfolder::path(), Commande->text());
        if (!fichier) {
            ui::Ui().MsgBox(T(QStringLiteral("Numéro de commande invalide")), ui::Boutons::OK,
                            ui::Icone::Exclamation, etat_.NomTavro);
            return;
        }
        chemin = *fichier;
    }
    const QStringList lignes =
        LignesRapport(TexteDateGenerale(ui::Ui().Maintenant()), LabelNumeroCommande->text(), Commande->text(),
                      Releve, Commentaires->toPlainText(), programfolder::isK508Edition());
    if (!ansi::writeLines(chemin, ansi::TextFileWriter::Mode::Append, lignes)) {
        ui::Ui().MsgBox(T(QStringLiteral("Impossible d'écrire le fichier")) + u' ' + chemin, ui::Boutons::OK,
                        ui::Icone::Exclamation, etat_.NomTavro);
        return;
    }
    accept(); // hidden, texts kept
}

} // namespace service
