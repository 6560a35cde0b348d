// Joining SD-card files: bytes unchanged, in order, and nothing left after a failure.
#include "service/readout/SdImport.h"

#include "tests/support/Files.h"
#include "tests/support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace service;

namespace {

class ImportSDTest : public ::testing::Test {
protected:
    // Returns a value, so it has to use EXPECT: a fatal ASSERT works only in functions returning
    // void.
    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = dossier.filePath(nom);
        EXPECT_TRUE(testsupport::writeFile(chemin, contenu));
        return chemin;
    }
    QByteArray Sortie() const { return testsupport::readFile(sortie, "<missing>"); }

    QTemporaryDir dossier;
    // Initialised from dossier, which therefore has to be declared before it.
    QString sortie = dossier.filePath(QStringLiteral("joined.txt"));
};

TEST_F(ImportSDTest, FilesJoinBackToBackAsBytes)
{
    QByteArray grand(300000, 'x'); // several blocks
    // A lone E9 byte and a final zero byte would be altered or cut off by handling the data as
    // text or as a C string.
    grand[0] = '\xE9';
    grand[299999] = '\0';
    // Has no line end, and the last file begins with a bare line feed: the join must neither add a
    // separator nor touch line ends. The empty file between them adds nothing.
    const QString a = Fichier(QStringLiteral("a.txt"), "ligne 1\r\nsans fin");
    const QString b = Fichier(QStringLiteral("b.txt"), grand);
    const QString c = Fichier(QStringLiteral("c.txt"), QByteArray());
    const QString d = Fichier(QStringLiteral("d.txt"), "\nfin\r\n");
    const JoinResult r = JoindreFichiers({a, b, c, d}, sortie);
    EXPECT_TRUE(r.reussi);
    EXPECT_EQ(Sortie(), "ligne 1\r\nsans fin" + grand + "\nfin\r\n");

    EXPECT_TRUE(JoindreFichiers({d}, sortie).reussi); // replaces
    EXPECT_EQ(Sortie(), "\nfin\r\n");
}

TEST_F(ImportSDTest, UnreadableFileLeavesNoOutput)
{
    const QString a = Fichier(QStringLiteral("a.txt"), "data");
    const QString absent = dossier.filePath(QStringLiteral("gone.txt"));
    // The first source is readable, so the failure comes from the second one; the result names it,
    // and no partial output may remain.
    const JoinResult r = JoindreFichiers({a, absent}, sortie);
    EXPECT_FALSE(r.reussi);
    EXPECT_EQ(r.fautif, absent);
    EXPECT_FALSE(QFile::exists(sortie));

    // Covers a source that fails at reading and not at opening.
    const QString dossierLu = dossier.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(dossierLu)); // opens, but cannot be read
    EXPECT_FALSE(JoindreFichiers({a, dossierLu}, sortie).reussi);
    EXPECT_FALSE(QFile::exists(sortie));
}

TEST_F(ImportSDTest, SourceThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    const QString a = Fichier(QStringLiteral("a.txt"), "data");
    for (const testsupport::NonRegular genre : testsupport::kNonRegular) {
        SCOPED_TRACE(testsupport::kindName(genre));
        // The same name is used in each round, so the entry has to be removed at the end of the
        // loop before the next kind can be made.
        const QString hostile = dossier.filePath(QStringLiteral("hostile.txt"));
        ASSERT_TRUE(testsupport::makeNonRegular(genre, QFile::encodeName(hostile).toStdString()));
        const JoinResult r = JoindreFichiers({a, hostile}, sortie);
        EXPECT_FALSE(r.reussi);
        EXPECT_EQ(r.fautif, hostile);
        EXPECT_FALSE(QFile::exists(sortie));
        // Two calls because remove does not take away a folder and rmdir takes nothing else.
        ASSERT_TRUE(QDir().remove(hostile) || QDir().rmdir(hostile));
    }
}

TEST_F(ImportSDTest, OutputThatCannotBeCreated)
{
    const QString a = Fichier(QStringLiteral("a.txt"), "data");
    const QString ailleurs = dossier.filePath(QStringLiteral("missing/out.txt"));
    const JoinResult r = JoindreFichiers({a}, ailleurs);
    EXPECT_FALSE(r.reussi);
    // When the output is at fault, fautif names the output and not a source.
    EXPECT_EQ(r.fautif, ailleurs);
}

TEST(ChoixSD, StartLogStopsTheImport)
{
    // One match in the list is enough, and the whole path is searched, folders included. The match
    // is case-sensitive, so startlog and StartLog pass, as does an empty list.
    EXPECT_TRUE(ChoixSDRefuse({QStringLiteral("/card/a.txt"), QStringLiteral("/card/STARTLOG.txt")}));
    EXPECT_TRUE(ChoixSDRefuse({QStringLiteral("/STARTLOG/a.txt")}));
    EXPECT_FALSE(ChoixSDRefuse({QStringLiteral("/card/startlog.txt"), QStringLiteral("/card/StartLog.txt")}));
    EXPECT_FALSE(ChoixSDRefuse({}));
}

} // namespace
