/*
 * Checks TPDFReader by giving it PDF files whose page box, rotation and content are known and
 * comparing page counts, picture sizes, pixels and error messages. A typical test builds
 * TStronaTestowa pages, has the fixture write them to its temporary folder, opens the file with a
 * reader, saves a page as PNG and reads that picture back through Qt. Failure cases collect the
 * text of EBladPDF and look for a telling fragment in it. Two tests also compare against pdftoppm
 * and mutool, and skip that comparison when the tool is not installed. Page arguments count from
 * zero, while the messages count from one.
 */
#include "TestowePDF.h"
#include "common/KomunikatBledu.h"
#include "pdf/TPDFReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest creates a new fixture object per test, so each test has an empty folder of its own,
// deleted with everything in it when the test ends.
class PDFReader : public ::testing::Test
{
protected:
    QTemporaryDir _folder;

    // Builds the file and returns its path. With the default name a second call writes to the same
    // path, so a test that still has a reader on rysunek.pdf gives its next file another name.
    QString Pdf(const QList<TStronaTestowa> &AStrony, const TOpcjePDF &AOpcje = {},
                const QString &ANazwa = QStringLiteral("rysunek.pdf"))
    {
        return ZapiszPlik(_folder.path(), ANazwa, ZbudujPDF(AStrony, AOpcje));
    }
    // One fixed path for the rendered picture: a test that renders twice must read the first
    // picture before it saves the second.
    QString Png() const { return _folder.filePath(QStringLiteral("strona.png")); }
};

// Asks the image reader for the size instead of decoding the pixels. An unreadable file gives an
// invalid size, which matches no expected one. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
QSize RozmiarPng(const QString &APlik)
{
    QImageReader czytnik(APlik);
    EXPECT_EQ(czytnik.format(), QByteArray("png")) << APlik.toStdString();
    return czytnik.size();
}

TEST_F(PDFReader, CountsPagesOfHandWrittenAndQtWrittenFiles)
{
    EXPECT_EQ(TPDFReader(Pdf({TStronaTestowa{}})).ZwrocIloscStron(), 1);
    EXPECT_EQ(TPDFReader(Pdf({{}, {}, {}}, {}, QStringLiteral("trzy.pdf"))).ZwrocIloscStron(), 3);

    const QString qt = _folder.filePath(QStringLiteral("qt.pdf"));
    {
        // The inner block matters: the painter is destroyed before the writer, and both before the
        // reader opens the file, so the PDF is finished by then.
        QPdfWriter pisarz(qt);
        pisarz.setPageSize(QPageSize(QPageSize::A4));
        QPainter malarz(&pisarz);
        malarz.drawLine(0, 0, 1000, 1000);
        pisarz.newPage();
        malarz.drawText(100, 100, QStringLiteral("Rzut parteru"));
    }
    EXPECT_EQ(TPDFReader(qt).ZwrocIloscStron(), 2);
}

struct TRozmiar
{
    // Left, bottom, right and top in points; the size is the difference, so "50 50 150 250" is 100
    // wide and 200 high.
    QByteArray mediaBox;
    // In degrees; 90 swaps the sides, turning 100 x 200 into 200 x 100.
    int obrot;
    int dpi;
    // Each side is rounded up on its own, not to the nearest pixel. A width of 595.28 points at
    // 150 DPI is 1240.17 pixels and gives 1241; at 1 DPI, 100 x 200 points are 1.39 x 2.78 pixels
    // and give 2 x 3.
    QSize oczekiwany;
};

// The picture is the page box in points times DPI / 72, widened to whole pixels.
const TRozmiar Rozmiary[] = {
    {"0 0 100 200", 0, 72, {100, 200}},
    {"0 0 100 200", 0, 144, {200, 400}},
    {"0 0 100.5 200.25", 0, 72, {101, 201}},
    {"0 0 100.5 200.25", 0, 144, {201, 401}},
    {"0 0 100.5 200.25", 0, 300, {419, 835}},    // 418.75 x 834.375
    {"0 0 595.28 841.89", 0, 150, {1241, 1754}}, // A4 as most writers give it
    {"50 50 150 250", 0, 72, {100, 200}},        // the box need not start at the origin
    {"0 0 100 200", 90, 72, {200, 100}},         // the page's own rotation is kept
    {"0 0 100 200", 0, 1, {2, 3}},
};

