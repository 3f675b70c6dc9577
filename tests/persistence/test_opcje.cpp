/*
 * Checks the program's options, from the values in memory to the JSON file behind them.
 * WczytajOpcjeWymiarni reads the file and returns options whose change callback saves them, so
 * each accepted setter call writes the complete set of keys. Reading is lenient: a value that is
 * missing, of the wrong type or out of range leaves the default in place. The setters are strict,
 * and a font or threshold outside its range throws EBlad. File contents are compared byte for
 * byte, which also fixes the order of the keys.
 */
#include "errors/Wyjatki.h"
#include "persistence/TOpcjeWymiarni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// The UTF-8 byte order mark. Saving puts it at the start of the file, but reading also accepts a
// file without it.
const QByteArray g_bom("\xEF\xBB\xBF");

QByteArray Czytaj(const QString &APlik)
{
    QFile plik(APlik);
    // The marker text keeps a missing file apart from an empty one, which gives an empty array.
    return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray("<brak pliku>");
}

void Zapisz(const QString &APlik, const QByteArray &ADane)
{
    // The file is closed, and its buffered bytes written, when this object goes out of scope at
    // the end of the function.
    QFile plik(APlik);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plik.write(ADane);
}

// Covers the first four options; the two about uncertainty are checked in a test of their own.
struct TStan
{
    bool rysujCiagle, wyswietlajSiatke, wyswietlajOpisy;
    int czcionka;
};

void SprawdzStan(const IOpcjeWymiarni &AOpcje, const TStan &AOczekiwany)
{
    EXPECT_EQ(AOpcje.RysujCiagle(), AOczekiwany.rysujCiagle);
    EXPECT_EQ(AOpcje.WyswietlajSiatke(), AOczekiwany.wyswietlajSiatke);
    EXPECT_EQ(AOpcje.WyswietlajOpisy(), AOczekiwany.wyswietlajOpisy);
    EXPECT_EQ(AOpcje.Czcionka(), AOczekiwany.czcionka);
}

TEST(Opcje, WithoutAFileDefaultsAndTheFileAppearsAtTheFirstChange)
{
    QTemporaryDir dom;
    const QString plik = dom.filePath(QStringLiteral("opcje_wmr.cfz"));
    auto opcje = WczytajOpcjeWymiarni(plik);
    SprawdzStan(*opcje, {false, false, false, 2});
    // Loading alone does not create the file.
    EXPECT_FALSE(QFile::exists(plik));

    // One change writes every key, the untouched ones with their defaults.
    opcje->UstawRysujCiagle(true);
    EXPECT_EQ(Czytaj(plik),
              g_bom +
                  "{\"RysujCiagle\":true,\"WyswietlajSiatke\":false,\"WyswietlajOpisy\":false,\"Czcionka\":2,"
                  "\"WyswietlajNiepewnosc\":false,\"ProgNiepewnosci\":1.0}");
    opcje->UstawCzcionka(4);
    opcje->UstawWyswietlajOpisy(true);
    EXPECT_EQ(Czytaj(plik),
              g_bom +
                  "{\"RysujCiagle\":true,\"WyswietlajSiatke\":false,\"WyswietlajOpisy\":true,\"Czcionka\":4,"
                  "\"WyswietlajNiepewnosc\":false,\"ProgNiepewnosci\":1.0}");
    // Setting the same value still writes the file.
    ASSERT_TRUE(QFile::remove(plik));
    opcje->UstawCzcionka(4);
    EXPECT_TRUE(QFile::exists(plik));
    EXPECT_EQ(dom.path(), QFileInfo(plik).path());
    // Hidden entries are listed too, so a temporary file left by saving would show up here.
    EXPECT_EQ(QDir(dom.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("opcje_wmr.cfz")});

    // The next run sees what this one left.
    SprawdzStan(*WczytajOpcjeWymiarni(plik), {true, false, true, 4});
}

