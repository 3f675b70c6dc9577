// The controller's picture loading (size read first, big scans accepted up to
// the bound, one decoded copy kept) and project saving from a snapshot written
// on another thread while the drawing keeps changing.
#include "common/Fixtury.h"
#include "common/KomunikatBledu.h"
#include "common/PlikiTestowe.h"
#include "common/TestKontrolera.h"
#include "common/WierszTabeli.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "persistence/NaglowekObrazu.h"
#include "persistence/PlikiRobocze.h"
#include "persistence/TMigawkaProjektu.h"
#include "persistence/TPaths.h"
#include "persistence/TWmr.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <future>
#include <vector>

namespace {

quint32 Crc32(const QByteArray &ADane)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : ADane) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Liczba32(quint32 AWartosc)
{
    QByteArray b(4, '\0');
    qToBigEndian(AWartosc, b.data());
    return b;
}

QByteArray Fragment(const char *ATyp, const QByteArray &ADane)
{
    const QByteArray typIDane = QByteArray(ATyp) + ADane;
    return Liczba32(quint32(ADane.size())) + typIDane + Liczba32(Crc32(typIDane));
}

// A PNG written by hand, so that its header may claim any size: AWiersze is
// the image data before compression (a filter byte before every row), and may
// well be shorter than the header says.
QByteArray Png(quint32 ASzerokosc, quint32 AWysokosc, quint8 AGlebia, quint8 ATypKoloru,
               const QByteArray &AWiersze)
{
    QByteArray ihdr = Liczba32(ASzerokosc) + Liczba32(AWysokosc);
    ihdr.append(char(AGlebia)).append(char(ATypKoloru)).append(3, '\0');
    // qCompress puts the length in front of a plain zlib stream.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Fragment("IHDR", ihdr) +
           Fragment("IDAT", qCompress(AWiersze, 1).mid(4)) + Fragment("IEND", {});
}

// A BMP header of AW x AH pixels at 24 bits, uncompressed, followed by
// ADlugosc bytes of pixel data.
QByteArray Bmp(qint32 AW, qint32 AH, qsizetype ADlugosc)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian(quint32(54 + ADlugosc), b.data() + 2);
    qToLittleEndian(quint32(54), b.data() + 10);
    qToLittleEndian(quint32(40), b.data() + 14);
    qToLittleEndian(AW, b.data() + 18);
    qToLittleEndian(AH, b.data() + 22);
    qToLittleEndian(quint16(1), b.data() + 26);
    qToLittleEndian(quint16(24), b.data() + 28);
    return b + QByteArray(ADlugosc, '\0');
}

class KontrolerObrazow : public TestKontrolera
{
protected:
    void SetUp() override
    {
        TestKontrolera::SetUp();
        k.UstawObszarRysowania(0, 800, 600);
        obrazA = ZapiszObraz(QStringLiteral("a.png"), 400, 300, qRgb(200, 180, 160));
        obrazB = ZapiszObraz(QStringLiteral("b.png"), 400, 300, qRgb(10, 20, 30));
    }

    // A polygon at the end of the root plan.
    void DodajWielokat(const QString &ANazwa)
    {
        fixtury::Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{10, 10}, {100, 10}, {100, 100}})
            ->UstawNazwe(ANazwa);
    }

    QString obrazA, obrazB;
};