TEST_F(PDFReader, PictureHasThePageSizeScaledByDpiAndWidenedToWholePixels)
{
    for (const TRozmiar &r : Rozmiary) {
        SCOPED_TRACE(r.mediaBox.toStdString() + " rotate " + std::to_string(r.obrot) + " at " +
                     std::to_string(r.dpi));
        TStronaTestowa strona;
        strona.MediaBox = r.mediaBox;
        strona.Obrot = r.obrot;
        const TPDFReader czytnik(Pdf({strona}));
        // The announced size and the size of the saved file are checked against the same value, so
        // the two calculations cannot drift apart unnoticed.
        EXPECT_EQ(czytnik.ZwrocRozmiarStrony(0, r.dpi), r.oczekiwany);
        czytnik.ZapiszStrone(Png(), 0, r.dpi);
        EXPECT_EQ(RozmiarPng(Png()), r.oczekiwany);
    }
}

TEST_F(PDFReader, RendersTheChosenPage)
{
    // The pages differ in size, so the size of the picture alone tells which one was rendered.
    TStronaTestowa mala, duza;
    duza.MediaBox = "0 0 300 150";
    const TPDFReader czytnik(Pdf({mala, duza}));
    czytnik.ZapiszStrone(Png(), 1, 72);
    EXPECT_EQ(RozmiarPng(Png()), QSize(300, 150));
    czytnik.ZapiszStrone(Png(), 0, 72); // an existing file is replaced
    EXPECT_EQ(RozmiarPng(Png()), QSize(100, 200));
}