TEST(Opcje, APartialFileIsReadWithoutWritingAndToggledBackWithAllKeys)
{
    QTemporaryDir dom;
    const QString plik = dom.filePath(QStringLiteral("opcje_wmr.cfz"));
    Zapisz(plik, g_bom + "{\"WyswietlajSiatke\":true}");
    auto opcje = WczytajOpcjeWymiarni(plik);
    SprawdzStan(*opcje, {false, true, false, 2});
    EXPECT_EQ(Czytaj(plik), g_bom + "{\"WyswietlajSiatke\":true}") << "loading writes nothing";

    int zapisy = 0;
    // The callback that saves the file is copied before it is replaced. The new one counts and
    // then calls the copy, so the file is still written; without that call the comparisons below
    // would find the old text.
    const FOnOpcjeChanged zapis = opcje->OnOpcjeChanged();
    opcje->UstawOnOpcjeChanged([&]() {
        ++zapisy;
        zapis();
    });
    // The value read from the file is true, so this writes false, and the second toggle writes
    // true again: two changes, two saves.
    opcje->UstawWyswietlajSiatke(!opcje->WyswietlajSiatke());
    EXPECT_EQ(
        Czytaj(plik),
        g_bom + "{\"RysujCiagle\":false,\"WyswietlajSiatke\":false,\"WyswietlajOpisy\":false,\"Czcionka\":2,"
                "\"WyswietlajNiepewnosc\":false,\"ProgNiepewnosci\":1.0}");
    opcje->UstawWyswietlajSiatke(!opcje->WyswietlajSiatke());
    EXPECT_EQ(zapisy, 2);
    EXPECT_EQ(Czytaj(plik),
              g_bom +
                  "{\"RysujCiagle\":false,\"WyswietlajSiatke\":true,\"WyswietlajOpisy\":false,\"Czcionka\":2,"
                  "\"WyswietlajNiepewnosc\":false,\"ProgNiepewnosci\":1.0}");
}

TEST(Opcje, DamagedFilesKeepTheDefaultsForWhatCannotBeRead)
{
    struct TPrzypadek
    {
        QByteArray tresc;
        TStan stan;
    };
    // Each key is judged by itself: with font 7 the font stays 2, but the labels option beside it
    // is still read. Types are not converted, so "3" is no font and 1 is no true. Font 0 is valid
    // and -1 is not. Text that is not a complete JSON object gives all defaults, and an unknown
    // key is ignored.
    const TPrzypadek przypadki[] = {
        {"", {false, false, false, 2}},
        {g_bom, {false, false, false, 2}},
        {"to nie JSON", {false, false, false, 2}},
        {"{\"RysujCiagle\":true,", {false, false, false, 2}},
        {"[true,true]", {false, false, false, 2}},
        {"{\"Czcionka\":7,\"WyswietlajOpisy\":true}", {false, false, true, 2}},
        {"{\"Czcionka\":-1}", {false, false, false, 2}},
        {"{\"Czcionka\":\"3\",\"RysujCiagle\":1}", {false, false, false, 2}},
        {"{\"Czcionka\":0}", {false, false, false, 0}},
        {"{\"RysujCiagle\":null,\"WyswietlajSiatke\":\"tak\",\"Czcionka\":4,\"Nieznany\":5}",
         {false, false, false, 4}},
        {"{\"RysujCiagle\":true,\"WyswietlajSiatke\":true,\"WyswietlajOpisy\":true,\"Czcionka\":3}",
         {true, true, true, 3}},
    };
    QTemporaryDir dom;
    const QString plik = dom.filePath(QStringLiteral("opcje_wmr.cfz"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tresc.toStdString());
        Zapisz(plik, p.tresc);
        SprawdzStan(*WczytajOpcjeWymiarni(plik), p.stan);
        // Skipped values are not corrected on disk; reading leaves the file as it was.
        EXPECT_EQ(Czytaj(plik), p.tresc);
    }
    // A folder in place of the file: still the defaults.
    ASSERT_TRUE(QFile::remove(plik));
    // The folder takes the file's name, so opening it for reading as a file fails.
    ASSERT_TRUE(QDir().mkpath(plik));
    SprawdzStan(*WczytajOpcjeWymiarni(plik), {false, false, false, 2});
}

