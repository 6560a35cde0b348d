/*
 * Exercises the chart model from recorded text to plotted series and back to exported text, along
 * with its templates, comment files and file names. Tests that write files use a fixture giving
 * each its own temporary folder, where recordings are written, read back and compared with known
 * values. Reading by several threads, line splitting and number parsing are also held against
 * simpler references: one thread, copied fields and from_chars. The export tests extend the same
 * fixture, so chart and export can be run on one file and must agree on its lines.
 */
#include "chart/model/ChartModel.h"
#include "chart/model/ChartTemplate.h"
#include "chart/model/CommentFile.h"
#include "chart/model/ExportSelection.h"
#include "chart/model/FieldSplit.h"
#include "chart/model/FileNumbers.h"
#include "chart/model/LineReader.h"
#include "chart/model/Lissage.h"
#include "chart/model/RecordingReader.h"

#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace chart {
namespace {

namespace fs = std::filesystem;

// Seven fields: the pressure title is field 3 and the flow unit field 6. Field 5 has no
// coefficient in parentheses, so a recording with this header starts without a coefficient.
const std::string kEnteteLecture = "Temps;Date Heure;Valeur;Pression;bar;comptage;M3/sec.";

// The three zeros are appended as text, turning seconds into milliseconds: 1700675456 becomes
// 1700675456000. The date is fixed and does not follow the time, so labels cannot be used to tell
// these lines apart. The rate of 0 gives no flow point, and the last semicolon makes a seventh,
// empty field.
std::string LignePression(long long secondes, const char* pression)
{
    std::ostringstream o;
    o << secondes << "000;22/11/2023 17:50:56:000;528;" << pression << ";;0;";
    return o.str();
}

// The milliseconds are padded to three digits in the time but not in the label: 0 gives a time
// ending in 000 and a label ending in ":0". Without the padding, the time would lose digits and
// fall out of order. The blank after the rate makes the readers cope with a number that does not
// end at its separator.
std::string LigneImpulsion(long long secondes, int ms, const char* pression, const char* debit)
{
    std::ostringstream o;
    o << secondes << (ms < 100 ? "0" : "") << (ms < 10 ? "0" : "") << ms << ";22/11/2023 17:50:56:" << ms
      << ";528;" << pression << ";;" << debit << " ;";
    return o.str();
}

class Fichiers : public ::testing::Test {
protected:
    // If no folder can be made, ASSERT_NE leaves SetUp before dossier_ is set, and gtest then does
    // not run the test's body.
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change.
        std::string modele = (fs::temp_directory_path() / "chart-logic-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
    }
    void TearDown() override { fs::remove_all(dossier_); }

    // Ends each line with CR LF, the last one included. Tests about other line ends or an
    // unfinished last line go through EcritTexte instead.
    std::string Ecrit(const std::string& nom, const std::vector<std::string>& lignes)
    {
        std::string texte;
        for (const auto& l : lignes)
            texte += l + "\r\n";
        return EcritTexte(nom, texte);
    }
    std::string EcritTexte(const std::string& nom, const std::string& texte)
    {
        const std::string chemin = (dossier_ / nom).string();
        // The stream is a temporary, destroyed at the end of the statement, so the file is written
        // out and closed before its path is returned. Binary mode keeps CR and LF exactly as
        // given, and a second write under the same name replaces the first.
        std::ofstream(chemin, std::ios::binary) << texte;
        return chemin;
    }

    struct Lu {
        std::vector<std::string> entete;
        FileData donnees;
    };
    // With seulePaire true the file is read as the only one on the chart, which changes how text
    // in place of a pressure is handled. A helper that returns a value cannot use ASSERT_TRUE, so
    // a failed opening is recorded and the reading still goes on.
    Lu Lit(const std::string& chemin, FlowFactor f = {}, bool seulePaire = true)
    {
        RecordingReader l;
        EXPECT_TRUE(l.Ouvre(chemin));
        Lu r{l.Entete(), {}};
        r.donnees = l.LitDonnees(f, seulePaire, nullptr);
        return r;
    }

    fs::path dossier_;
};

TEST_F(Fichiers, ReadOutFileGivesPressureAndUnscaledFlowUntilAUnitIsChosen)
{
    const std::string chemin =
        Ecrit("2023-11-22-17-50-56.txt",
              {kEnteteLecture, LignePression(1700675456, "1,25"), LigneImpulsion(1700675457, 375, "1,5", "0"),
               LigneImpulsion(1700675458, 0, "1,75", "0,3333")});
    const Lu lu = Lit(chemin);
    ASSERT_EQ(lu.entete.size(), 7u);
    EXPECT_EQ(lu.entete[3], "Pression");

    // Without a coefficient, the whole of field 6 is kept as the unit and the time index is -1.
    const auto reglages = ReglagesEntete(lu.entete);
    ASSERT_TRUE(reglages);
    EXPECT_EQ(reglages->unite, "M3/sec.");
    EXPECT_EQ(reglages->indexTemps, -1);
    EXPECT_FALSE(reglages->coefficient);

    const FileData& d = lu.donnees;
    EXPECT_TRUE(d.aDesDebits);
    EXPECT_FALSE(d.interrompue);
    // These pressures are exact in binary, so comparing them with == is sound. Times are in
    // milliseconds: second 1700675457 with 375 ms becomes 1700675457375.
    EXPECT_EQ(d.pression.y, (std::vector<double>{1.25, 1.5, 1.75}));
    EXPECT_EQ(d.pression.x, (std::vector<double>{1700675456000., 1700675457375., 1700675458000.}));
    // A rate of 0 gives no flow point.
    ASSERT_EQ(d.debit.Nombre(), 1u);
    EXPECT_DOUBLE_EQ(d.debit.y[0], 0.3333);
    // A point carries an index into the file's labels, not the text. The single flow point comes
    // from the third data line, whose label ends in an unpadded 0.
    EXPECT_EQ(d.etiquettes.Texte(d.debit.etiquette[0]), "22/11/2023 17:50:56:0");

    // A refresh after choosing MIN (item data 60) with the coefficient 1.
    const Lu rafraichi = Lit(chemin, FlowFactor{1.0, 60.0});
    ASSERT_EQ(rafraichi.donnees.debit.Nombre(), 1u);
    // The flow is the rate times the coefficient times the seconds of the unit: 0.3333 * 1 * 60 =
    // 19.998.
    EXPECT_DOUBLE_EQ(rafraichi.donnees.debit.y[0], 0.3333 * 60);
    // The coefficient alone, without a time unit, leaves the rate as it is.
    EXPECT_DOUBLE_EQ(Lit(chemin, FlowFactor{2.0, std::nullopt}).donnees.debit.y[0], 0.3333);
}

// The coefficient is the text in the parentheses of field 5, with its own decimal separator kept.
// Field 6 is split at the slash into a unit, stripped of blanks, and a time unit whose index is 0
// for sec, 1 for MIN, 2 for hrs and 3 for Day. An unknown time unit gives no index. Without a
// coefficient, or with two pairs of parentheses, field 6 stays whole and the index is -1.
TEST(ReglagesEntete, FlowSettingsOfAHeader)
{
    struct Cas {
        std::string champ5, champ6;
        std::optional<std::string> coefficient;
        std::string unite;
        std::optional<int> indexTemps;
    };
    const Cas cas[] = {
        {"Débit (2.5)", "L/MIN", "2.5", "L", 1},
        {"Debit (0,1)", " m3 / hrs ", "0,1", "m3", 2},
        {"x(4)", "Gal/sec", "4", "Gal", 0},
        {"x(4)", "Gal/Day", "4", "Gal", 3},
        {"x(4)", "Gal/week", "4", "Gal", std::nullopt}, // the selection stays
        {"comptage", "M3/sec.", std::nullopt, "M3/sec.", -1},
        {"x(1)(2)", "L/MIN", std::nullopt, "L/MIN", -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.champ5 + " | " + c.champ6);
        const auto r = ReglagesEntete({"Temps", "Date", "Valeur", "Pression", "bar", c.champ5, c.champ6});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->coefficient, c.coefficient);
        EXPECT_EQ(r->unite, c.unite);
        EXPECT_EQ(r->indexTemps, c.indexTemps);
    }
    // Six fields leave no field 6 to take a unit from, so there are no settings at all.
    EXPECT_FALSE(ReglagesEntete({"Temps", "Date", "Valeur", "Pression", "bar", "x(1)"}));
}