// A picture is refused by the size in its header, both on its own and inside
// a project; the open drawing stays as it was.
TEST_F(KontrolerObrazow, ObrazZaDuzyLubBezRozmiaruJestOdrzucanyZanimZostanieZdekodowany)
{
    k.WczytajObraz(obrazA);
    DodajWielokat(QStringLiteral("Ściana"));
    const std::string stan = k.Migawka().Dane();
    const TElementPlaszczyzna *plan = k.PlanGlowny();
    const QString kopia = k.ObrazTymczasowy();

    // One row of data at most: nothing here could be decoded in full.
    const QByteArray wiersz(1 + 2000, '\0');
    // A real JPEG, then the same cut short, and with a frame header that claims
    // more than the file could ever hold.
    QByteArray jpeg;
    {
        QImage obraz(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                obraz.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
        QBuffer bufor(&jpeg);
        bufor.open(QIODevice::WriteOnly);
        EXPECT_TRUE(obraz.save(&bufor, "JPG", 90));
    }
    const auto zRozmiarem = [&](quint16 AW, quint16 AH) {
        QByteArray j = jpeg;
        const qsizetype sof = j.indexOf(QByteArray("\xFF\xC0", 2));
        EXPECT_GT(sof, 0);
        qToBigEndian(AH, j.data() + sof + 5);
        qToBigEndian(AW, j.data() + sof + 7);
        return j;
    };
    struct Przypadek
    {
        const char *nazwa;
        QByteArray zawartosc;
        // The message after "Obraz '<file>'" (or "Obraz z projektu '<project>'").
        QString reszta;
    };
    const std::vector<Przypadek> przypadki = {
        {"tuz_nad_granica.png", Png(16000, 15626, 1, 0, wiersz),
         QStringLiteral(" ma 16000 x 15626 pikseli; największy obsługiwany obraz ma 250 milionów pikseli.")},
        // Its pixel count does not fit 32 bits.
        {"ogromny.png", Png(100000, 100000, 8, 2, wiersz),
         QStringLiteral(
             " ma 100000 x 100000 pikseli; największy obsługiwany obraz ma 250 milionów pikseli.")},
        {"bez_naglowka.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + "nic",
         QStringLiteral(" jest uszkodzony: nagłówek obrazu jest niepełny albo błędny.")},
        {"ucięty.jpg", jpeg.left(jpeg.size() / 2),
         QStringLiteral(" jest uszkodzony: plik JPEG urywa się przed końcem obrazu.")},
        {"pusty_w_srodku.jpg", zRozmiarem(15000, 15000),
         QStringLiteral(" jest uszkodzony: plik JPEG urywa się przed końcem obrazu.")},
        {"za_szeroki.jpg", zRozmiarem(65535, 10),
         QStringLiteral(
             " ma 65535 x 10 pikseli; obraz JPEG może mieć najwyżej 65500 pikseli szerokości i wysokości.")},
        // A few hundred bytes that would decode to a black picture of 900 MB.
        {"bez_danych.bmp", Bmp(15000, 15000, 100),
         QStringLiteral(" jest uszkodzony: plik BMP jest krótszy, niż zapowiada jego nagłówek.")},
        {"uciety.bmp", Bmp(100, 100, 300 * 100 - 1),
         QStringLiteral(" jest uszkodzony: plik BMP jest krótszy, niż zapowiada jego nagłówek.")},
        {"gif.png", QByteArray("GIF89a\x01\0\x01\0\0\0\0;", 14),
         QStringLiteral(" nie jest obrazem JPEG, PNG ani BMP.")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        const QString sciezka = ZapiszPlik(QString::fromLatin1(p.nazwa), p.zawartosc);
        EXPECT_LT(QFileInfo(sciezka).size(), 65536) << p.nazwa;
        const QString projekt = pliki.filePath(QString::fromLatin1(p.nazwa) + QStringLiteral(".wmr"));
        {
            TWmr wmr;
            wmr.DodajObraz(sciezka, TFPNG);
            wmr.DodajPlik(stan);
            wmr.Zapisz(projekt);
        }
        for (const QString &plik : {sciezka, projekt}) {
            const QString blad =
                KomunikatBledu([&] { plik == projekt ? k.WczytajProjekt(plik) : k.WczytajObraz(plik); });
            // A project's picture is unpacked to a temporary file: the message
            // names the project the user opened.
            const QString podmiot = plik == projekt ? QStringLiteral("Obraz z projektu '%1'").arg(projekt)
                                                    : QStringLiteral("Obraz '%1'").arg(sciezka);
            EXPECT_EQ(blad, podmiot + p.reszta) << p.nazwa;
            EXPECT_EQ(k.PlanGlowny(), plan);
            EXPECT_EQ(k.ZwrocNazwe(1), QStringLiteral("Ściana"));
            EXPECT_EQ(k.Obrazek()->PodajSciezke(), obrazA);
            EXPECT_EQ(k.ObrazTymczasowy(), kopia);
            EXPECT_TRUE(QFile::exists(kopia));
        }
    }
}

// A picture exactly at the bound is decoded; its missing rows fail, and the
// message names the project, not the temporary file it was unpacked to.
TEST_F(KontrolerObrazow, BladDekodowaniaObrazuZProjektuNazywaProjekt)
{
    k.WczytajObraz(obrazA);
    const std::string stan = k.Migawka().Dane();
    const QString sciezka =
        ZapiszPlik(QStringLiteral("na_granicy.png"), Png(20000, 12500, 1, 0, QByteArray(2001, '\0')));
    const QString projekt = pliki.filePath(QStringLiteral("na_granicy.wmr"));
    {
        TWmr wmr;
        wmr.DodajObraz(sciezka, TFPNG);
        wmr.DodajPlik(stan);
        wmr.Zapisz(projekt);
    }
    EXPECT_TRUE(KomunikatBledu([&] {
                    k.WczytajObraz(sciezka);
                }).startsWith(QStringLiteral("Nie można wczytać obrazu '%1': ").arg(sciezka)));
    const QString blad = KomunikatBledu([&] { k.WczytajProjekt(projekt); });
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można wczytać obrazu z projektu '%1': ").arg(projekt)))
        << blad.toStdString();
}

// 6000 x 6000 colour pixels decode to 144 MB, above what Qt allows by
// default, yet far below the bound.
TEST_F(KontrolerObrazow, DuzyObrazSieWczytujeIZostajeJedenJegoEgzemplarz)
{
    constexpr int Bok = 6000;
    QByteArray wiersze(qsizetype(Bok) * (1 + 3 * Bok), '\0');
    for (int y = 0; y < Bok; ++y) {
        char *w = wiersze.data() + qsizetype(y) * (1 + 3 * Bok) + 1;
        for (int x = 0; x < Bok; ++x, w += 3) {
            w[0] = char(x % 251);
            w[1] = char(y % 241);
            w[2] = char(77);
        }
    }
    const QString sciezka = ZapiszPlik(QStringLiteral("skan.png"), Png(Bok, Bok, 8, 2, wiersze));
    wiersze = QByteArray();

    const int limit = QImageReader::allocationLimit();
    ASSERT_GT(limit, 0);
    ASSERT_LT(limit, 144);
    // Without the raised limit Qt gives up on it.
    EXPECT_TRUE(QImageReader(sciezka).read().isNull());

    k.WczytajObraz(sciezka);
    const QImage &bitmapa = k.AktualnyStan()->Bitmapa;
    EXPECT_EQ(bitmapa.size(), QSize(Bok, Bok));
    EXPECT_EQ(bitmapa.format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmapa.pixel(5999, 4321), qRgb(5999 % 251, 4321 % 241, 77));
    // Nobody else holds these pixels.
    EXPECT_TRUE(bitmapa.isDetached());
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

// Photos large enough to be decoded into memory of their own (colour straight
// from the decoder, grey through the conversion) hold the pixels Qt decodes.
TEST_F(KontrolerObrazow, DuzeZdjecieMaPikseleJakZdekodowaneWprost)
{
    QImage kolor(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < kolor.height(); ++y) {
        auto *w = reinterpret_cast<QRgb *>(kolor.scanLine(y));
        for (int x = 0; x < kolor.width(); ++x)
            w[x] = qRgb(x % 256, y % 256, (x * 7 + y) % 256);
    }
    for (const auto &[nazwa, obraz] :
         {std::pair{"kolor.jpg", kolor},
          std::pair{"szary.jpg", kolor.convertToFormat(QImage::Format_Grayscale8)}}) {
        SCOPED_TRACE(nazwa);
        const QString sciezka = pliki.filePath(QString::fromLatin1(nazwa));
        ASSERT_TRUE(obraz.save(sciezka, "JPG", 90));
        const QImage wzor = QImageReader(sciezka).read().convertToFormat(QImage::Format_RGB32);
        k.WczytajObraz(sciezka);
        const QImage &bitmapa = k.AktualnyStan()->Bitmapa;
        ASSERT_EQ(bitmapa.format(), QImage::Format_RGB32);
        ASSERT_EQ(bitmapa.size(), wzor.size());
        for (int y = 0; y < wzor.height(); y += 7)
            ASSERT_EQ(std::memcmp(bitmapa.constScanLine(y), wzor.constScanLine(y), size_t(wzor.width()) * 4),
                      0)
                << "line " << y;
        EXPECT_TRUE(bitmapa.isDetached());
        // A copy that is changed gets pixels of its own; the picture keeps its.
        QImage kopia = bitmapa;
        kopia.setPixel(0, 0, qRgb(1, 2, 3));
        EXPECT_EQ(bitmapa.pixel(0, 0), wzor.pixel(0, 0));
    }
}

// A JPEG as a phone writes an upright portrait: the pixels lie on their side
// (here 40 x 20, red on the left, blue on the right) and an EXIF orientation
// tag says how to turn them (AOrientacja; 6: a quarter turn clockwise, 8
// anticlockwise, 3 a half turn, 1 as stored). The APP1 segment is written by
// hand right after the start of the image.
QByteArray JpegZOrientacja(quint16 AOrientacja)
{
    QImage obraz(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            obraz.setPixel(x, y, x < 20 ? qRgb(220, 20, 20) : qRgb(20, 20, 220));
    QByteArray jpeg;
    QBuffer bufor(&jpeg);
    bufor.open(QIODevice::WriteOnly);
    obraz.save(&bufor, "JPG", 100);
    // "Exif", the big-endian TIFF header, one IFD of one entry: 0x0112
    // Orientation, a SHORT, one value; no next IFD.
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif += char(AOrientacja >> 8);
    exif += char(AOrientacja & 0xFF);
    exif += QByteArray(6, '\0');
    QByteArray segment("\xFF\xE1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

// A photo with an EXIF orientation is shown upright, as every photo viewer
// shows it, and the project keeps it upright: the picture inside it has the
// upright size in its own header and no orientation left to apply, so the
// project reopened shows the same pixels and the same values whoever reads it.
TEST_F(KontrolerObrazow, ZdjecieZOrientacjaExifJestProsteIZapisaneProsto)
{
    struct TPrzypadek
    {
        quint16 Orientacja;
        QSize Rozmiar;
        // Where the stored left (red) half ends up.
        QPoint Czerwony, Niebieski;
    };
    const TPrzypadek przypadki[] = {
        {6, {20, 40}, {10, 5}, {10, 35}},
        {8, {20, 40}, {10, 35}, {10, 5}},
        {3, {40, 20}, {35, 10}, {5, 10}},
        {1, {40, 20}, {5, 10}, {35, 10}},
    };
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        const QString zdjecie = ZapiszPlik(QStringLiteral("telefon.jpg"), JpegZOrientacja(p.Orientacja));
        k.WczytajObraz(zdjecie);
        // A 4 x 3 m room calibrated on the picture: its value must not move.
        fixtury::Kalibruj(*k.PlanGlowny(), 10, 1, 10, 1);
        fixtury::Dodaj<TElementWIelokat>(*k.PlanGlowny(), {{2, 2}, {2, 32}, {12, 32}, {12, 2}});
        const double pole = k.PlanGlowny()->Elementy()[0]->ZwrocPole();
        const QString projekt = pliki.filePath(QStringLiteral("telefon.wmr"));
        k.ZapiszProjekt(projekt);
        const auto drugi = Otworz(projekt);
        for (const TKontrolerStanu *kontroler : {&k, drugi.get()}) {
            const QImage &bitmapa = kontroler->AktualnyStan()->Bitmapa;
            ASSERT_EQ(bitmapa.size(), p.Rozmiar);
            EXPECT_GT(qRed(bitmapa.pixel(p.Czerwony)), 150);
            EXPECT_LT(qBlue(bitmapa.pixel(p.Czerwony)), 100);
            EXPECT_GT(qBlue(bitmapa.pixel(p.Niebieski)), 150);
            EXPECT_LT(qRed(bitmapa.pixel(p.Niebieski)), 100);
            EXPECT_DOUBLE_EQ(kontroler->PlanGlowny()->Elementy()[0]->ZwrocPole(), pole);
        }
        EXPECT_EQ(drugi->AktualnyStan()->Bitmapa, k.AktualnyStan()->Bitmapa);
        // The picture the project holds, read from its header alone, and by
        // a reader that would apply an orientation tag.
        QFile obraz(drugi->ObrazTymczasowy());
        ASSERT_TRUE(obraz.open(QIODevice::ReadOnly));
        const QByteArray bajty = obraz.readAll();
        const TNaglowekObrazu naglowek = CzytajNaglowekObrazu(bajty.constData(), size_t(bajty.size()));
        ASSERT_EQ(naglowek.Stan, TNaglowekObrazu::Gotowy);
        EXPECT_EQ(naglowek.Rodzaj, TRO_Jpeg);
        EXPECT_EQ(QSize(int(naglowek.Szerokosc), int(naglowek.Wysokosc)), p.Rozmiar);
        QImageReader czytnik(drugi->ObrazTymczasowy());
        czytnik.setAutoTransform(true);
        EXPECT_EQ(czytnik.transformation(), QImageIOHandler::TransformationNone);
        EXPECT_EQ(czytnik.read().size(), p.Rozmiar);
    }
}

// The picture of a project is unpacked once, where the open drawing keeps
// it, and decoded from there: a large picture is not written a second time.
TEST_F(KontrolerObrazow, ObrazProjektuZapisanyNaDyskRazIWczytanyRaz)
{
    const QString sciezka =
        ZapiszPlik(QStringLiteral("skan.bmp"), Bmp(2400, 2000, qsizetype(2400) * 3 * 2000));
    const qint64 rozmiar = QFileInfo(sciezka).size();
    k.WczytajObraz(sciezka);
    const QString projekt = pliki.filePath(QStringLiteral("skan.wmr"));
    k.ZapiszProjekt(projekt);
    TKontrolerStanu drugi;
    drugi.UstawObszarRysowania(0, 800, 600);
    const qint64 przed = pliki_testowe::Zapisane();
    ASSERT_GE(przed, 0);
    drugi.WczytajProjekt(projekt);
    const qint64 zapisane = pliki_testowe::Zapisane() - przed;
    EXPECT_GE(zapisane, rozmiar);
    EXPECT_LT(zapisane, rozmiar + rozmiar / 4);
    EXPECT_EQ(drugi.AktualnyStan()->Bitmapa.size(), QSize(2400, 2000));
    EXPECT_EQ(QFileInfo(drugi.ObrazTymczasowy()).size(), rozmiar);
    EXPECT_TRUE(drugi.ObrazTymczasowy().startsWith(FolderPlikowTymczasowych() + QLatin1Char('/')));
    // Nothing else is left beside it once the project is open.
    EXPECT_EQ(QDir(FolderPlikowTymczasowych())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .size(),
              2)
        << "the copies of both controllers";
}

// Pictures not decoded as 32-bit (one bit a pixel, a palette) are converted,
// and only the converted picture stays.
TEST_F(KontrolerObrazow, ObrazInnegoFormatuZostajeTylkoPoKonwersji)
{
    QImage mono(64, 48, QImage::Format_Mono);
    mono.fill(1);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    QImage paleta(64, 48, QImage::Format_Indexed8);
    paleta.setColorTable({qRgb(1, 2, 3), qRgb(40, 50, 60)});
    paleta.fill(1);
    for (const auto &[nazwa, obraz, kolor] : {std::tuple{"mono.png", mono, qRgb(255, 255, 255)},
                                              std::tuple{"paleta.png", paleta, qRgb(40, 50, 60)}}) {
        const QString sciezka = pliki.filePath(QString::fromLatin1(nazwa));
        ASSERT_TRUE(obraz.save(sciezka));
        ASSERT_NE(QImageReader(sciezka).read().format(), QImage::Format_RGB32) << nazwa;
        k.WczytajObraz(sciezka);
        const QString projekt = pliki.filePath(QStringLiteral("p.wmr"));
        k.ZapiszProjekt(projekt);
        const auto drugi = Otworz(projekt);
        for (const TKontrolerStanu *kontroler : {&k, drugi.get()}) {
            const QImage &bitmapa = kontroler->AktualnyStan()->Bitmapa;
            EXPECT_EQ(bitmapa.format(), QImage::Format_RGB32) << nazwa;
            EXPECT_EQ(bitmapa.pixel(10, 10), kolor) << nazwa;
            EXPECT_TRUE(bitmapa.isDetached()) << nazwa;
        }
    }
}

// A snapshot keeps what the drawing was when it was taken, including its
// picture after a new drawing has dropped the picture copy; writing it leaves
// the document's path alone.
TEST_F(KontrolerObrazow, MigawkaZapisujeStanZChwiliJejWykonania)
{
    EXPECT_TRUE(k.Migawka().CzyPusta());
    k.WczytajObraz(obrazA);
    DodajWielokat(QStringLiteral("Przed"));
    const TMigawkaProjektu migawka = k.Migawka();
    ASSERT_FALSE(migawka.CzyPusta());
    k.ZmienNazwe(1, QStringLiteral("Po"));
    k.WczytajObraz(obrazB);
    ASSERT_FALSE(QFile::exists(migawka.SciezkaObrazu()));

    const QString cel = pliki.filePath(QStringLiteral("kopia.wmr"));
    migawka.Zapisz(cel);
    EXPECT_EQ(k.Obrazek()->PodajSciezke(), obrazB);
    // Holding the old copy open left nothing behind in the temporary folder.
    EXPECT_TRUE(QFile::exists(k.ObrazTymczasowy()));
    EXPECT_EQ(QDir(QFileInfo(k.ObrazTymczasowy()).absolutePath()).entryList(QDir::Files).size(), 1);

    const auto drugi = Otworz(cel);
    EXPECT_EQ(drugi->ZwrocNazwe(1), QStringLiteral("Przed"));
    EXPECT_EQ(drugi->AktualnyStan()->Bitmapa.pixel(5, 5), qRgb(200, 180, 160));
}

// Snapshots written on other threads while this one keeps editing, renaming
// and replacing the drawing: every container holds its own moment.
TEST_F(KontrolerObrazow, MigawkiZapisywaneWTleGdyRysunekSieZmienia)
{
    constexpr int Kroki = 12;
    std::vector<std::future<void>> zapisy;
    std::vector<QRgb> kolory;
    for (int i = 0; i < Kroki; ++i) {
        // Every third step starts a new drawing, whose picture copy replaces
        // (and deletes) the one earlier snapshots are still writing from.
        if (i % 3 == 0) {
            k.WczytajObraz(i % 2 ? obrazB : obrazA);
            DodajWielokat(QStringLiteral("Nowy"));
        }
        kolory.push_back(i % 6 < 3 ? qRgb(200, 180, 160) : qRgb(10, 20, 30));
        k.ZmienNazwe(1, QStringLiteral("Krok %1").arg(i));
        k.ElementWgIndeksu(1)->Punkty()->UstawItem(0, TPoint2(float(i), 1.0f));
        const QString sciezka = k.Obrazek()->PodajSciezke();
        const TMigawkaProjektu migawka = k.Migawka();
        const QString cel = pliki.filePath(QStringLiteral("krok%1.wmr").arg(i));
        zapisy.push_back(std::async(std::launch::async, [migawka, cel] { migawka.Zapisz(cel); }));
        // Meanwhile the drawing changes under the running write.
        for (int j = 0; j < 50; ++j) {
            k.ZmienNazwe(1, QStringLiteral("Zmiana %1").arg(j));
            k.ElementWgIndeksu(1)->Punkty()->UstawItem(1, TPoint2(float(j), 2.0f));
            DodajWielokat(QStringLiteral("Dodany"));
            k.UsunElement(1);
            EXPECT_EQ(k.Obrazek()->PodajSciezke(), sciezka);
        }
    }
    for (auto &z : zapisy)
        z.get();

    for (int i = 0; i < Kroki; ++i) {
        const auto drugi = Otworz(pliki.filePath(QStringLiteral("krok%1.wmr").arg(i)));
        EXPECT_EQ(drugi->ZwrocNazwe(1), QStringLiteral("Krok %1").arg(i));
        EXPECT_EQ(drugi->ElementWgIndeksu(1)->Punkty()->Items(0), TPoint2(float(i), 1.0f)) << i;
        EXPECT_EQ(drugi->ElementWgIndeksu(2), nullptr) << i;
        EXPECT_EQ(drugi->AktualnyStan()->Bitmapa.pixel(5, 5), kolory[size_t(i)]) << i;
    }
}

} // namespace

// A small project whose plans keep a 32000 x 32000 rectangle their rulers
// cannot recompute (the height rounds to nothing), three deep: opening it
// builds no straightened picture at all, warns once naming every such plan,
// and keeps everything else; the plan's view then refuses to open.
TEST_F(KontrolerObrazow, PlanyZPlikuNieBudujaOgromnychObrazow)
{
    k.WczytajObraz(obrazA);
    DodajWielokat(QStringLiteral("Ściana"));
    TElementPlaszczyzna *rodzic = k.PlanGlowny();
    QStringList nazwy;
    for (int i = 0; i < 3; ++i) {
        auto *plan = fixtury::Dodaj<TElementPlaszczyzna>(*rodzic, fixtury::Prost(10, 10, 200, 150),
                                                         std::make_unique<TStanWidoku>());
        plan->UstawNazwe(QStringLiteral("Plan %1").arg(i));
        nazwy.append(QStringLiteral("„Plan %1”").arg(i));
        *plan->Przeksztalcenie().Punkty() = TListaPunktow(fixtury::Prost(0, 0, 32000, 32000));
        fixtury::Linijka(*plan, 0, {{0, 0}, {100, 0}}, 1e6f);
        fixtury::Linijka(*plan, 1, {{0, 0}, {0, 100}}, 1);
        rodzic = plan;
    }
    const QString projekt = pliki.filePath(QStringLiteral("zagniezdzone.wmr"));
    k.Migawka().Zapisz(projekt);
    EXPECT_LT(QFileInfo(projekt).size(), 8192);

    TKontrolerStanu drugi;
    drugi.UstawPrezentera(&prezenter);
    drugi.UstawObszarRysowania(0, 800, 600);
    prezenter.Ostrzezenia.clear();
    drugi.WczytajProjekt(projekt);
    ASSERT_EQ(prezenter.Ostrzezenia.size(), 1u);
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tytul, TytulZlegoPlanu());
    EXPECT_EQ(prezenter.Ostrzezenia[0].Tekst,
              TekstPlanowBezProstokata().arg(nazwy.join(QStringLiteral(", "))));
    EXPECT_EQ(drugi.ZwrocNazwe(1), QStringLiteral("Ściana"));
    std::vector<TElementPlaszczyzna *> plany;
    for (TElementPlaszczyzna *p = drugi.PlanGlowny(); p;) {
        TElementPlaszczyzna *nastepny = nullptr;
        for (TElement *e : p->Podelementy())
            if (auto *w = dynamic_cast<TElementPlaszczyzna *>(e))
                nastepny = w;
        if (nastepny)
            plany.push_back(nastepny);
        p = nastepny;
    }
    ASSERT_EQ(plany.size(), 3u);
    for (const TElementPlaszczyzna *p : plany) {
        EXPECT_TRUE(p->StanWidoku().Bitmapa.isNull());
        EXPECT_EQ(*p->Przeksztalcenie().Punkty(), TListaPunktow(fixtury::Prost(0, 0, 32000, 32000)));
    }
    drugi.ProstujPlan(plany[0]);
    EXPECT_TRUE(drugi.CzyStanGlowny());
    EXPECT_TRUE(plany[0]->StanWidoku().Bitmapa.isNull());
}

// A straightened picture has the bound of every picture: a rectangle within
// the side limit but beyond 250 million pixels is refused before allocating.
TEST_F(KontrolerObrazow, WyprostowanyObrazMaGranicePikseli)
{
    k.WczytajObraz(obrazA);
    auto *plan = fixtury::Dodaj<TElementPlaszczyzna>(*k.PlanGlowny(), fixtury::Prost(10, 10, 200, 150),
                                                     std::make_unique<TStanWidoku>());
    plan->UstawNazwe(QStringLiteral("Duży"));
    *plan->Przeksztalcenie().Punkty() = TListaPunktow(fixtury::Prost(0, 0, 20000, 20000));
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    EXPECT_FALSE(k.WyprostujObraz(plan));
    EXPECT_TRUE(plan->StanWidoku().Bitmapa.isNull());
    ASSERT_EQ(prezenter.Ostrzezenia.size(), 1u);
    EXPECT_EQ(
        prezenter.Ostrzezenia[0].Tekst,
        QStringLiteral("Wyprostowany obraz planu „Duży” miałby 20000 x 20000 pikseli; największy obsługiwany "
                       "obraz ma 250 milionów pikseli."));

    *plan->Przeksztalcenie().Punkty() = TListaPunktow(fixtury::Prost(0, 0, 300, 200));
    plan->Przeksztalcenie().Prostuj(*plan->Punkty(), *plan->Przeksztalcenie().Punkty(), false);
    EXPECT_TRUE(k.WyprostujObraz(plan));
    EXPECT_EQ(plan->StanWidoku().Bitmapa.size(), QSize(300, 200));
}
