/*
 * Checks how one page of a PDF becomes a PNG in the temporary folder, and how the question about
 * page and resolution behaves. WczytajStronePDF receives a factory for the question window, shows
 * the window, takes page and DPI from it and writes the picture. The tests hand it TOknoTestowe
 * instead, which notes what it was shown in a TOdpowiedz owned by the test and enters the answers
 * prepared there. ImportStrony redirects TMPDIR before each import, so any file left behind can be
 * listed and counted.
 */
#include "TestowePDF.h"
#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "pdf/TPDFReader.h"
#include "pdf/WczytajStronePDF.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PodajStrone, StartsAtPageOneAt300DpiAndKeepsValuesInRange)
{
    struct TOkno : TPodajStrone
    {
        bool PokazModalnie() override { return true; }
    } okno;
    EXPECT_EQ(okno.Wartosc(), 1);
    EXPECT_EQ(okno.Max(), 1);
    EXPECT_EQ(okno.DPI(), 300);
    EXPECT_EQ(okno.EtykietaStrony(), QStringLiteral("Podaj numer strony (1-1):"));

    okno.UstawMax(12);
    EXPECT_EQ(okno.EtykietaStrony(), QStringLiteral("Podaj numer strony (1-12):"));
    // The same number goes to both setters, which clamp instead of refusing. With a maximum of 12
    // pages, 13 gives page 12 but stays 13 DPI; 5001 gives page 12 and 5000 DPI; 0 and -5 give 1
    // for both.
    const struct
    {
        int podana;
        int strona;
        int dpi;
    } przypadki[] = {{0, 1, 1},    {1, 1, 1},  {7, 7, 7},        {12, 12, 12},
                     {13, 12, 13}, {-5, 1, 1}, {5000, 12, 5000}, {5001, 12, 5000}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        okno.UstawWartosc(p.podana);
        okno.UstawDPI(p.podana);
        EXPECT_EQ(okno.Wartosc(), p.strona) << p.podana;
        EXPECT_EQ(okno.DPI(), p.dpi) << p.podana;
    }
    okno.UstawMax(3); // fewer pages: the chosen one follows
    EXPECT_EQ(okno.Wartosc(), 3);
    // A maximum of 0 is raised to 1, so the range is never empty and the page falls from 3 to 1.
    okno.UstawMax(0);
    EXPECT_EQ(okno.Max(), 1);
    EXPECT_EQ(okno.Wartosc(), 1);
}

// Stands in for the window: records what it was shown and answers as the user would.
struct TOdpowiedz
{
    bool ok = true;
    int strona = 1;
    int dpi = 300;
    // What the dialog looked like when shown, and whether it was freed.
    int max = 0;
    // Taken before the answer is entered, so it holds the page the window opened with.
    int wartosc = 0;
    QString etykieta;
    int pokazano = 0;
    // The counters live outside the window because it is already destroyed when the test reads
    // them.
    int utworzono = 0;
    int zwolniono = 0;
};

class TOknoTestowe : public TPodajStrone
{
public:
    explicit TOknoTestowe(TOdpowiedz &AOdpowiedz) : _odp(AOdpowiedz) { ++_odp.utworzono; }
    ~TOknoTestowe() override { ++_odp.zwolniono; }
    bool PokazModalnie() override
    {
        ++_odp.pokazano;
        // Recording must come before the two setters below; afterwards Wartosc() would return the
        // answer and not the initial page.
        _odp.max = Max();
        _odp.wartosc = Wartosc();
        _odp.etykieta = EtykietaStrony();
        UstawWartosc(_odp.strona);
        UstawDPI(_odp.dpi);
        return _odp.ok;
    }

private:
    // A reference, so the TOdpowiedz has to outlive the window.
    TOdpowiedz &_odp;
};

// Points the system's temporary folder at a folder of the test's own, so what
// the import leaves behind can be seen.
class ImportStrony : public ::testing::Test
{
protected:
    // Source PDFs go here and not into _tmp, otherwise Pozostawione() would count them as
    // leftovers of the import.
    QTemporaryDir _dane;
    QTemporaryDir _tmp;
    QByteArray _dawnyTmp;

    void SetUp() override
    {
        _dawnyTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", _tmp.path().toLocal8Bit());
        // Canonical paths are compared because the temporary folder may itself be reached through
        // a symbolic link. If the redirection failed, the test stops here.
        ASSERT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(_tmp.path()).canonicalPath());
    }
    void TearDown() override
    {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so isNull() tells which state to restore.
        if (_dawnyTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", _dawnyTmp);
    }

    QStringList Pozostawione() const { return QDir(_tmp.path()).entryList(QDir::Files | QDir::Hidden); }

    QString TrzyStrony()
    {
        TStronaTestowa a, b, c;
        b.MediaBox = "0 0 300 150";
        c.MediaBox = "0 0 10000 30000.5"; // past the pixel bound at any resolution
        return ZapiszPlik(_dane.path(), QStringLiteral("plan.pdf"), ZbudujPDF({a, b, c}));
    }

    TUtworzPodajStrone Okno(TOdpowiedz &AOdp)
    {
        // Each call builds a new window. AOdp is captured by reference and must outlive the
        // returned factory.
        return [&AOdp] { return std::make_unique<TOknoTestowe>(AOdp); };
    }
};