// A header can come back in the middle of the data, under either word. Read as data, it would end
// the reading, since its first field is no number, so all three pressures arriving without an
// interruption shows that each such line was skipped.
TEST_F(Fichiers, HeaderLinesAnywhereAreSkippedInEitherOrder)
{
    for (const auto& [premiere, seconde] : {std::pair("Temps;a;b;c;d;e;f", "Time;a;b;c;d;e;f"),
                                            std::pair("Time;a;b;c;d;e;f", "Temps;a;b;c;d;e;f")}) {
        SCOPED_TRACE(premiere);
        const Lu lu = Lit(Ecrit("joint.txt", {kEnteteLecture, LignePression(1, "1"), premiere, seconde,
                                              LignePression(2, "2"), seconde, LignePression(3, "3")}));
        EXPECT_FALSE(lu.donnees.interrompue);
        EXPECT_EQ(lu.donnees.pression.y, (std::vector<double>{1, 2, 3}));
    }
}

TEST_F(Fichiers, HeaderWordsAreFoundAtEveryPlaceOfTheLine)
{
    // The word starts at every place of an eight-byte word of the line and in its last
    // bytes; a line whose "T" starts neither word is data.
    std::vector<std::string> lignes = {kEnteteLecture, LignePression(1, "1")};
    // Twelve offsets cover the eight places of a word and four more. At offset 3 the lines are
    // "xxxTemps;;;;;;" and "x;;;;;;xxxTime", so the word need not stand in the first field. A
    // header missed at any offset would end the reading at once, because its time is not a number.
    for (size_t decalage = 0; decalage < 12; ++decalage) {
        lignes.push_back(std::string(decalage, 'x') + "Temps;;;;;;");
        lignes.push_back("x;;;;;;" + std::string(decalage, 'x') + "Time");
    }
    // Both capital T's here begin other words. The line must still be read as data and give the
    // pressure 2.
    lignes.push_back("2000;Tuesday T;0;2;;0;");
    const Lu lu = Lit(Ecrit("mots.txt", lignes));
    EXPECT_FALSE(lu.donnees.interrompue);
    EXPECT_EQ(lu.donnees.pression.y, (std::vector<double>{1, 2}));
}

// Data lines of exactly 32 bytes with CR LF; field 0 is the line number.
std::string LigneNumerotee(int n)
{
    char l[64];
    // A width given to an empty string writes blanks alone. They come after the last semicolon, so
    // they lengthen the line without touching its time, pressure or flow.
    std::snprintf(l, sizeof l, "%08d;d;0;1,5;;0;%*s\r\n", n, 32 - 17 - 2, "");
    return l;
}

// A file of exactly the limit keeps all its data lines; one byte more and the reader keeps the
// first line and then one in eleven.
TEST_F(Fichiers, ThinningStartsAboveTwentyMillionBytes)
{
    for (const uint64_t taille : {kLimiteAmincissement, kLimiteAmincissement + 1}) {
        SCOPED_TRACE(taille);
        std::string texte = kEnteteLecture + "\r\n";
        int n = 0;
        // Stops early enough to leave room for the filler line, whose fixed parts take 10 bytes:
        // "Temps;", ";;" and CR LF.
        while (texte.size() + 32 <= taille - 40)
            texte += LigneNumerotee(++n);
        // A skipped header line makes up the exact size.
        texte += "Temps;" + std::string(taille - texte.size() - 10, 'x') + ";;\r\n";
        ASSERT_EQ(texte.size(), taille);
        RecordingReader l;
        ASSERT_TRUE(l.Ouvre(EcritTexte("grand.txt", texte)));
        texte = {};
        uint64_t derniere = 0;
        // The progress callback gets positions in the file; the last one reported must be the
        // file's size, thinned or not.
        const FileData d = l.LitDonnees({}, true, [&](uint64_t p) { derniere = p; });
        EXPECT_EQ(derniere, taille);
        const std::vector<double>& x = d.pression.x;
        if (taille == kLimiteAmincissement) {
            ASSERT_EQ(x.size(), static_cast<size_t>(n));
            EXPECT_EQ(x.back(), n);
        } else {
            ASSERT_GE(x.size(), 3u);
            EXPECT_EQ(x[0], 1);
            EXPECT_EQ(x[1], 12);
            EXPECT_EQ(x[2], 23);
            EXPECT_EQ(x.size(), static_cast<size_t>((n + 10) / 11));
        }
    }
}

// One decimal separator is allowed, comma or point, with digits on at least one side of it, as are
// surrounding blanks, a sign and a complete exponent. Blank fields, words, hexadecimal and "inf"
// give no value rather than 0. "--5" is refused here, although the recording reader accepts it as
// a pressure.
TEST(LitNombre, NumbersOfEitherSeparatorWithTheirBlanks)
{
    const std::pair<const char*, std::optional<double>> cas[] = {
        {"1,5", 1.5},  {"1.5", 1.5},  {"2 ", 2},   {" -3,25", -3.25}, {"+4", 4},
        {"1e3", 1000}, {"7,", 7},     {",5", 0.5}, {"", {}},          {" ", {}},
        {"abc", {}},   {"1,2,3", {}}, {".", {}},   {"5-", {}},        {"--5", {}},
        {"inf", {}},   {"0x10", {}},  {"1e", {}},  {"Pression", {}}};
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(LitNombre(texte), attendu);
    }
}

// 9007199254740993 is 2^53 + 1, halfway between two doubles. The tie goes to the even one,
// 9007199254740992, and a shortcut that rounds differently would show here.
TEST(LitNombre, EveryDecimalTextGivesTheNearestDouble)
{
    // Around the limits of the exact quotient: 2^53, 19 digits, 22 decimals; each must
    // give the very double from_chars gives for the same text with ".". The digits of
    // 265012016973892,3776 beyond 2^53, or 23 decimals, rounded twice, would miss it.
    const char* const cas[] = {"9007199254740992",
                               "9007199254740993",
                               "9007199254740991,5",
                               "265012016973892,3776",
                               "0,00000000000000000157587",
                               "1234567890123456789",
                               "12345678901234567890",
                               "0,1",
                               "0,3",
                               "2,675",
                               "1,0000000000000000000001",
                               "0,00000000000000000000001",
                               "1700000000123",
                               "-2,5000049",
                               "+3,14159",
                               "1e-7",
                               "0,000012345678901234567"};
    for (const char* texte : cas) {
        SCOPED_TRACE(texte);
        // from_chars takes neither a leading plus nor a decimal comma, so the reference text loses
        // the one and has the other changed to a point.
        std::string point(texte[0] == '+' ? texte + 1 : texte);
        std::replace(point.begin(), point.end(), ',', '.');
        double attendu = 0;
        ASSERT_EQ(std::from_chars(point.data(), point.data() + point.size(), attendu).ec, std::errc());
        const std::optional<double> lu = LitNombre(texte);
        ASSERT_TRUE(lu);
        // The bytes are compared because == would accept 0 for -0.
        EXPECT_EQ(std::memcmp(&*lu, &attendu, sizeof attendu), 0) << *lu << " " << attendu;
    }
    // The sign of zero must survive as well, with or without decimals; an == comparison with 0
    // could not tell.
    EXPECT_TRUE(std::signbit(*LitNombre("-0")));
    EXPECT_TRUE(std::signbit(*LitNombre("-0,0")));
}

TEST(DecoupeLigne, TheFieldsOfEveryLengthAndPlaceAsTheCopiesGiveThem)
{
    // The bytes are looked at several at a time: separators and a "T" at each place of
    // lines of each length up to three such runs must count alike.
    for (size_t longueur = 0; longueur <= 50; ++longueur) {
        // k shifts the separators: k = 0 puts them at 0, 5, 10 and so on, k = 1 at 2, 7, 12. With
        // k = 0 the line has no "T", so the flag is checked for false as well as true.
        for (size_t k = 0; k < 6; ++k) {
            std::string ligne(longueur, 'x');
            for (size_t j = 0; j < longueur; ++j) {
                if ((j * 7 + k) % 5 == 0)
                    ligne[j] = ';';
            }
            if (k > 0 && longueur > 0)
                ligne[(k * 11) % longueur] = 'T';
            SCOPED_TRACE(ligne);
            LineFields c;
            DecoupeLigne(ligne, c);
            const std::vector<std::string> copies = Decoupe(ligne, ';');
            // The count covers the whole line, even where it has more fields than LineFields can
            // hold. The loop below therefore stops at kChamps, the end of the array, and not at
            // the count.
            ASSERT_EQ(c.nombre, copies.size());
            for (size_t i = 0; i < std::min(c.nombre, LineFields::kChamps); ++i)
                EXPECT_EQ(c.champ[i], copies[i]);
            EXPECT_EQ(c.aUnT, ligne.find('T') != std::string::npos);
        }
    }
}