TEST_F(PDFReader, PngIsOpaqueRgbAndWhiteWhereThePageIsEmptyOrTransparent)
{
    TStronaTestowa strona;
    strona.MediaBox = "0 0 100 100";
    strona.Zasoby = "/ExtGState << /Niewidoczny << /ca 0 >> /Polowa << /ca 0.5 >> >>";
    // PDF y grows upwards: a blue square at the bottom left, a fully transparent
    // red one at the top left, a half-transparent black one at the top right.
    strona.Tresc = "0 0 1 rg 0 0 20 20 re f\n"
                   "q /Niewidoczny gs 1 0 0 rg 0 80 20 20 re f Q\n"
                   "q /Polowa gs 0 0 0 rg 80 80 20 20 re f Q\n";
    const TPDFReader czytnik(Pdf({strona}));
    czytnik.ZapiszStrone(Png(), 0, 72);

    QFile plik(Png());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    // The first 26 bytes reach just past the fields needed: 8 of signature, 4 of chunk length, the
    // name "IHDR" at 12, width and height at 16 and 20, bit depth at 24 and colour type at 25.
    const QByteArray naglowek = plik.read(26);
    ASSERT_EQ(naglowek.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(int(naglowek[24]), 8) << "bit depth";
    EXPECT_EQ(int(naglowek[25]), 2) << "colour type: RGB without alpha";

    // At 72 DPI one point is one pixel, but image rows grow downwards: the blue square at y 0 to
    // 20 covers rows 80 to 99, hence the probe at (10, 90). The probes in the squares sit at their
    // centres, away from any smoothed edge.
    const QImage obraz(Png());
    EXPECT_FALSE(obraz.hasAlphaChannel());
    const struct
    {
        QPoint punkt;
        QRgb kolor;
        const char *gdzie;
    } piksele[] = {
        {{50, 50}, qRgb(255, 255, 255), "empty middle"},
        {{99, 99}, qRgb(255, 255, 255), "empty corner"},
        {{10, 90}, qRgb(0, 0, 255), "blue square"},
        {{10, 10}, qRgb(255, 255, 255), "transparent red square"},
    };
    for (const auto &p : piksele)
        EXPECT_EQ(obraz.pixel(p.punkt), p.kolor) << p.gdzie;
    // Half-transparent black over white is 255 * 0.5 = 127.5; the tolerance of 2 leaves room for
    // rounding. Equal red and blue show that the blend stayed grey.
    const QRgb polowa = obraz.pixel(90, 10);
    EXPECT_NEAR(qRed(polowa), 128, 2);
    EXPECT_EQ(qRed(polowa), qBlue(polowa));
}

TEST_F(PDFReader, UnreadableFilesAreClearErrors)
{
    TStronaTestowa strona;
    const QByteArray poprawny = ZbudujPDF({strona});
    const struct
    {
        const char *opis;
        // The PNG row states its length because its bytes include zeros, at which a plain literal
        // would be cut: 8 of signature, 4 of chunk length and 4 of "IHDR" make 16.
        QByteArray dane;
        const char *wKomunikacie;
    } przypadki[] = {
        {"text file", "To nie jest rysunek, tylko notatka.\n", "nie jest rysunkiem PDF albo jest uszkodzony"},
        {"empty file", "", "nie jest rysunkiem PDF albo jest uszkodzony"},
        {"PNG renamed", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "nie jest rysunkiem PDF albo jest uszkodzony"},
        {"header then noise", "%PDF-1.7\n" + QByteArray(300, '\x07'), "PDF"},
        {"password", ZbudujPDF({strona}, {.ZHaslem = true}), "chroniony hasłem"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = ZapiszPlik(_folder.path(), QStringLiteral("zly.pdf"), p.dane);
        // The constructor alone must fail; no page is asked for.
        const QString blad = KomunikatBledu<EBladPDF>([&] { TPDFReader czytnik(plik); });
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.wKomunikacie))) << blad.toStdString();
        // The user may have picked one file of many, so the message has to name the path as well
        // as the reason.
        EXPECT_TRUE(blad.contains(plik)) << blad.toStdString();
    }
    EXPECT_THROW(TPDFReader(_folder.filePath(QStringLiteral("brak.pdf"))), EBladPDF);
    // A file truncated past its pages is repaired, as viewers do.
    const QString uciety =
        ZapiszPlik(_folder.path(), QStringLiteral("uciety.pdf"), poprawny.left(poprawny.indexOf("xref")));
    EXPECT_EQ(TPDFReader(uciety).ZwrocIloscStron(), 1);
}

TEST_F(PDFReader, PagesThatCannotBeRenderedAreClearErrorsAndLeaveNoFile)
{
    TStronaTestowa dobra, brakujaca;
    brakujaca.BrakStrony = true;
    TStronaTestowa olbrzymia;
    // At 72 DPI this is 10000 x 30001 pixels, about 300 million, which is over the bound although
    // the resolution is ordinary.
    olbrzymia.MediaBox = "0 0 10000 30000.5";
    // The order fixes the indexes used below: 0 is good, 1 too large, 2 missing. The missing page
    // has to stay last, as TStronaTestowa requires.
    const TPDFReader czytnik(Pdf({dobra, olbrzymia, brakujaca}));
    const struct
    {
        // Counted from zero, so -1 and 3 lie just outside the three pages and are reported as 0
        // and 4.
        int strona;
        // At 5'000'000 DPI even the small page would be about 6.9 by 13.9 million pixels, a
        // product far beyond 32 bits, so this row also covers the arithmetic of the bound.
        int dpi;
        const char *wKomunikacie;
    } przypadki[] = {
        {-1, 72, "Błędny numer strony: 0"}, {3, 72, "Błędny numer strony: 4"},
        {0, 0, "Błędna rozdzielczość"},     {2, 72, "Nie można wczytać strony 3"},
        {1, 72, "250 mln pikseli"},         {0, 5'000'000, "250 mln pikseli"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wKomunikacie);
        const QString blad = KomunikatBledu<EBladPDF>([&] { czytnik.ZapiszStrone(Png(), p.strona, p.dpi); });
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.wKomunikacie))) << blad.toStdString();
        // The source PDF must be the folder's sole file after each failure: neither a picture nor
        // a partly written temporary may remain.
        EXPECT_EQ(QDir(_folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("rysunek.pdf")});
    }
}

