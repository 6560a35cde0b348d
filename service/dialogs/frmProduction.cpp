/*
 * Takes an order number and comments and appends them, with the readings held in Releve, to a log
 * file. A typed number is turned into the path by FichierRapport, while an empty one brings up the
 * save dialog. Cancelling that dialog, a refused number or a failed write leaves this one open
 * with its texts, and only a written record closes it.
 */
#include "service/dialogs/frmProduction.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/ProgramFolder.h"
#include "platform/ui/DesignFont.h"
#include "platform/ui/DesignTable.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace service {

frmProduction::frmProduction(const loggerlink::DeviceState& etat, const QString& langue)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      etat_(etat), langue_(langue)
{
    setObjectName(QStringLiteral("frmProduction"));
    setWindowTitle(QStringLiteral("Production"));
    ui::setDesignFont(this);
    setFixedSize(ui::twipsToPixels(4680), ui::twipsToPixels(3090));
    const ui::ControlSpec design[] = {
        {LabelNumeroCommande, "LabelNumeroCommande", nullptr, {270, 150, 1965, 390}, "N° de Commande"},
        {Commande, "Commande", nullptr, {2295, 165, 2190, 285}, ""},
        {Commentaires, "Commentaires", nullptr, {210, 645, 4260, 1230}, ""},
        {PrintReport, "PrintReport", nullptr, {1110, 2295, 2415, 255}, "Rapport"},
    };
    ui::buildControls(this, design, registre_);
    PrintReport->setFocus();
    connect(PrintReport, &QPushButton::clicked, this, [this] { PrintReport_Click(); });
    // Comes after buildControls, since translating the captions works on the controls registered
    // there.
    Form_Load(langue);
}

void frmProduction::Form_Load(const QString& langue)
{
    ChangeTextes(langue);
}

// The device type is read at each call, so the captions suit the logger connected at that moment.
void frmProduction::ChangeTextes(const QString& langue)
{
    registre_.TraduitTitres(Message::Translate(langue, etat_.TypeTavro));
}

void frmProduction::PrintReport_Click()
{
    QString chemin;
    // Only a truly empty box leads to the save dialog; a number made of blanks goes through
    // FichierRapport like any other text.
    if (Commande->text().isEmpty()) {
        CommonDialog1 = {QString(), programfolder::path(), QString(), QStringLiteral("Log Files (*.LOG)")};
        CommonDialog1.ajout = true; // the report goes at the end of the file chosen
        chemin = ui::Ui().FichierAEnregistrer(CommonDialog1);
        // An empty path means the save dialog was cancelled: nothing is written and no message is
        // shown.
        if (chemin.isEmpty())
            return;
        CommonDialog1.nom.clear();
    } else {
        const std::optional<QString> fichier = FichierRapport(programfolder::path(), Commande->text());
        if (!fichier) {
            ui::Ui().MsgBox(T(QStringLiteral("Numéro de commande invalide")), ui::Buttons::OK,
                            ui::IconKind::Exclamation, etat_.NomTavro);
            return;
        }
        chemin = *fichier;
    }
    // The caption is taken from the label, so the record names the order number in the language
    // the dialog is shown in.
    const QStringList lignes =
        LignesRapport(TexteDateGenerale(ui::Ui().Maintenant()), LabelNumeroCommande->text(), Commande->text(),
                      Releve, Commentaires->toPlainText(), programfolder::isK508Edition());
    if (!ansi::writeLines(chemin, ansi::TextFileWriter::Mode::Append, lignes)) {
        ui::Ui().MsgBox(T(QStringLiteral("Impossible d'écrire le fichier")) + u' ' + chemin, ui::Buttons::OK,
                        ui::IconKind::Exclamation, etat_.NomTavro);
        return;
    }
    accept(); // hidden, texts kept
}

} // namespace service