TEST(LitNombre, AFieldReadWithTheRestOfItsLineGivesWhatTheFieldAloneGives)
{
    // The digits are read eight bytes at a time, past the field's end into its line: what
    // follows the field must never count. The line's own bytes hold each case's field
    // first, as many bytes as given.
    struct Cas {
        std::string ligne;
        size_t champ;
    };
    // The literal with \xe9 is cut in two because a hex escape swallows all the hex digits after
    // it, and 4567 would become part of it. In "123456789" with a field of 4 bytes, the field ends
    // among digits: the result must be 1234 although the next bytes would also parse.
    const Cas cas[] = {{"1700000000000;14/11/2023", 13},
                       {"3,70368;;0;", 7},
                       {"12345678;9", 8},
                       {"1234567890123456;7", 16},
                       {"1,234567;;0", 8},
                       {"-2,5000049;1", 10},
                       {"9007199254740993;1", 16},
                       {"12345678901234567890;", 20},
                       {"0,5 ;", 4},
                       {"0;12345678", 1},
                       {"7;", 1},
                       {"1e3;12345678", 3},
                       {"12,34,5;1", 7},
                       {"12\xe9"
                        "4567;89",
                        7},
                       {"123456789", 4},
                       {";12345678", 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        // A view into the line itself, so that the bytes after the field are the line's own.
        const std::string_view champ(c.ligne.data(), c.champ);
        // The reference parses a separate copy of the field, which has none of the rest of the
        // line behind it.
        const std::optional<double> seul = LitNombre(std::string(champ));
        for (const bool cinq : {false, true}) {
            double lu = -1;
            // The pointer to the line's end tells the parser how far it may read past the field.
            // The result must be accepted or refused exactly as for the copy, whether or not
            // rounding is asked for.
            ASSERT_EQ(LitNombreLigne(champ, c.ligne.data() + c.ligne.size(), lu, cinq), seul.has_value());
            if (seul) {
                // With cinq the value is rounded to five decimals: -2,5000049 becomes -2.5.
                // Otherwise the very same double as the copy's is expected.
                const double attendu = cinq ? ArrondiCinqDecimales(*seul, champ) : *seul;
                EXPECT_EQ(std::memcmp(&lu, &attendu, sizeof lu), 0) << lu << " " << attendu;
            }
        }
    }
}

// Works on the text, so no digits are lost through a number. A target other than a comma or a
// point gives an empty string.
TEST(TraiteSeparateur, TurnsSeparatorsToTheUsersOne)
{
    EXPECT_EQ(TraiteSeparateur("1,5", "."), "1.5");
    EXPECT_EQ(TraiteSeparateur("1.5", ","), "1,5");
    EXPECT_EQ(TraiteSeparateur("1.5", "'"), "");
}

// In a recording a doubled minus counts as one, for pressure and flow alike, although LitNombre
// refuses it. Values are rounded to five decimals: 1,234567 gives 1.23457 and 1.000005 gives
// 1.00001. A negative rate still makes a flow point, while the zeros of the other lines make none.
TEST_F(Fichiers, DoubleMinusBlanksAndRounding)
{
    const Lu lu = Lit(Ecrit("valeurs.txt", {kEnteteLecture, "1000;d;0;--5;;--2 ;", "2000;d;0;1,234567;;0;",
                                            "3000;d;0;1.000005;;0;", "4000;d;0;-2,5000049;;0;",
                                            "5000;d;0;3.14159;;0;", "6000;d;0;2 ;;0;"}));
    const FileData& d = lu.donnees;
    EXPECT_EQ(d.pression.y, (std::vector<double>{-5, 1.23457, 1.00001, -2.5, 3.14159, 2}));
    ASSERT_EQ(d.debit.Nombre(), 1u);
    EXPECT_EQ(d.debit.y[0], -2);
}

// An empty file opens successfully but is reported as having an empty first line. So is a file
// that begins with a line end, and the data line after it is not read. A missing file and a folder
// fail at opening instead.
TEST_F(Fichiers, EmptyFileAndEmptyFirstLine)
{
    for (const char* texte : {"", "\r\n1000;d;0;1;;0;\r\n"}) {
        RecordingReader l;
        ASSERT_TRUE(l.Ouvre(EcritTexte("vide.txt", texte)));
        EXPECT_TRUE(l.PremiereLigneVide());
        EXPECT_EQ(l.LitDonnees({}, true, nullptr).pression.Nombre(), 0u);
    }
    RecordingReader absent;
    EXPECT_FALSE(absent.Ouvre((dossier_ / "absent.txt").string()));
    EXPECT_FALSE(absent.Ouvre(dossier_.string())); // a folder
}

// A line with too few fields, an empty line and a time that is not a number each stop the reading
// for good: the point at 4000 must not appear, and the time range ends at 2000, the last line
// read. The export treats such lines differently and passes over them.
TEST_F(Fichiers, UnreadableLinesEndTheReadingAndKeepWhatCameBefore)
{
    struct Cas {
        const char* nom;
        std::string ligne;
    };
    const Cas cas[] = {
        {"short line", "3000;d;0;3"}, {"empty line", ""}, {"time not a number", "x;d;0;3;;0;"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lu lu = Lit(Ecrit(
            "court.txt", {kEnteteLecture, "1000;d;0;1;;0;", "2000;d;0;2;;0;", c.ligne, "4000;d;0;4;;0;"}));
        EXPECT_TRUE(lu.donnees.interrompue);
        EXPECT_EQ(lu.donnees.pression.y, (std::vector<double>{1, 2}));
        EXPECT_EQ(lu.donnees.maxi, 2000);
    }
}

// In a file read alone, the first "Erreur" removes the flow, and the next line with a point then
// ends the reading, so the pressure of 3000 is lost. Read among other files, the same lines are
// passed over, the flow is not marked as removed and the pressure 3 is kept.
TEST_F(Fichiers, TextInASixFieldLineRemovesTheFlowOfALoneFile)
{
    const std::string chemin =
        Ecrit("six.txt", {"Temps;Date;Valeur;Pression;bar;comptage", "1000;d;0;1;;0", "2000;d;0;Erreur;;0",
                          "2500;d;0;Erreur;;0", "3000;d;0;3;;0"});
    const Lu seul = Lit(chemin);
    EXPECT_TRUE(seul.donnees.debitRetire);
    EXPECT_TRUE(seul.donnees.interrompue);
    EXPECT_EQ(seul.donnees.pression.y, (std::vector<double>{1}));
    EXPECT_EQ(seul.donnees.maxi, 2500); // lines without a point still count for the time range

    const Lu parmiDautres = Lit(chemin, {}, false);
    EXPECT_FALSE(parmiDautres.donnees.debitRetire);
    EXPECT_FALSE(parmiDautres.donnees.interrompue);
    EXPECT_FALSE(parmiDautres.donnees.aDesDebits);
    EXPECT_EQ(parmiDautres.donnees.pression.y, (std::vector<double>{1, 3}));
    EXPECT_EQ(parmiDautres.donnees.mini, 1000);
}

// A recording of some 2.3 MB, read in blocks of 128 KiB past its first line by several
// threads. Line n has time n, pressure n,5, label "d<n>" and a pulse when n is a multiple
// of 10; the line ends take turns. At each block's nominal start the file holds another
// hard case: a CR LF or LF CR pair split across it, a pair just after it, a lone line end
// before it, a header line across it.
struct GrandFichier {
    std::string texte;
    std::vector<double> temps;      // of the data lines, in order
    std::vector<double> impulsions; // times of the pulse points
};

// autre(n): the text of line n in place of its own; "" keeps it.
GrandFichier Grand(int lignes, const std::function<std::string(int)>& autre = nullptr)
{
    // Builds the text in memory together with what reading it should give, so tests need no second
    // parser to know the expected points.
    GrandFichier g;
    g.texte = kEnteteLecture + "\r\n";
    // Blocks are counted from the end of the first line, not from the start of the file, and the
    // boundaries below are measured the same way.
    const size_t debut = g.texte.size();
    // Mixing these is unambiguous because no line is empty: each line end is followed by a digit
    // or a letter, so it cannot pair with the next one.
    const char* const fins[] = {"\r\n", "\n\r", "\r", "\n"};
    size_t bloc = 1;
    for (int n = 1; n <= lignes; ++n) {
        std::string ligne = autre ? autre(n) : "";
        if (ligne.empty())
            ligne = std::to_string(n) + ";d" + std::to_string(n) + ";0;" + std::to_string(n) + ",5;;" +
                    (n % 10 == 0 ? "1" : "0") + ";";
        std::string fin = fins[n % 4];
        const size_t frontiere = debut + bloc * 128 * 1024;
        const size_t distance = frontiere - g.texte.size();
        // Generated lines take less than 30 bytes, so the first one to start within 100 bytes of
        // the boundary still ends before it and can be stretched to reach it. Then bloc moves on,
        // which stops the lines after it from being adjusted for the same boundary.
        if (distance < 100 && distance > ligne.size() + 2) {
            // This line reaches the boundary: padded so that the case of this block falls on it.
            switch (bloc % 4) {
            case 0: // a pair across it
                // Block 4 gets CR LF and block 8 LF CR, so both orders are split across a
                // boundary.
                fin = bloc % 8 ? "\r\n" : "\n\r";
                // One byte short of the boundary: the first byte of the line end is the last of
                // one block, and the second opens the next. In generated lines the blanks fall
                // into the empty last field and change no value.
                ligne.append(distance - 1 - ligne.size(), ' ');
                break;
            case 1: // a pair just after it
                fin = "\r\n";
                // The text ends exactly at the boundary, so the next block begins with the whole
                // CR LF of a line that started before it.
                ligne.append(distance - ligne.size(), ' ');
                break;
            case 2: // a lone line end just before it
                fin = "\r";
                // The CR is the last byte before the boundary, and the next block begins directly
                // with a line of data.
                ligne.append(distance - 1 - ligne.size(), ' ');
                break;
            case 3: // a header line across it
                // The run of h's alone is as long as the distance left, so with "Time;" in front
                // the header must cross the boundary. It is added before the data line, which
                // stays as it was and follows it.
                g.texte += "Time;" + std::string(distance, 'h') + ";;;;;\n";
                break;
            }
            ++bloc;
        }
        g.texte += ligne + fin;
        // Recorded even when autre has replaced the line, so temps and impulsions match the file
        // only if no line was replaced.
        g.temps.push_back(n);
        if (n % 10 == 0)
            g.impulsions.push_back(n);
    }
    return g;
}

// The file read by threads of its own and on the calling thread alone give the same.
void ExpectMemesDonnees(const FileData& blocs, const FileData& seul)
{
    EXPECT_EQ(blocs.pression.x, seul.pression.x);
    EXPECT_EQ(blocs.pression.y, seul.pression.y);
    EXPECT_EQ(blocs.pression.etiquette, seul.pression.etiquette);
    EXPECT_EQ(blocs.debit.x, seul.debit.x);
    EXPECT_EQ(blocs.debit.y, seul.debit.y);
    EXPECT_EQ(blocs.debit.etiquette, seul.debit.etiquette);
    // The loop below reads labels by index, so the counts must agree first. ASSERT leaves this
    // helper alone; the calling test carries on.
    ASSERT_EQ(blocs.etiquettes.Nombre(), seul.etiquettes.Nombre());
    // Samples one label in 61; the label indices of the points were compared in full above.
    for (uint32_t i = 0; i < blocs.etiquettes.Nombre(); i += 61)
        EXPECT_EQ(blocs.etiquettes.Texte(i), seul.etiquettes.Texte(i)) << i;
    EXPECT_EQ(blocs.aDesDebits, seul.aDesDebits);
    EXPECT_EQ(blocs.debitRetire, seul.debitRetire);
    EXPECT_EQ(blocs.interrompue, seul.interrompue);
    EXPECT_EQ(blocs.mini, seul.mini);
    EXPECT_EQ(blocs.maxi, seul.maxi);
}

FileData LitSansOuvriers(const std::string& chemin, FlowFactor f, bool seulePaire)
{
    RecordingReader l;
    EXPECT_TRUE(l.Ouvre(chemin));
    // With no workers, the calling thread reads the whole file itself, which makes this the
    // reference for reading in blocks. The setting is made before the data are read.
    l.ChangeOuvriers(0);
    return l.LitDonnees(f, seulePaire, nullptr);
}

TEST_F(Fichiers, ALongFileReadInBlocksGivesTheLinesOfAWholeReading)
{
    const GrandFichier g = Grand(80000);
    // More than sixteen blocks make each of the four boundary cases come up several times.
    ASSERT_GT(g.texte.size(), size_t{16} * 128 * 1024);
    const std::string chemin = EcritTexte("grand.txt", g.texte);
    RecordingReader l;
    ASSERT_TRUE(l.Ouvre(chemin));
    uint64_t derniere = 0;
    const FileData d = l.LitDonnees({2.0, 60.0}, true, [&](uint64_t p) { derniere = p; });
    ExpectMemesDonnees(d, LitSansOuvriers(chemin, {2.0, 60.0}, true));
    EXPECT_EQ(derniere, g.texte.size());
    EXPECT_FALSE(d.interrompue);
    EXPECT_TRUE(d.aDesDebits);
    ASSERT_EQ(d.pression.x, g.temps);
    // Index i holds line i + 1, so its pressure is that line number plus one half and its label
    // "d" followed by the number. A label attached to the wrong block would show here.
    for (size_t i = 0; i < d.pression.Nombre(); i += 997) {
        EXPECT_EQ(d.pression.y[i], g.temps[i] + 0.5) << i;
        EXPECT_EQ(d.etiquettes.Texte(d.pression.Etiquette(i)), "d" + std::to_string(i + 1)) << i;
    }
    EXPECT_EQ(d.debit.x, g.impulsions);
    ASSERT_FALSE(d.debit.y.empty());
    // The rate 1 with coefficient 2 and a 60-second unit gives 1 * 2 * 60 = 120.
    EXPECT_EQ(d.debit.y.back(), 120);
    EXPECT_EQ(d.etiquettes.Texte(d.debit.etiquette.back()), "d80000");
    EXPECT_EQ(d.mini, 1);
    EXPECT_EQ(d.maxi, 80000);
}

TEST_F(Fichiers, ALineFarIntoALongFileEndsItsReadingAsInAShortOne)
{
    // Far apart: the line that removes the flow, the lines without a point after it, and
    // the next point, which ends the reading; or a line that cannot be read.
    struct Cas {
        const char* quoi;
        std::string ligne;  // in place of line 12000
        std::string autres; // after their time, in place of lines 12001 to 39999
        size_t points;
        bool debitRetire;
        double maxi;
    };
    const Cas cas[] = {
        {"the flow removed", "12000;d;0;Erreur;;0", ";d;0;x;;0;", 11999, true, 12000},
        {"a short line", "12000;d;0", "", 11999, false, 11999},
        {"a time that is no number", "x;d;0;1;;0;", "", 11999, false, 11999},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const GrandFichier g = Grand(80000, [&](int n) {
            if (n == 12000)
                return c.ligne;
            return n > 12000 && n < 40000 && !c.autres.empty() ? std::to_string(n) + c.autres : std::string();
        });
        const std::string chemin = EcritTexte("grand.txt", g.texte);
        RecordingReader l;
        ASSERT_TRUE(l.Ouvre(chemin));
        const FileData d = l.LitDonnees({}, true, nullptr);
        // The end of the reading is found in one block while later blocks hold valid lines. None
        // of those lines may reach the result, or it would differ from the single-threaded one.
        ExpectMemesDonnees(d, LitSansOuvriers(chemin, {}, true));
        EXPECT_TRUE(d.interrompue);
        EXPECT_EQ(d.debitRetire, c.debitRetire);
        EXPECT_EQ(d.pression.Nombre(), c.points);
        // Lines without a point still extend the time range, so after the flow is removed it runs
        // to 39999, just before the point at 40000 that ends the reading. The other cases stop at
        // 11999, the last line that could be read.
        EXPECT_EQ(d.maxi, c.autres.empty() ? c.maxi : 39999);
    }
}

// Opening a recording creates an empty companion beside it if there is none, and leaves the 18
// bytes of an existing one alone. In the name, each ".txt" of whatever case becomes ".err", even
// twice, while a name without it comes back unchanged.
TEST_F(Fichiers, CompanionIsCreatedEmptyAndAnExistingOneIsKept)
{
    const std::string chemin = Ecrit("Releve.TXT", {kEnteteLecture});
    ASSERT_TRUE(RecordingReader().Ouvre(chemin));
    ASSERT_TRUE(fs::exists(dossier_ / "Releve.err"));
    EXPECT_EQ(fs::file_size(dossier_ / "Releve.err"), 0u);

    EcritTexte("Autre.err", "End Parity Control");
    ASSERT_TRUE(RecordingReader().Ouvre(Ecrit("Autre.txt", {kEnteteLecture})));
    EXPECT_EQ(fs::file_size(dossier_ / "Autre.err"), 18u);

    EXPECT_EQ(NomCompagnon("/Data/Mesure.Txt"), "/Data/Mesure.err");
    EXPECT_EQ(NomCompagnon("/d/a.txt.TXT"), "/d/a.err.err");
    EXPECT_EQ(NomCompagnon("/d/sans"), "/d/sans");
}

std::vector<std::string> Lignes(const std::string& chemin)
{
    LineReader l;
    EXPECT_TRUE(l.Ouvre(chemin));
    std::vector<std::string> lignes;
    // The end of the file is an absent value, whereas an empty line is a present but empty one.
    // Blank lines therefore do not stop the loop.
    while (const auto ligne = l.Suivante())
        lignes.emplace_back(*ligne);
    return lignes;
}

// A CR and an LF side by side, in either order, make one line end; two of the same make two. After
// "a", the run LF LF CR CR is therefore an LF, a pair and a CR: two empty lines before "b". A
// final line end adds no empty line. A line of exactly the longest length is kept, and one byte
// more turns it into an empty line without disturbing the next.
TEST_F(Fichiers, LinesEndAtCrLfLfCrCrOrLfAndALineTooLongIsEmpty)
{
    const std::string limite(kLongueurMaxiLigne, 'x');
    const std::pair<std::string, std::vector<std::string>> cas[] = {
        {"a\r\nb\n\rc\rd\ne", {"a", "b", "c", "d", "e"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\n\n\r\rb\r", {"a", "", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"a\r\n" + limite + "\r\nb", {"a", limite, "b"}},
        {"a\r\n" + limite + "y\r\nb", {"a", "", "b"}},
        {"a\n\r" + limite + "y", {"a", ""}},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(texte.substr(0, 16));
        EXPECT_EQ(Lignes(EcritTexte("lignes.txt", texte)), attendu);
    }
}

TEST_F(Fichiers, LineEndPairSplitByTheReadBufferCountsOnce)
{
    // Lines of 1024 bytes after a first one of 1025: the CR or LF of line 1024 is the
    // last byte of the first 1 MiB read, the byte that pairs with it the first of the next.
    for (const char* fin : {"\r\n", "\n\r"}) {
        std::string texte = std::string(1023, 'p') + fin;
        for (int i = 0; i < 1100; ++i)
            texte += std::string(1022, 'l') + fin;
        ASSERT_EQ(texte[(1u << 20) - 1], fin[0]);
        const std::vector<std::string> lignes = Lignes(EcritTexte("bord.txt", texte));
        EXPECT_EQ(lignes.size(), 1101u);
        // A split pair counted as two line ends would leave an empty line, and the total above
        // would be one too many.
        EXPECT_EQ(std::count(lignes.begin(), lignes.end(), ""), 0);
    }
}

TEST_F(Fichiers, NonRegularFilesAreRefusedWithoutWaitingOrReadingOn)
{
    const ChartTemplate defaut;
    for (const testsupport::NonRegular genre : testsupport::kNonRegular) {
        SCOPED_TRACE(testsupport::kindName(genre));
        const std::string chemin = (dossier_ / "hostile.txt").string();
        ASSERT_TRUE(testsupport::makeNonRegular(genre, chemin));
        EXPECT_FALSE(RecordingReader().Ouvre(chemin));
        EXPECT_FALSE(OutputSource().Ouvre(chemin));
        // Loading a template has no failure to report: a file it refuses gives the built-in
        // appearance, recognised here by its background and palette size.
        const ChartTemplate t = ChargeTemplate(chemin);
        EXPECT_EQ(t.fond, defaut.fond);
        EXPECT_EQ(t.palette.size(), defaut.palette.size());
        // The next kind is made at the same path, so this one has to go first.
        fs::remove(chemin);

        // A companion of that kind is left as it is, and the recording still reads.
        const std::string compagnon = (dossier_ / "releve.err").string();
        ASSERT_TRUE(testsupport::makeNonRegular(genre, compagnon));
        const Lu lu = Lit(Ecrit("releve.txt", {kEnteteLecture, LignePression(1, "1")}));
        EXPECT_EQ(lu.donnees.pression.y, (std::vector<double>{1}));
        // symlink_status looks at the entry itself and not at what a link may point to, so a
        // companion replaced by a regular file would be noticed.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(compagnon)));
        fs::remove(compagnon);
    }
}

// The texts are ordered so that neighbours share a beginning, an end, everything or nothing, with
// an empty text, one of 20200 bytes and bytes outside ASCII among them. Storage that leans on the
// text before must still give each one back byte for byte.
TEST(Labels, EveryTextReadsBackWhateverItSharesWithTheOneBefore)
{
    std::vector<std::string> textes = {"22/11/2023 17:50:56:000",
                                       "22/11/2023 17:50:57:000",
                                       "22/11/2023 17:50:57:000",
                                       "22/11/2023 17:50:57:500",
                                       "22/11/2023 17:51:00:000",
                                       "22/11/2023",
                                       "22/11/2023 17:51:00",
                                       "",
                                       "x",
                                       "xx",
                                       "x",
                                       "aXa",
                                       "aa",
                                       std::string(200, 'd'),
                                       std::string(199, 'd') + "e" + std::string(20000, 'f'),
                                       "\xE9t\xE9 \x80"};
    // Enough more for several blocks, each text close to the one before.
    for (int i = 0; i < 150; ++i)
        textes.push_back("23/11/2023 00:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 60) +
                         ":" + (i % 3 ? "000" : "5"));
    Labels e;
    // Each text gets the next index, even when it equals the one before: the two "17:50:57:000"
    // entries are 1 and 2.
    for (size_t i = 0; i < textes.size(); ++i)
        EXPECT_EQ(e.Ajoute(textes[i]), i);
    ASSERT_EQ(e.Nombre(), textes.size());
    // Reading backwards makes sure that a lookup does not depend on the previous index having just
    // been read.
    for (size_t i = textes.size(); i-- > 0;)
        EXPECT_EQ(e.Texte(static_cast<uint32_t>(i)), textes[i]) << i;
    // An index past the end gives an empty text.
    EXPECT_EQ(e.Texte(static_cast<uint32_t>(textes.size())), "");
}

TEST_F(Fichiers, ThreeFilesGiveSixSeries)
{
    ChartModel m;
    for (int k = 0; k < 3; ++k) {
        RecordingReader l;
        ASSERT_TRUE(l.Ouvre(Ecrit("f" + std::to_string(k) + ".txt",
                                  {kEnteteLecture, LigneImpulsion(1000 + k, 125, "1", "2")})));
        // The first file is read as a lone one and the others as additions. Each call adds two
        // series, pressure and then flow, so even indices are pressures on the left axis and odd
        // ones flows on the right.
        m.AjoutePaire(l.LitDonnees({}, k == 0, nullptr), "Pression", "M3/sec.");
    }
    ASSERT_EQ(m.Nombre(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const ChartSeries& s = m.Series()[i];
        EXPECT_EQ(s.axe, i % 2 ? PlotAxis::Droite : PlotAxis::Gauche);
        EXPECT_EQ(s.titre, i % 2 ? "M3/sec." : "Pression");
        EXPECT_EQ(s.couleur.has_value(), i % 2 == 1);
        EXPECT_EQ(s.points.Nombre(), 1u);
        // The readers are gone by now, so the series must reach its labels through the model.
        EXPECT_EQ(s.Etiquette(0), "22/11/2023 17:50:56:125");
    }
}

// Times are 0, 10, 20 and so on, and each label index equals the position, so a test can see which
// source point a result came from.
SeriesPoints Suite(std::vector<double> y)
{
    SeriesPoints p;
    for (size_t i = 0; i < y.size(); ++i)
        p.Ajoute(static_cast<double>(i * 10), y[i], static_cast<uint32_t>(i));
    return p;
}

// A mean stands at the time and label of the last point in its window: with period 2, the 1 and 2
// at times 0 and 10 give 1.5 at 10. The first period - 1 points give none, so a period longer than
// the series gives an empty one. Period 0 acts like 1 and returns the values as they are.
TEST(MoyenneMobile, EachPointAveragesItselfAndThePeriodMinusOneBefore)
{
    const SeriesPoints l = MoyenneMobile(Suite({1, 2, 3, 4, 6}), 2);
    EXPECT_EQ(l.x, (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(l.y, (std::vector<double>{1.5, 2.5, 3.5, 5}));
    EXPECT_EQ(l.etiquette, (std::vector<uint32_t>{1, 2, 3, 4}));

    EXPECT_EQ(MoyenneMobile(Suite({1, 2, 3}), 1).y, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(MoyenneMobile(Suite({1, 2, 3}), 0).y, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(MoyenneMobile(Suite({1, 2, 3}), 3).y, (std::vector<double>{2}));
    EXPECT_EQ(MoyenneMobile(Suite({1, 2, 3}), 4).Nombre(), 0u);
}

// The values swing by about a million either way with a tiny drift added. A running sum that adds
// and removes values would gather rounding errors here, so the means are compared with sums made
// afresh, to within 1e-6.
TEST(MoyenneMobile, LongSeriesMatchesTheDirectMean)
{
    std::vector<double> y;
    for (int i = 0; i < 50000; ++i)
        y.push_back(1e6 * std::sin(i * 0.37) + 0.001 * i);
    const SeriesPoints l = MoyenneMobile(Suite(y), 10);
    ASSERT_EQ(l.Nombre(), y.size() - 9);
    for (size_t k = 0; k < l.Nombre(); k += 997) {
        double somme = 0;
        for (size_t i = k; i < k + 10; ++i)
            somme += y[i];
        EXPECT_NEAR(l.y[k], somme / 10, 1e-6) << k;
    }
}

// The pair takes places 0 and 1, even with no flow points, so the smoothing is series 2, on the
// axis of its source. A new period recomputes it: the first mean goes from (1 + 2) / 2 = 1.5 to (1
// + 2 + 3) / 3 = 2. Series 0 is not a smoothing, so a period for it is refused.
TEST(ChartModel, SmoothingFollowsItsSourceAndANewPeriod)
{
    ChartModel m;
    FileData d;
    d.pression = Suite({1, 2, 3, 4, 5, 6});
    m.AjoutePaire(std::move(d), "P", "Q");
    m.AjouteLissage(0, 2, kCouleurLissagePression, "P (Lissée)");
    ASSERT_EQ(m.Nombre(), 3u);
    EXPECT_EQ(m.Series()[2].points.y.front(), 1.5);
    EXPECT_EQ(m.Series()[2].axe, PlotAxis::Gauche);
    ASSERT_TRUE(m.ChangePeriode(2, 3));
    EXPECT_EQ(m.Series()[2].points.y.front(), 2);
    EXPECT_FALSE(m.ChangePeriode(0, 3));
}

// A smoothing added hidden holds its period but no points until Complete is called, so code that
// needs the points has to call it first. A second call changes nothing.
TEST(ChartModel, AHiddenSmoothingGetsItsPointsWhenFirstNeeded)
{
    ChartModel m;
    FileData d;
    d.pression = Suite({1, 2, 3, 4, 5, 6});
    d.pression.x = {50, 40, 10, 20, 30, 60}; // not in time order
    m.AjoutePaire(std::move(d), "P", "Q");
    m.AjouteLissage(0, 2, kCouleurLissagePression, "P (Lissée)", false);
    ASSERT_EQ(m.Nombre(), 3u);
    EXPECT_FALSE(m.Series()[2].visible);
    EXPECT_EQ(m.Series()[2].points.Nombre(), 0u);

    m.Complete(2);
    const ChartSeries& l = m.Series()[2];
    EXPECT_EQ(l.points.y, (std::vector<double>{1.5, 2.5, 3.5, 4.5, 5.5}));
    EXPECT_EQ(l.periode, 2);
    // Its times are those of the source, out of order too: the visible range finds them.
    const VisibleRange p = l.Plage(25, 35);
    EXPECT_EQ(p.premier, 3);
    EXPECT_EQ(p.dernier, 3);
    m.Complete(2);
    EXPECT_EQ(m.Series()[2].points.Nombre(), 5u);
}

// The range gives the first and last index whose time lies between the two bounds, both included:
// 5 to 25 over 0, 10, 20, 30 gives 1 and 2. If no time falls inside, both are -1.
TEST(ChartSeries, VisibleRange)
{
    ChartSeries s;
    s.points = Suite({5, 5, 5, 5}); // X 0, 10, 20, 30
    const std::tuple<double, double, int64_t, int64_t> cas[] = {
        {0, 30, 0, 3}, {5, 25, 1, 2}, {10, 10, 1, 1}, {31, 40, -1, -1}, {-5, -1, -1, -1}};
    for (const auto& [a, b, premier, dernier] : cas) {
        const VisibleRange p = s.Plage(a, b);
        EXPECT_EQ(p.premier, premier) << a << " " << b;
        EXPECT_EQ(p.dernier, dernier) << a << " " << b;
    }
    s.points.x = {30, 0, 20, 10};
    // The times were replaced directly, so the flag that says they rise has to be cleared by hand.
    // Of 30, 0, 20 and 10, the values between 5 and 25 are at indices 2 and 3.
    s.xCroissants = false;
    const VisibleRange p = s.Plage(5, 25);
    EXPECT_EQ(p.premier, 2);
    EXPECT_EQ(p.dernier, 3);
}

// Each entry stands alone: the bad grid colour and the unknown legend value keep their built-in
// settings while the lines around them are applied. The last word of the font is its size and the
// rest its name, blanks included. Palette colours repeat, so index 2 of two colours is the first
// again.
TEST(ChartTemplate, ReadsAppearanceAndKeepsBuiltInsForWhatItCannotRead)
{
    const ChartTemplate m = LitTemplate("# comment\r\n"
                                        "background = #102030\r\n"
                                        "grid = #zz0000\r\n"
                                        "grid-visible = off\n"
                                        "font = DejaVu Sans Mono 10\n"
                                        "legend = maybe\n"
                                        "palette = #FF0000 #00FF00\n"
                                        "tool = none\ntool = annotation\ntool = line #010203\n"
                                        "tool = line\ntool = line\ntool = cursor #FFFFFF\n");
    const ChartTemplate defaut;
    EXPECT_EQ(m.fond, (Colour{0x10, 0x20, 0x30}));
    EXPECT_EQ(m.grille, defaut.grille);
    EXPECT_FALSE(m.grilleVisible);
    EXPECT_EQ(m.police, "DejaVu Sans Mono");
    EXPECT_EQ(m.taillePolice, 10);
    EXPECT_EQ(m.legende, defaut.legende);
    EXPECT_EQ(m.CouleurPalette(2), (Colour{255, 0, 0}));
    ASSERT_EQ(m.outils.size(), 6u);
    EXPECT_EQ(m.outils[2].couleur, (Colour{1, 2, 3}));

    // A tool list out of order, or with a tool it cannot read, gives the built-in list.
    for (const char* outils :
         {"tool = annotation\ntool = line\ntool = line\ntool = line\ntool = cursor\n",
          "tool = none\ntool = annotation\ntool = line\ntool = line\ntool = cursor\ntool = line\n",
          "tool = none\ntool = annotation\ntool = line\ntool = line\ntool = line\ntool = pen\n"
          "tool = cursor\n"}) {
        // The tools are taken as a whole or not at all. The third list would be right without
        // "pen", yet that one unknown tool brings back all six built-in ones, not the five or six
        // that could be read.
        const ChartTemplate t = LitTemplate(outils);
        ASSERT_EQ(t.outils.size(), 6u);
        EXPECT_EQ(t.outils[2].couleur, defaut.outils[2].couleur);
        EXPECT_EQ(t.outils[5].genre, ToolKind::Curseur);
    }
    EXPECT_EQ(ChargeTemplate("/nonexistent/Norvane.TEE").fond, defaut.fond);
}

TEST(ChartTemplate, ShippedTemplateHoldsTheSixTools)
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    // The variable is read at run time and has to be set for the test. Building a std::string from
    // a null pointer would be undefined, hence the ASSERT.
    ASSERT_NE(source, nullptr);
    const std::string chemin = std::string(source) + "/app/Norvane.TEE";
    // A missing file would load as the built-in template, which also has six tools, so its
    // presence is checked first.
    ASSERT_TRUE(fs::exists(chemin));
    const ChartTemplate m = ChargeTemplate(chemin);
    EXPECT_NE(m.fond, ChartTemplate().fond); // its own appearance, not the built-in one
    ASSERT_EQ(m.outils.size(), 6u);
}

// Any folder in the recording's name is dropped and the rest is cut at its first dot, so "a.b.txt"
// gives "a.cmt" in the folder passed in. An empty name gives an empty path, not a file called
// ".cmt".
TEST(CommentFileName, BaseNameUpToTheFirstDot)
{
    const std::pair<const char*, const char*> cas[] = {
        {"2023-11-22-17-50-56.txt", "/p/2023-11-22-17-50-56.cmt"},
        {"a.b.txt", "/p/a.cmt"},
        {"sous/Mesure.TXT", "/p/Mesure.cmt"},
        {"sansPoint", "/p/sansPoint.cmt"},
        {"", ""}};
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(CommentFileName("/p", nom), attendu) << nom;
}

TEST_F(Fichiers, CommentFileReadBackAsItsWriterWroteIt)
{
    // One final CR LF is taken off and no more, so an empty line at the end survives as a line
    // end. An empty first line means an empty comment, whatever follows. Longer texts are cut at
    // the maximum size, and bytes such as \xE9 come through unconverted.
    const std::pair<std::string, std::string> cas[] = {
        {"Compteur 12\r\nP\xE9riode 1 s\r\n", "Compteur 12\r\nP\xE9riode 1 s"},
        {"Ligne vide apr\xE8s\r\n\r\n", "Ligne vide apr\xE8s\r\n"},
        {"sans fin de ligne", "sans fin de ligne"},
        {"\r\nla suite ne compte pas\r\n", ""},
        {"", ""},
        {std::string(kTailleMaxCommentaires + 10, 'x') + "\r\n", std::string(kTailleMaxCommentaires, 'x')},
    };
    for (const auto& [contenu, attendu] : cas) {
        const std::optional<std::string> lu = LitCommentaires(EcritTexte("c.cmt", contenu));
        ASSERT_TRUE(lu) << contenu.substr(0, 30);
        EXPECT_EQ(*lu, attendu) << contenu.substr(0, 30);
    }

    // No file, or no regular one: no comment, and nothing is created.
    const fs::path absent = dossier_ / "absent.cmt";
    // No value means there is no comment file, unlike the empty string that an empty file gives.
    EXPECT_FALSE(LitCommentaires(absent.string()));
    EXPECT_FALSE(fs::exists(absent));
    fs::create_directory(dossier_ / "dossier.cmt");
    EXPECT_FALSE(LitCommentaires((dossier_ / "dossier.cmt").string()));
}

// The export and the selection of one source, as the lines written, each ended by CR LF.
class Sortie : public Fichiers {
protected:
    using Fichiers::Ecrit;
    // The default range, 0 to 1e15 ms, takes in all the times used here, which stay near 1.7e12.
    // The pulse and unit settings show up in the output just where a header has more than seven
    // fields.
    OutputSettings Settings(OutputKind genre, std::vector<TimeRange> plages = {{0, 1e15}})
    {
        OutputSettings r;
        r.genre = genre;
        r.temps = "Temps";
        r.coefImpulsion = "2,5";
        r.uniteImpulsion = "Gallon";
        r.uniteTemps = "MIN";
        r.plages = std::move(plages);
        return r;
    }
    std::string Produit(const std::string& chemin, const OutputSettings& r)
    {
        OutputSource source;
        EXPECT_TRUE(source.Ouvre(chemin)) << chemin;
        std::string texte;
        // Lines arrive without their ends, so the callback adds CR LF itself. It copies the text
        // at once and does not keep the view.
        EXPECT_TRUE(source.Ecrit(r, [&texte](std::string_view ligne) {
            texte.append(ligne);
            texte += "\r\n";
        }));
        return texte;
    }
    std::string Csv(const std::string& chemin, std::vector<TimeRange> plages = {{0, 1e15}})
    {
        return Produit(chemin, Settings(OutputKind::Csv, std::move(plages)));
    }
    std::string Selection(const std::string& chemin, std::vector<TimeRange> plages = {{0, 1e15}})
    {
        return Produit(chemin, Settings(OutputKind::Selection, std::move(plages)));
    }
};

// Built from kEnteteLecture, which is defined earlier in this same source file and is therefore
// initialised first.
const std::string kLecture = kEnteteLecture + "\r\n" + LignePression(1700000000, "1,5") + "\r\n" +
                             LigneImpulsion(1700000000, 375, "1,5", "2") + "\r\n" +
                             LignePression(1700000001, "-0,25") + "\r\n";

// The CSV keeps the date text, the pressure and the rate exactly as written, so "2 " keeps its
// blank and "-0,25" its comma; no number is formatted anew. The selection copies the source lines
// whole, with their time field.
TEST_F(Sortie, ReadOutFileGivesThreeColumnsOrItsOwnLines)
{
    const std::string chemin = EcritTexte("lecture.txt", kLecture);
    EXPECT_EQ(Csv(chemin), "Temps;Pression;M3/sec.\r\n"
                           "22/11/2023 17:50:56:000;1,5;0;\r\n"
                           "22/11/2023 17:50:56:375;1,5;2 ;\r\n"
                           "22/11/2023 17:50:56:000;-0,25;0;\r\n");
    EXPECT_EQ(Selection(chemin), kLecture);
}

TEST_F(Sortie, EveryLineBreakFormGivesTheSameLinesAndTheLastLineCounts)
{
    const std::vector<std::string> lignes = {kEnteteLecture, LignePression(1700000000, "1"),
                                             LignePression(1700000001, "2"), LignePression(1700000002, "3")};
    std::string attendu;
    for (const std::string& l : lignes)
        attendu += l + "\r\n";
    const std::pair<const char*, const char*> formes[] = {
        {"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"LF CR", "\n\r"}};
    for (const auto& [nom, fin] : formes) {
        // Without a final line break the last line must still be written, and with CR LF like the
        // others, so both files give the same output.
        for (const bool finale : {true, false}) {
            std::string texte;
            for (size_t i = 0; i < lignes.size(); ++i)
                texte += lignes[i] + (finale || i + 1 < lignes.size() ? fin : "");
            const std::string chemin = EcritTexte("formes.txt", texte);
            EXPECT_EQ(Selection(chemin), attendu) << nom << (finale ? "" : ", no final line break");
        }
    }
}

// The chart reads through RecordingReader and the export through OutputSource. Should they split
// lines differently, a selection made on the chart would not match the lines written. In the mixed
// form each of the four lines has another line end.
TEST_F(Sortie, ChartAndExportSeeTheSameLinesWhateverTheLineEnds)
{
    const std::vector<std::string> lignes = {"Temps;Date;Valeur;Pression;bar;comptage", "1000;d1;0;1;;0",
                                             "2000;d2;0;2;;0", "3000;d3;0;3;;0"};
    const std::pair<const char*, std::vector<const char*>> formes[] = {
        {"CR LF", {"\r\n"}},
        {"LF", {"\n"}},
        {"CR", {"\r"}},
        {"LF CR", {"\n\r"}},
        {"mixed", {"\r", "\n", "\r\n", "\n\r"}},
    };
    for (const auto& [nom, fins] : formes) {
        SCOPED_TRACE(nom);
        std::string texte;
        for (size_t i = 0; i < lignes.size(); ++i)
            texte += lignes[i] + fins[i % fins.size()];
        const std::string chemin = EcritTexte("formes.txt", texte);
        const Lu lu = Lit(chemin);
        EXPECT_EQ(lu.entete.size(), 6u);
        EXPECT_EQ(lu.donnees.pression.y, (std::vector<double>{1, 2, 3}));
        EXPECT_FALSE(lu.donnees.aDesDebits);
        EXPECT_FALSE(lu.donnees.interrompue);
        EXPECT_EQ(Csv(chemin), "Temps;Pression;comptage\r\nd1;1;0;\r\nd2;2;0;\r\nd3;3;0;\r\n");
    }
}

TEST_F(Sortie, MultiGigabyteLineIsPassedOverWithFlatMemory)
{
    const std::string avant = kEnteteLecture + "\r\n" + LignePression(1700000000, "1") + "\r\n";
    const std::string apres = "\r\n" + LignePression(1700000001, "2") + "\r\n";
    const std::string chemin = (dossier_ / "creux.txt").string();
    ASSERT_TRUE(testsupport::writeSparseFile(chemin, avant, testsupport::kSparseSize, apres));
    // A peak never goes down, so the difference taken below is the growth since this point. It is
    // measured after the file has been written, so that step does not count.
    const uint64_t memoire = testsupport::peakMemory();

    // A file this long is thinned: the chart's reading passes over the 10 lines after the
    // first, the long one among them; the export passes over the long one alone.
    const Lu lu = Lit(chemin);
    EXPECT_EQ(lu.donnees.pression.y, (std::vector<double>{1}));
    EXPECT_FALSE(lu.donnees.interrompue);
    EXPECT_EQ(Csv(chemin), "Temps;Pression;M3/sec.\r\n"
                           "22/11/2023 17:50:56:000;1;0;\r\n"
                           "22/11/2023 17:50:56:000;2;0;\r\n");
    EXPECT_LT(testsupport::peakMemory() - memoire, uint64_t{64} << 20);

    // A line that ends the reading is not read through.
    ASSERT_TRUE(testsupport::writeSparseFile(chemin, kEnteteLecture + "\r\n", testsupport::kSparseSize));
    RecordingReader l;
    ASSERT_TRUE(l.Ouvre(chemin));
    uint64_t lus = 0;
    EXPECT_TRUE(l.LitDonnees({}, true, [&lus](uint64_t p) { lus = p; }).interrompue);
    // The overlong line after the header ends the reading as an unreadable one. The position
    // reached stays under 4 MiB, far from the end of the file.
    EXPECT_LT(lus, uint64_t{4} << 20);

    // Nor is such a file taken for a template.
    ASSERT_TRUE(testsupport::writeSparseFile(chemin, "background = #102030\n", testsupport::kSparseSize));
    EXPECT_EQ(ChargeTemplate(chemin).fond, ChartTemplate().fond);
}

TEST_F(Sortie, LfOnlyFileLongerThanTheReadBufferKeepsEveryLine)
{
    // Each line takes 51 bytes with its LF, so 40000 of them come to about 2 MB and the buffer has
    // to be refilled in the middle of the file. A line cut there must come out whole.
    std::string texte = kEnteteLecture + "\n";
    std::string attendu = kEnteteLecture + "\r\n";
    for (int i = 0; i < 40000; ++i) {
        const std::string l = LignePression(1700000000 + i, "1,25");
        texte += l + "\n";
        attendu += l + "\r\n";
    }
    ASSERT_GT(texte.size(), 1u << 20); // the read buffer's size
    EXPECT_EQ(Selection(EcritTexte("long.txt", texte)), attendu);
}

// With eight header fields the rate comes from field 6 of each line, not field 5: the first row
// shows 4, and the second an empty column. The CSV title is made from the coefficient in the
// settings. The selection rewrites fields 6 and 7 of the header, to "Imp/sec. (2,5)" and
// "Gallon/MIN", and leaves the data lines alone.
TEST_F(Sortie, HeaderOfMoreThanSevenFieldsTakesTheFlowSettings)
{
    const std::string chemin =
        Ecrit("huit.txt", {"Temps;Date Heure;Valeur;Pression;bar;Compteur (10);Litre/MIN;x",
                           "1700000000000;22/11/2023 17:50:56:000;528;1,5;;3;4;5",
                           "1700000001000;22/11/2023 17:50:57:000;528;1,75;;3;;"});
    EXPECT_EQ(Csv(chemin), "Temps;Pression;Imp/sec. (2,5)\r\n"
                           "22/11/2023 17:50:56:000;1,5;4;\r\n"
                           "22/11/2023 17:50:57:000;1,75;;\r\n");
    EXPECT_EQ(Selection(chemin),
              "Temps;Date Heure;Valeur;Pression;bar;Compteur (10);Imp/sec. (2,5);Gallon/MIN\r\n"
              "1700000000000;22/11/2023 17:50:56:000;528;1,5;;3;4;5\r\n"
              "1700000001000;22/11/2023 17:50:57:000;528;1,75;;3;;\r\n");
}

// A six-field header names the third column from field 5. With five fields or an empty first line
// no header is written at all, but the data lines still follow.
TEST_F(Sortie, CsvHeaderTakesFieldFiveBelowSevenFieldsAndNeedsSix)
{
    const std::string ligne = LignePression(1700000000, "1");
    const std::pair<const char*, const char*> cas[] = {
        {"Temps;Date;Valeur;Pression;bar;comptage", "Temps;Pression;comptage\r\n"},
        {"Temps;Date;Valeur;Pression;bar", ""},
        {"", ""}};
    for (const auto& [entete, attendu] : cas) {
        const std::string chemin = Ecrit("entete.txt", {entete, ligne});
        EXPECT_EQ(Csv(chemin), std::string(attendu) + "22/11/2023 17:50:56:000;1;0;\r\n") << entete;
    }
}

TEST_F(Sortie, OnlyLinesWithinAVisibleRangeEndsIncludedAndLinesThatCannotBeReadAreSkipped)
{
    const std::string chemin = Ecrit(
        "plage.txt",
        {kEnteteLecture, LignePression(1700000000, "0"), LignePression(1700000001, "1"), "", kEnteteLecture,
         "1700000002000;court;1;2;3", "x1700000002000;22/11/2023 17:50:56:000;528;9;;0;",
         LignePression(1700000002, "2"), LignePression(1700000003, "3"), LignePression(1700000004, "4")});
    // Collects the first character of each pressure, which is enough for one-digit values. The
    // date holds no semicolon, so the first one in a row stands just before the pressure.
    auto pressions = [](const std::string& csv) {
        std::string p;
        std::istringstream l(csv);
        std::string ligne;
        std::getline(l, ligne); // header
        while (std::getline(l, ligne))
            p += ligne.substr(ligne.find(';') + 1, 1);
        return p;
    };
    // The empty line, the repeated header, the five-field line and the one whose time begins with
    // "x" are passed over and the export goes on. The chart's reading would have ended at the
    // first unreadable one.
    EXPECT_EQ(pressions(Csv(chemin)), "01234");
    EXPECT_EQ(pressions(Csv(chemin, {{1700000001000, 1700000002000}})), "12");
    // Two series that show different spans: a line inside either is written.
    EXPECT_EQ(pressions(Csv(chemin, {{1700000004000, 1700000009000}, {1700000000000, 1700000000000}})), "04");
    // With no range at all, the header is still written and no data follow.
    EXPECT_EQ(Csv(chemin, {}), "Temps;Pression;M3/sec.\r\n");
}

TEST_F(Sortie, SourceThatCannotBeOpened)
{
    OutputSource s;
    EXPECT_FALSE(s.Ouvre((dossier_ / "absent.txt").string()));
    EXPECT_FALSE(s.Ouvre(dossier_.string())); // a folder
    // After a failed opening, writing reports failure too instead of giving an empty export.
    EXPECT_FALSE(s.Ecrit(Settings(OutputKind::Csv), [](std::string_view) {}));
}

TEST(FichiersSources, OnePathOrAFolderAndItsNames)
{
    using namespace std::string_literals;
    // The text is either one path, or a folder followed by names with a zero byte between them. A
    // separator is added unless the folder already ends in a slash or a backslash. The s suffix is
    // needed because a plain literal would be cut at its first zero byte.
    const std::pair<std::string, std::vector<std::string>> cas[] = {
        {"/d/a.txt", {"/d/a.txt"}},
        {"/d\0a.txt\0b.txt"s, {"/d/a.txt", "/d/b.txt"}},
        {"/d/\0a.txt"s, {"/d/a.txt"}},
        {"C:\\d\\\0a.txt"s, {"C:\\d\\a.txt"}}};
    for (const auto& [courant, attendu] : cas)
        EXPECT_EQ(FichiersSources(courant), attendu) << courant;
}

// Unlike CommentFileName, this looks at the end of the name, so "part.v2.txt" keeps its "v2".
// Another extension is kept and ".Cmt" added after it. A folder called "a.txt" is left alone, and
// a file called just ".txt" counts as a name without an extension.
TEST(NomCommentairesSelection, OnlyTheExtensionOfTheFileNameBecomesCmt)
{
    const std::pair<const char*, const char*> cas[] = {
        {"/Data/part.txt", "/Data/part.Cmt"},      {"/Data/PART.TXT", "/Data/PART.Cmt"},
        {"/Data/part.Txt", "/Data/part.Cmt"},      {"/txt/mes txt.txt", "/txt/mes txt.Cmt"},
        {"/a.txt/part", "/a.txt/part.Cmt"},        {"/Data/part.v2.txt", "/Data/part.v2.Cmt"},
        {"/Data/.txt", "/Data/.txt.Cmt"},          {"/Data/notes.cmt", "/Data/notes.cmt.Cmt"},
        {"C:\\txt\\part.TXT", "C:\\txt\\part.Cmt"}};
    for (const auto& [selection, attendu] : cas)
        EXPECT_EQ(NomCommentairesSelection(selection), attendu) << selection;
}

} // namespace
} // namespace chart