TEST_F(ImportStrony, ConfirmedPageBecomesANewPngInTheTemporaryFolder)
{
    const QString pdf = TrzyStrony();
    TOdpowiedz odp;
    odp.strona = 2;
    odp.dpi = 144;
    QString png = QStringLiteral("stare");
    ASSERT_TRUE(WczytajStronePDF(pdf, Okno(odp), png));

    EXPECT_EQ(odp.max, 3);
    EXPECT_EQ(odp.wartosc, 1);
    EXPECT_EQ(odp.etykieta, QStringLiteral("Podaj numer strony (1-3):"));
    EXPECT_EQ(odp.zwolniono, odp.utworzono);

    const QFileInfo info(png);
    EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), QDir(_tmp.path()).canonicalPath());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("tmp"))) << png.toStdString();
    EXPECT_EQ(info.suffix(), QStringLiteral("png"));
    // Group and others get neither read nor write access to the imported page.
    EXPECT_EQ(info.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions{});
    QImageReader obraz(png);
    EXPECT_EQ(obraz.format(), QByteArray("png"));
    // The second page measures 300 x 150 points at 72 points per inch, so 144 DPI doubles it to
    // 600 x 300 pixels.
    EXPECT_EQ(obraz.size(), QSize(600, 300));
    EXPECT_EQ(Pozostawione(), QStringList{info.fileName()});

    // A second import never reuses the first file.
    QString drugi;
    // The old text shows that an import without trouble empties the warning.
    QString ostrzezenie = QStringLiteral("stare");
    ASSERT_TRUE(WczytajStronePDF(pdf, Okno(odp), drugi, &ostrzezenie));
    EXPECT_NE(drugi, png);
    EXPECT_TRUE(ostrzezenie.isEmpty());
    EXPECT_EQ(Pozostawione().size(), 2);

    // A file cut short still gives its page, with a warning naming the file.
    QByteArray caly = ZbudujPDF({[] {
        TStronaTestowa s;
        s.Tresc = "0 0 1 rg 10 10 80 180 re f\n";
        return s;
    }()});
    // Everything from object 4 onwards is dropped, the end of the file included.
    const QString uciety =
        ZapiszPlik(_dane.path(), QStringLiteral("uciety.pdf"), caly.left(caly.indexOf("4 0 obj")));
    odp.strona = 1;
    QString trzeci;
    ASSERT_TRUE(WczytajStronePDF(uciety, Okno(odp), trzeci, &ostrzezenie));
    EXPECT_TRUE(ostrzezenie.startsWith(QStringLiteral("Plik PDF \"%1\" jest uszkodzony").arg(uciety)))
        << ostrzezenie.toStdString();
}

TEST_F(ImportStrony, CancelLeavesNoFile)
{
    TOdpowiedz odp;
    odp.ok = false;
    QString png = QStringLiteral("stare");
    EXPECT_FALSE(WczytajStronePDF(TrzyStrony(), Okno(odp), png));
    // Cancelling also clears the output path, which started as "stare".
    EXPECT_TRUE(png.isEmpty());
    EXPECT_EQ(odp.pokazano, 1);
    EXPECT_EQ(odp.zwolniono, 1);
    EXPECT_EQ(Pozostawione(), QStringList{});
}

TEST_F(ImportStrony, FailuresAreErrorsThatLeaveNoFile)
{
    TOdpowiedz zaDuza;
    // Page 3 is the oversized one. The error comes only after the window has answered, and the
    // window must still be freed.
    zaDuza.strona = 3;
    QString png;
    EXPECT_THROW(WczytajStronePDF(TrzyStrony(), Okno(zaDuza), png), EBladPDF);
    EXPECT_EQ(zaDuza.zwolniono, 1);
    EXPECT_TRUE(png.isEmpty());

    // Not a PDF: refused before the question is asked.
    TOdpowiedz nieZadane;
    const QString tekst = ZapiszPlik(_dane.path(), QStringLiteral("notatka.pdf"), "notatka\n");
    EXPECT_THROW(WczytajStronePDF(tekst, Okno(nieZadane), png), EBladPDF);
    EXPECT_EQ(nieZadane.utworzono, 0);

    EXPECT_EQ(Pozostawione(), QStringList{});
}

TEST_F(ImportStrony, MissingTemporaryFolderIsAClearError)
{
    // The folder is never created, so the failure comes when the picture's file is to be made,
    // after the question was asked.
    qputenv("TMPDIR", _dane.filePath(QStringLiteral("nie-ma-takiego")).toLocal8Bit());
    TOdpowiedz odp;
    QString png;
    const QString blad = KomunikatBledu<EBladPDF>([&] { WczytajStronePDF(TrzyStrony(), Okno(odp), png); });
    EXPECT_TRUE(blad.contains(QStringLiteral("pliku tymczasowego")))
        << blad.toStdString() << png.toStdString();
    EXPECT_EQ(odp.zwolniono, 1);
}

} // namespace