TEST(Opcje, SettersCallTheCallbackAndAFontOutsideTheListIsRefused)
{
    // Built directly, without WczytajOpcjeWymiarni, so no file is involved and only the test's
    // callback runs.
    TOpcjeWymiarni opcje(std::make_shared<TSerializerOpcji>());
    int wywolania = 0;
    opcje.UstawOnOpcjeChanged([&]() { ++wywolania; });
    opcje.UstawRysujCiagle(false);
    opcje.UstawWyswietlajOpisy(false);
    opcje.UstawWyswietlajSiatke(true);
    opcje.UstawCzcionka(2);
    // Three of the four calls set the default again, yet each of them counts: setters report the
    // call, not a difference in value.
    EXPECT_EQ(wywolania, 4);
    // These lie just outside the accepted fonts 0 to 4. The refusal comes before the callback and
    // before the value changes, so the count stays 4 and the font 2.
    for (int zla : {-1, 5})
        EXPECT_THROW(opcje.UstawCzcionka(zla), EBlad);
    EXPECT_EQ(wywolania, 4);
    EXPECT_EQ(opcje.Czcionka(), 2);
    // Reading a text goes through the same setters.
    opcje.WczytajOpcje("{\"RysujCiagle\":true,\"Czcionka\":1}");
    // The text has two keys, so two setters ran: 4 + 2 = 6.
    EXPECT_EQ(wywolania, 6);
    // The grid option set earlier is still true because the text did not mention it. The
    // serialized text has no byte order mark; that belongs to the file.
    EXPECT_EQ(
        opcje.ZwrocZserializowane(),
        QByteArray("{\"RysujCiagle\":true,\"WyswietlajSiatke\":true,\"WyswietlajOpisy\":false,\"Czcionka\":1,"
                   "\"WyswietlajNiepewnosc\":false,\"ProgNiepewnosci\":1.0}"));
}
} // namespace

namespace {
// The uncertainty options came after the first four: a file without them
// keeps the defaults, values out of range or of the wrong type are skipped,
// and a threshold outside the range is refused without a write.
TEST(Opcje, UncertaintyInLabelsAndThresholdAreReadCheckedAndKept)
{
    struct TPrzypadek
    {
        QByteArray tresc;
        bool wyswietlaj;
        double prog;
    };
    // The first row is a file with only the four older keys. Zero is already out of range, so the
    // threshold has to be positive, and 1 or "2" is not converted to the expected type.
    const TPrzypadek przypadki[] = {
        {"{\"RysujCiagle\":true,\"WyswietlajSiatke\":false,\"WyswietlajOpisy\":true,\"Czcionka\":3}", false,
         1.0},
        {"{\"WyswietlajNiepewnosc\":true,\"ProgNiepewnosci\":2.5}", true, 2.5},
        {"{\"WyswietlajNiepewnosc\":1,\"ProgNiepewnosci\":\"2\"}", false, 1.0},
        {"{\"ProgNiepewnosci\":0}", false, 1.0},
        {"{\"ProgNiepewnosci\":-3}", false, 1.0},
        {"{\"ProgNiepewnosci\":1000}", false, 1.0},
        {"{\"ProgNiepewnosci\":null}", false, 1.0},
        {"{\"ProgNiepewnosci\":5}", false, 5.0},
    };
    QTemporaryDir dom;
    const QString plik = dom.filePath(QStringLiteral("opcje_wmr.cfz"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tresc.toStdString());
        Zapisz(plik, p.tresc);
        const auto opcje = WczytajOpcjeWymiarni(plik);
        EXPECT_EQ(opcje->WyswietlajNiepewnosc(), p.wyswietlaj);
        EXPECT_DOUBLE_EQ(opcje->ProgNiepewnosci(), p.prog);
    }

    // The file still holds the last row of the table, a threshold of 5, which the second setter
    // replaces with 0.5.
    auto opcje = WczytajOpcjeWymiarni(plik);
    opcje->UstawWyswietlajNiepewnosc(true);
    opcje->UstawProgNiepewnosci(0.5);
    EXPECT_EQ(Czytaj(plik), g_bom +
                                "{\"RysujCiagle\":false,\"WyswietlajSiatke\":false,\"WyswietlajOpisy\":false,"
                                "\"Czcionka\":2,\"WyswietlajNiepewnosc\":true,\"ProgNiepewnosci\":0.5}");
    // NaN needs its own case because every ordered comparison with it is false, so a test for "too
    // small or too large" alone would let it through.
    for (const double zly : {0.0, -1.0, 100.5, std::nan("")})
        EXPECT_THROW(opcje->UstawProgNiepewnosci(zly), EBlad);
    EXPECT_DOUBLE_EQ(opcje->ProgNiepewnosci(), 0.5);
    // A fresh load shows that the refused values did not reach the file either.
    const auto pozniej = WczytajOpcjeWymiarni(plik);
    EXPECT_TRUE(pozniej->WyswietlajNiepewnosc());
    EXPECT_DOUBLE_EQ(pozniej->ProgNiepewnosci(), 0.5);
}
} // namespace
