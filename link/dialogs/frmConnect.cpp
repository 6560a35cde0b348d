#include "link/dialogs/frmConnect.h"

#include "foundation/General.h"
#include "foundation/ProgramFolder.h"
#include "platform/ui/DesignTable.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace loggerlink {

namespace {
constexpr int kItemData = Qt::UserRole;
} // namespace

frmConnect::frmConnect(DeviceState& etat, TavroCommands& commandes, const QString& version,
                       const QString& langue, OstrelLibrary& ostrel)
    : QDialog(nullptr), etat_(etat), commandes_(commandes), version_(version), langue_(langue),
      ostrel_(ostrel), avantSonde_(Sauvegarde())
{
    setObjectName("frmConnect");
    setWindowTitle("Quenta list");
    // The layouts below place the controls. The two captions are their own keys.
    const ui::ControlSpec design[] = {
        {ListeQuenta, "ListeQuenta", nullptr, ui::kByLayout, ""},
        {ViewAll, "ViewAll", nullptr, ui::kByLayout, "View All", true, "View All"},
        {ExitEtalonnage, "ExitEtalonnage", nullptr, ui::kByLayout, "Cancel", true, "Cancel"},
    };
    ui::buildControls(this, design, registre_);
    ExitEtalonnage->setAutoDefault(false);

    auto* bas = new QHBoxLayout;
    bas->addWidget(ViewAll);
    bas->addStretch();
    bas->addWidget(ExitEtalonnage);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(ListeQuenta);
    colonne->addLayout(bas);
    resize(ui::twipsToPixels(6000), ui::twipsToPixels(3600));
    setTabOrder(ExitEtalonnage, ListeQuenta);
    setTabOrder(ListeQuenta, ViewAll);

    connect(ExitEtalonnage, &QPushButton::clicked, this, [this] { ExitEtalonnage_Click(); });
    connect(ViewAll, &QCheckBox::toggled, this, [this] { ViewAll_Click(); });
    // The selection, not the current row: focus alone makes the first row current
    // without selecting it, and must connect nothing.
    connect(ListeQuenta, &QListWidget::itemSelectionChanged, this, [this] { ListeQuenta_Click(); });
    // A click on the line already selected connects too; a click that changes the line
    // is handled by itemSelectionChanged alone.
    ListeQuenta->viewport()->installEventFilter(this);
    // Enter on the highlighted line connects as a click on it does.
    ListeQuenta->installEventFilter(this);

    Form_Load();
}

void frmConnect::Form_Load()
{
    RemplissageEnCours = true;
    registre_.TraduitTitres(T);
    {
        const QSignalBlocker bloque(ViewAll);
        ViewAll->setChecked(false);
    }
    RemplitListeAppareils(false);
    RemplissageEnCours = false;
}

void frmConnect::RemplitListeAppareils(bool tous)
{
    ListeQuenta->clear();
    const ui::PointerShape pointeur = ui::Ui().PointeurActuel();
    ui::Ui().ChangePointeur(ui::PointerShape::Sablier);
    const int32_t usbIdSauve = etat_.UsbID;
    const std::vector<ProbedDevice> appareils = ProbeDevices(commandes_, etat_, ostrel_);
    for (const ProbedDevice& a : appareils) {
        if (!a.repond || !(tous || a.logger))
            continue;
        QString ligne = a.version;
        if (!a.serie.isEmpty())
            ligne += "-->" + a.serie;
        auto* item = new QListWidgetItem(ligne, ListeQuenta);
        item->setData(kItemData, a.identifiant);
        if (a.identifiant == usbIdSauve)
            ListeQuenta->setCurrentItem(item);
    }
    // The Version caption keeps the last device's version text, as the probe leaves it.
    if (!appareils.empty())
        version_ = appareils.back().version;
    ui::Ui().ChangePointeur(pointeur);
}

void frmConnect::ViewAll_Click()
{
    RemplissageEnCours = true;
    RemplitListeAppareils(ViewAll->isChecked());
    RemplissageEnCours = false;
}

void frmConnect::ListeQuenta_Click()
{
    if (ViewAll->isChecked() || RemplissageEnCours)
        return;
    const QList<QListWidgetItem*> choisies = ListeQuenta->selectedItems();
    const QListWidgetItem* ligne = choisies.isEmpty() ? nullptr : choisies.front();
    const int32_t id = ligne ? ligne->data(kItemData).toInt() : 0;
    const ProbeState avant = Sauvegarde();
    etat_.UsbID = id;
    if (id == 0)
        return;
    bool logger = false;
    const QString version = commandes_.LitVersionTavro(logger);
    // The type reader clears TimeOut: it must not hide a version read that got nothing.
    const QString type = etat_.TimeOut ? QString() : commandes_.LitTypeTavro();
    if (etat_.TimeOut) {
        Restaure(avant);
        ui::Ui().MsgBox(T("Tavro Absent"));
        return;
    }
    version_ = version;
    etat_.TypeTavro = type.toInt();
    etat_.NomTavro = General::NomTypeAppareil(etat_.TypeTavro, programfolder::isK508Edition());
    etat_.Connected = true;
    accept();
}

void frmConnect::ExitEtalonnage_Click()
{
    reject();
}

void frmConnect::done(int r)
{
    if (r != QDialog::Accepted)
        Restaure(avantSonde_);
    QDialog::done(r);
}

bool frmConnect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListeQuenta && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        QListWidgetItem* ligne = ListeQuenta->currentItem();
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && ligne) {
            // A line not yet selected connects by its selection, as under the mouse.
            if (ligne->isSelected())
                ListeQuenta_Click();
            else
                ListeQuenta->setCurrentItem(ligne, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    if (watched == ListeQuenta->viewport()) {
        const bool bouton = event->type() == QEvent::MouseButtonPress ||
                            event->type() == QEvent::MouseButtonRelease ||
                            event->type() == QEvent::MouseButtonDblClick;
        // A list box clicks with the left button only: the others neither select a
        // line nor connect.
        if (bouton && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndexList choisies = ListeQuenta->selectionModel()->selectedRows();
            ligneAvantClic_ = choisies.isEmpty() ? -1 : choisies.front().row();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(event);
            const int ligne = ListeQuenta->indexAt(souris->position().toPoint()).row();
            if (ligne >= 0 && ligne == ligneAvantClic_)
                ListeQuenta_Click();
        }
    }
    return QDialog::eventFilter(watched, event);
}

frmConnect::ProbeState frmConnect::Sauvegarde() const
{
    return {etat_.UsbID, etat_.TypeTavro, etat_.VersionAppareil, version_};
}

void frmConnect::Restaure(const ProbeState& e)
{
    etat_.UsbID = e.UsbID;
    etat_.TypeTavro = e.TypeTavro;
    etat_.VersionAppareil = e.VersionAppareil;
    version_ = e.Version;
}

} // namespace loggerlink
