// The main window's captions of the shipped config.xml, in each shipped language, must
// fit the rectangles their controls have: a wider caption is cut off on screen.
#include "tests/mainwindow/MainScreenHarness.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace testing_mainwindow {
namespace {

using ui::CaptionRegistry;
using ui::ControlKind;

QByteArray ConfigLivree(const QString& langue)
{
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/config.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "the build's bin/config.xml is missing";
    QByteArray config = f.readAll();
    config.replace(QByteArray("<Langue>Français</Langue>"), "<Langue>" + langue.toUtf8() + "</Langue>");
    return config;
}

// The room the caption has in its control, and the room it needs.
struct Place {
    int disponible;
    int necessaire;
};

Place PlaceDe(const CaptionRegistry::Entry& e)
{
    auto* w = static_cast<QWidget*>(e.object);
    const int texte = QFontMetrics(w->font()).horizontalAdvance(CaptionRegistry::Caption(e));
    switch (e.kind) {
    case ControlKind::Button: {
        auto* b = static_cast<QPushButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return {b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width(), texte};
    }
    case ControlKind::Frame:
        // The title sits on the frame's border, indented by its corner.
        return {w->width() - 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w), texte};
    default:
        // Labels, check boxes and options: text plus indicator and spacing.
        return {w->width(), w->sizeHint().width()};
    }
}

// The room on screen depends on the face. Where none of the faces of Arial's width is
// installed, the window falls back to the wider default and nothing can be told.
bool FaceEtroiteAbsente()
{
    const QStringList installees = QFontDatabase::families();
    for (const char* face : {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans Condensed"}) {
        if (installees.contains(QLatin1String(face)))
            return false;
    }
    return true;
}

class CaptionsFitTest : public MainScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CaptionsFitTest, EveryCaptionFitsItsControl)
{
    if (FaceEtroiteAbsente())
        GTEST_SKIP() << "no face of Arial's width is installed";
    Demarre(ConfigLivree(QString::fromUtf8(GetParam())));
    for (const CaptionRegistry::Entry& e : f->registre().entries()) {
        if (!CaptionRegistry::HasCaption(e.kind) || e.kind == ControlKind::Menu ||
            CaptionRegistry::Caption(e).isEmpty())
            continue;
        const Place p = PlaceDe(e);
        EXPECT_LE(p.necessaire, p.disponible)
            << e.key.toStdString() << ": \"" << CaptionRegistry::Caption(e).toStdString() << "\"";
    }
}

// The start pickers show a whole date in the usual numeric short date, and a whole time.
TEST_F(MainScreenTest, StartPickersShowTheirWholeValue)
{
    const testsupport::ScopedEnv date("TAVRO_SHORT_DATE", "dd/MM/yyyy");
    Demarre(ConfigLivree(QStringLiteral("Français")));
    Reglage<QDateEdit>(*f, "DTPicker1")->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(Reglage<QDateEdit>(*f, "DTPicker1")->text(), QStringLiteral("05/03/2024"));
    if (!FaceEtroiteAbsente()) {
        for (QDateTimeEdit* p : {static_cast<QDateTimeEdit*>(Reglage<QDateEdit>(*f, "DTPicker1")),
                                 static_cast<QDateTimeEdit*>(Reglage<QTimeEdit>(*f, "DTPicker2"))})
            EXPECT_LE(p->sizeHint().width(), p->width()) << p->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, CaptionsFitTest, ::testing::Values("Français", "English"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return i.index == 0 ? std::string("French") : std::string("English");
                         });

} // namespace
} // namespace testing_mainwindow