TEST_F(PDFReader, WriteFailuresAreClearErrors)
{
    const TPDFReader czytnik(Pdf({TStronaTestowa{}}));
    QBuffer tylkoDoOdczytu;
    // A device opened for reading refuses writes, so the page itself is good and the failure comes
    // from the output.
    tylkoDoOdczytu.open(QIODevice::ReadOnly);
    const QString blad = KomunikatBledu<EBladPDF>([&] { czytnik.ZapiszStrone(tylkoDoOdczytu, 0, 72); });
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać obrazu strony 1"))) << blad.toStdString();
    // The folder "brak" does not exist, so here the output file cannot be created at all.
    EXPECT_THROW(czytnik.ZapiszStrone(_folder.filePath(QStringLiteral("brak/strona.png")), 0, 72), EBladPDF);
}

TEST_F(PDFReader, PixelBoundIsCheckedBeforeRendering)
{
    // 10000 x 25000 points at 72 DPI is exactly the bound of every picture; half
    // a point more is over it.
    TStronaTestowa naGranicy, ponad;
    // 10000 * 25000 is exactly 250 million and must pass. The other page's 25000.5 is widened to
    // 25001 rows, making 250,010,000, which must not.
    naGranicy.MediaBox = "0 0 10000 25000";
    ponad.MediaBox = "0 0 10000 25000.5";
    const TPDFReader czytnik(Pdf({naGranicy, ponad}));
    EXPECT_EQ(czytnik.ZwrocRozmiarStrony(0, 72), QSize(10000, 25000));
    // Asking for the size is already enough to be refused; nothing has to be rendered first.
    EXPECT_THROW(czytnik.ZwrocRozmiarStrony(1, 72), EBladPDF);
    // An A0 sheet at 420 DPI (273 million pixels) is more than a picture may
    // hold: refused before rendering, with the page's own message.
    TStronaTestowa a0na420;
    // 2384 x 3370 points at 420 DPI become 13907 x 19659 pixels.
    a0na420.MediaBox = "0 0 2384 3370";
    // Written under its own name because czytnik still has rysunek.pdf as its source.
    const QString blad = KomunikatBledu<EBladPDF>(
        [&] { TPDFReader(Pdf({a0na420}, {}, QStringLiteral("a0_420.pdf"))).ZapiszStrone(Png(), 0, 420); });
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Strona 1 w rozdzielczości 420 DPI miałaby")))
        << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("250 mln pikseli"))) << blad.toStdString();
    // Nothing in this test has saved a picture before, so any file here would come from the
    // refused page.
    EXPECT_FALSE(QFile::exists(Png()));
    // An A0 sheet at the dialog's highest resolution would need billions of pixels.
    TStronaTestowa a0;
    a0.MediaBox = "0 0 2384 3370";
    EXPECT_THROW(TPDFReader(Pdf({a0}, {}, QStringLiteral("a0.pdf"))).ZapiszStrone(Png(), 0, 5000), EBladPDF);
    EXPECT_FALSE(QFile::exists(Png()));
}

TEST_F(PDFReader, SizeMatchesPdftoppm)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const struct
    {
        QByteArray mediaBox;
        int obrot;
        int dpi;
    } przypadki[] = {
        {"0 0 100 200", 0, 72},       {"0 0 100.5 200.25", 0, 144}, {"0 0 100.5 200.25", 0, 300},
        {"0 0 595.28 841.89", 0, 96}, {"0 0 612 792", 90, 150},     {"0 0 841.89 1190.55", 0, 200},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.mediaBox.toStdString() + " at " + std::to_string(p.dpi));
        TStronaTestowa strona;
        strona.MediaBox = p.mediaBox;
        strona.Obrot = p.obrot;
        // A plain diagonal stroke gives both programs something to draw; the comparison below
        // looks at the sizes alone.
        strona.Tresc = "0 0 0 RG 5 w 0 0 m 100 100 l S";
        const QString pdf = Pdf({strona});
        TPDFReader(pdf).ZapiszStrone(Png(), 0, p.dpi);

        const QString prefiks = _folder.filePath(QStringLiteral("poppler"));
        QProcess proces;
        // With -singlefile pdftoppm adds no page number to the name, so the result is exactly the
        // prefix followed by ".png".
        proces.start(pdftoppm, {QStringLiteral("-r"), QString::number(p.dpi), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf, prefiks});
        // Also false when the program could not be started, so the exit code is read only after a
        // real run.
        ASSERT_TRUE(proces.waitForFinished(60'000));
        ASSERT_EQ(proces.exitCode(), 0) << proces.readAllStandardError().toStdString();
        EXPECT_EQ(RozmiarPng(Png()), RozmiarPng(prefiks + QStringLiteral(".png")));
    }
}

} // namespace

namespace {

// A page of 200 dark bars; the file cut at several places.
TEST_F(PDFReader, PageOfADamagedFileComesWithAWarningNamingTheFile)
{
    TStronaTestowa strona;
    strona.MediaBox = "0 0 200 200";
    // Two hundred separate bars make about 5300 bytes of drawing operators, so a cut partway
    // through can lose some bars and keep others.
    for (int i = 0; i < 200; ++i)
        strona.Tresc += "0 0 1 rg " + QByteArray::number(i) + " 10 1 180 re f\n";
    const QByteArray caly = ZbudujPDF({strona});
    const struct
    {
        const char *opis;
        QByteArray dane;
        // True where the cut takes away something the page needs. Losing the cross-reference table
        // alone does not count, as it can be rebuilt from the objects.
        bool uszkodzony;
    } przypadki[] = {
        {"whole", caly, false},
        // Everything the page needs is there: repaired, as viewers do, and whole.
        {"cut at the table", caly.left(caly.indexOf("xref")), false},
        {"cut in half", caly.left(caly.size() / 2), true},
        {"cut at three quarters", caly.left(caly.size() * 3 / 4), true},
        {"cut before the content", caly.left(caly.indexOf("4 0 obj")), true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = ZapiszPlik(_folder.path(), QStringLiteral("przekroj.pdf"), p.dane);
        const TPDFReader czytnik(plik);
        // Damage to the content is not an exception: the picture is saved at full size and the
        // returned text carries the warning, empty when the page is whole.
        const QString ostrzezenie = czytnik.ZapiszStrone(Png(), 0, 72);
        EXPECT_EQ(RozmiarPng(Png()), QSize(200, 200));
        if (!p.uszkodzony) {
            EXPECT_TRUE(ostrzezenie.isEmpty()) << ostrzezenie.toStdString();
            continue;
        }
        EXPECT_TRUE(
            ostrzezenie.startsWith(QStringLiteral("Plik PDF \"%1\" jest uszkodzony: strona 1 mogła zostać "
                                                  "wczytana tylko w części (")
                                       .arg(plik)))
            << ostrzezenie.toStdString();
        // A second page read on the same reader starts afresh.
        EXPECT_EQ(czytnik.ZapiszStrone(Png(), 0, 72), ostrzezenie);
    }
}

} // namespace

namespace {

// A page drawn like a plotted plan: strokes of many widths and greys in every
// direction, so that plenty of them cross the boundaries of the bands a page is
// rendered in, a filled shape and a half-transparent one.
TStronaTestowa StronaZKreskami()
{
    TStronaTestowa strona;
    strona.MediaBox = "0 0 300 420";
    strona.Zasoby = "/ExtGState << /Polowa << /CA 0.5 /ca 0.5 >> >>";
    QByteArray tresc =
        "0.2 0.4 0.8 rg 30 40 120 90 re f\nq /Polowa gs 0.9 0.1 0.1 rg 100 100 150 250 re f Q\n";
    // A small generator with a fixed seed keeps the strokes from changing between runs. Unsigned
    // arithmetic wraps by definition, and the lowest 8 bits are dropped because they repeat
    // quickly. Results run from 0 to AZakres - 1, so AZakres must be positive; the first call
    // yields 13884438, which is 38 for a range of 100.
    unsigned los = 12345;
    const auto nastepna = [&los](int AZakres) {
        los = los * 1103515245u + 12345u;
        return static_cast<int>((los >> 8) % static_cast<unsigned>(AZakres));
    };
    // Greys run from 0 to 0.99, widths from 0.1 to 3.0 points, and the ends stay inside the 300 x
    // 420 page.
    for (int i = 0; i < 400; ++i)
        tresc += QByteArray::number(nastepna(100) / 100.0) + " G " +
                 QByteArray::number(0.1 + nastepna(30) / 10.0) + " w " + QByteArray::number(nastepna(300)) +
                 " " + QByteArray::number(nastepna(420)) + " m " + QByteArray::number(nastepna(300)) + " " +
                 QByteArray::number(nastepna(420)) + " l S\n";
    strona.Tresc = tresc;
    return strona;
}

// Both pictures are brought to one pixel format, so comparing them compares colours and not the
// way each PNG happened to be stored.
QImage Odczytaj(const QString &APlik)
{
    QImage obraz(APlik);
    EXPECT_FALSE(obraz.isNull()) << APlik.toStdString();
    return obraz.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The picture is compressed in bands on several threads: the file must hold
// the pixels MuPDF draws of the whole page, whatever the number of threads.
TEST_F(PDFReader, BandsOnAnyNumberOfThreadsGiveThePixelsOfTheWholePage)
{
    const QString pdf = Pdf({StronaZKreskami()});
    TPDFReader czytnik(pdf);
    EXPECT_GE(czytnik.LiczbaWatkow(), 1);
    // 300 x 420 points at 300 DPI: 1250 x 1750 pixels, seven bands.
    czytnik.UstawLiczbeWatkow(1);
    czytnik.ZapiszStrone(Png(), 0, 300);
    // The single-threaded picture is the reference for the other thread counts and, further down,
    // for mutool.
    const QImage jeden = Odczytaj(Png());
    ASSERT_EQ(jeden.size(), QSize(1250, 1750));
    // Two and three threads cannot share seven bands evenly, and eight are more than there are
    // bands, so uneven and idle workers are both covered.
    for (const int watki : {2, 3, 8}) {
        czytnik.UstawLiczbeWatkow(watki);
        czytnik.ZapiszStrone(Png(), 0, 300);
        EXPECT_EQ(Odczytaj(Png()), jeden) << watki << " threads";
    }

    const QString mutool = QStandardPaths::findExecutable(QStringLiteral("mutool"));
    // The comparison between thread counts has already run at this point; a skip leaves out just
    // the check against mutool.
    if (mutool.isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    const QString wzor = _folder.filePath(QStringLiteral("mutool.png"));
    QProcess proces;
    // The same file at the same 300 DPI; mutool counts pages from one, so its page 1 is the
    // reader's page 0.
    proces.start(mutool, {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                          QStringLiteral("300"), QStringLiteral("-o"), wzor, pdf, QStringLiteral("1")});
    ASSERT_TRUE(proces.waitForFinished(60000));
    ASSERT_EQ(proces.exitCode(), 0) << proces.readAllStandardError().toStdString();
    const QImage mu = Odczytaj(wzor);
    // Has to stop the test on a mismatch, since the loop below reads both pictures at the same
    // coordinates.
    ASSERT_EQ(mu.size(), jeden.size());
    // The count decides the result; the largest grey difference and the first position only help
    // to explain a failure. Two colours of equal grey are still counted but leave maks unchanged.
    int rozne = 0, maks = 0;
    QPoint pierwszy(-1, -1);
    for (int y = 0; y < mu.height(); ++y)
        for (int x = 0; x < mu.width(); ++x)
            if (mu.pixel(x, y) != jeden.pixel(x, y)) {
                // The count is tested before it is raised, so the position is stored for the first
                // difference alone.
                if (!rozne++)
                    pierwszy = {x, y};
                maks = std::max(maks, std::abs(qGray(mu.pixel(x, y)) - qGray(jeden.pixel(x, y))));
            }
    EXPECT_EQ(rozne, 0) << "first at " << pierwszy.x() << "," << pierwszy.y() << " largest " << maks;
}

namespace {
// Dark pixels of the page as rendered.
int Ciemne(const QString &APng)
{
    // An unreadable picture has no rows and gives 0, which the caller's lower limit on the line
    // page then catches.
    const QImage obraz(APng);
    int n = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            n += qGray(obraz.pixel(x, y)) < 128;
    return n;
}
} // namespace

// Of MuPDF's built-in fonts the program carries the fourteen standard ones:
// text in a standard font that the file does not embed (as CAD drawings write
// their dimensions) is drawn; CJK text without its font is drawn without
// glyphs, and the page's lines still are.
TEST_F(PDFReader, StandardoweCzcionkiBezOsadzeniaSaRysowaneAInneNieZatrzymujaStrony)
{
    struct TPrzypadek
    {
        const char *Opis;
        QByteArray Zasoby, Tresc;
        // Whether glyphs must appear. Where it is false, the page only has to keep what it shows
        // without the text.
        bool Tekst;
    };
    // At 72 DPI this line covers 80 x 2 = 160 pixels, well above the limit of 50 used below.
    const QByteArray linia = "0 0 0 RG 2 w 10 10 m 90 10 l S ";
    for (const TPrzypadek &c :
         {TPrzypadek{"Helvetica", "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
                     "BT /F1 40 Tf 10 100 Td (MMM) Tj ET", true},
          TPrzypadek{"Times-Bold", "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >> >>",
                     "BT /F1 40 Tf 10 100 Td (MMM) Tj ET", true},
          TPrzypadek{
              "CJK without its font",
              "/Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /MingLiU /Encoding /UniCNS-UCS2-H "
              "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MingLiU "
              "/CIDSystemInfo << /Registry (Adobe) /Ordering (CNS1) /Supplement 0 >> >>] >> >>",
              "BT /F1 40 Tf 10 100 Td <4E2D6587> Tj ET", false}}) {
        SCOPED_TRACE(c.Opis);
        // Two pages differing only in the text and its font, so any extra dark pixels on the
        // second come from glyphs.
        TStronaTestowa bezTekstu, zTekstem;
        bezTekstu.Tresc = linia;
        zTekstem.Zasoby = c.Zasoby;
        zTekstem.Tresc = linia + c.Tresc;
        const TPDFReader czytnik(Pdf({bezTekstu, zTekstem}));
        czytnik.ZapiszStrone(Png(), 0, 72);
        const int sameLinie = Ciemne(Png());
        // Without this, a renderer that drew nothing would give 0 on both pages and still pass the
        // case that expects no glyphs.
        ASSERT_GT(sameLinie, 50);
        czytnik.ZapiszStrone(Png(), 1, 72);
        const int zTekstemCiemne = Ciemne(Png());
        // Three capital letters at 40 points must add more than 200 dark pixels, too many for
        // stray smoothing. Without the font, the count must merely not fall, which proves that the
        // line survived the text.
        if (c.Tekst)
            EXPECT_GT(zTekstemCiemne, sameLinie + 200);
        else
            EXPECT_GE(zTekstemCiemne, sameLinie);
    }
}
