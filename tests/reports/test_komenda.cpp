// wymiarnia-zestawienie run as users run it: no display, its own environment;
// what it prints, the files it writes, its failures, and that it leaves the
// user's folders alone. Also the straightened picture of a plan drawn over a
// photographed grid, saved from the program and from the command.
#include "ProjektRaportu.h"

#include "app/BudowaDrzewa.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLicznik.h"
#include "pdf/TPDFReader.h"
#include "persistence/TMigawkaProjektu.h"
#include "persistence/TPisarz7z.h"
#include "reports/Eksport.h"
#include "reports/KomendaZestawienia.h"
#include "reports/RaportPDF.h"
#include "reports/Zestawienie.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <Eigen/Dense>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numeric>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct TWynikKomendy
{
    int Kod = -1;
    QByteArray Wyjscie;
    QString Bledy;
};

// Every file and folder under AFolder with its size and time: what a run may not change.
QStringList Spis(const QString &AFolder)
{
    QStringList spis;
    QDirIterator it(AFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        spis << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ') +
                    QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    spis.sort();
    return spis;
}

// A cell of the grid photographed in the test.
QRgb KolorKomorki(int AI, int AJ)
{
    return qRgb(20 + 25 * AI, 30 + 40 * AJ, 220 - 20 * AI);
}

constexpr int KolumnySiatki = 8, WierszeSiatki = 5, Komorka = 100;

// The homography taking the grid's rectangle (0..800 x 0..500) onto the
// quadrilateral ANaroza of the photograph: bottom-left, top-left, top-right,
// bottom-right, as a plan's corners go.
Eigen::Matrix3d Homografia(const std::array<TPoint2, 4> &ANaroza)
{
    const double W = KolumnySiatki * Komorka, H = WierszeSiatki * Komorka;
    const std::array<std::array<double, 2>, 4> z{{{0, H}, {0, 0}, {W, 0}, {W, H}}};
    Eigen::Matrix<double, 8, 8> A;
    Eigen::Matrix<double, 8, 1> b;
    for (int i = 0; i < 4; ++i) {
        const double u = z[i][0], v = z[i][1], x = ANaroza[i].X, y = ANaroza[i].Y;
        A.row(2 * i) << u, v, 1, 0, 0, 0, -u * x, -v * x;
        A.row(2 * i + 1) << 0, 0, 0, u, v, 1, -u * y, -v * y;
        b(2 * i) = x;
        b(2 * i + 1) = y;
    }
    const Eigen::Matrix<double, 8, 1> h = A.fullPivLu().solve(b);
    Eigen::Matrix3d m;
    m << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), 1;
    return m;
}

// The photograph: every pixel looked up on the grid through the inverse
// homography; grey around the sheet.
QImage ZdjecieSiatki(const Eigen::Matrix3d &AHomografia, int AW, int AH)
{
    const Eigen::Matrix3d odwrotna = AHomografia.inverse();
    QImage zdjecie(AW, AH, QImage::Format_RGB32);
    for (int y = 0; y < AH; ++y)
        for (int x = 0; x < AW; ++x) {
            const Eigen::Vector3d p = odwrotna * Eigen::Vector3d(x, y, 1);
            const double u = p(0) / p(2), v = p(1) / p(2);
            const bool naSiatce =
                u >= 0 && v >= 0 && u < KolumnySiatki * Komorka && v < WierszeSiatki * Komorka;
            zdjecie.setPixel(
                x, y, naSiatce ? KolorKomorki(int(u) / Komorka, int(v) / Komorka) : qRgb(128, 128, 128));
        }
    return zdjecie;
}

// Every cell of the straightened picture, sampled at its centre and near its
// corners, has its cell's colour (to ATolerancja per channel).
void OczekujSiatki(const QImage &AObraz, int ATolerancja)
{
    ASSERT_FALSE(AObraz.isNull());
    const double kx = double(AObraz.width()) / KolumnySiatki, ky = double(AObraz.height()) / WierszeSiatki;
    int zle = 0;
    for (int j = 0; j < WierszeSiatki; ++j)
        for (int i = 0; i < KolumnySiatki; ++i)
            for (const auto &[fx, fy] :
                 {std::pair{0.5, 0.5}, {0.2, 0.2}, {0.8, 0.2}, {0.2, 0.8}, {0.8, 0.8}}) {
                const QRgb jest = AObraz.pixel(int((i + fx) * kx), int((j + fy) * ky));
                const QRgb maByc = KolorKomorki(i, j);
                if (std::abs(qRed(jest) - qRed(maByc)) > ATolerancja ||
                    std::abs(qGreen(jest) - qGreen(maByc)) > ATolerancja ||
                    std::abs(qBlue(jest) - qBlue(maByc)) > ATolerancja) {
                    if (++zle <= 5)
                        ADD_FAILURE() << "komórka " << i << "," << j << " w (" << fx << "," << fy
                                      << "): " << std::hex << jest << " zamiast " << maByc;
                }
            }
    EXPECT_EQ(zle, 0);
}

} // namespace

class Komenda : public TestRaportu
{
protected:
    void SetUp() override
    {
        TestRaportu::SetUp();
        ASSERT_TRUE(dom.isValid() && tymczasowe.isValid());
        for (const char *f : {".local/share", ".cache", ".config"})
            ASSERT_TRUE(QDir(dom.path()).mkpath(QLatin1String(f)));
    }

    // The command with no display and no platform, its home, data, cache,
    // configuration and temporary folders in the test's folders, a Polish user.
    TWynikKomendy Uruchom(const QStringList &AArgumenty,
                          const QString &AJezyk = QStringLiteral("pl_PL.UTF-8"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *zmienna : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                                    "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "LANGUAGE"})
            env.remove(QLatin1String(zmienna));
        env.insert(QStringLiteral("HOME"), dom.path());
        env.insert(QStringLiteral("TMPDIR"), tymczasowe.path());
        env.insert(QStringLiteral("LC_ALL"), AJezyk);
        const QStringList przedDom = Spis(dom.path()), przedTmp = Spis(tymczasowe.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(WYMIARNIA_ZESTAWIENIE), AArgumenty);
        EXPECT_TRUE(p.waitForFinished(120000));
        TWynikKomendy w;
        w.Kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        w.Wyjscie = p.readAllStandardOutput();
        w.Bledy = QString::fromUtf8(p.readAllStandardError());
        // Nothing written in the user's folders, nothing left in the temporary one.
        EXPECT_EQ(Spis(dom.path()), przedDom);
        EXPECT_EQ(Spis(tymczasowe.path()), przedTmp);
        return w;
    }

    QTemporaryDir dom;
    QTemporaryDir tymczasowe;
};

TEST_F(Komenda, WypisujeZestawienieJakCSVIJSONBezEkranu)
{
    const QString projekt = ZbudujProjekt();
    const TWynikKomendy csv = Uruchom({projekt});
    ASSERT_EQ(csv.Kod, 0) << csv.Bledy.toStdString();
    // The same table as the program's, numbers in the user's (Polish) way.
    const std::unique_ptr<TKontrolerStanu> otwarty = Otworz(projekt);
    EXPECT_EQ(csv.Wyjscie, ZestawienieCSV(ZestawienieProjektu(*otwarty)));
    EXPECT_TRUE(csv.Wyjscie.contains("\"Ściana; \"\"północna\"\"\";4,00;"));

    const TWynikKomendy json = Uruchom({QStringLiteral("--format"), QStringLiteral("json"), projekt});
    ASSERT_EQ(json.Kod, 0) << json.Bledy.toStdString();
    const auto j = nlohmann::json::parse(json.Wyjscie.toStdString());
    EXPECT_EQ(j["projekt"], "projekt.wmr");
    EXPECT_EQ(j["elementy"].size(), 15u);
    EXPECT_EQ(j["elementy"][1]["wartosc"], 7.0);

    // The PDF report beside the table.
    const QString pdf = pliki.filePath(QStringLiteral("raport.pdf"));
    const TWynikKomendy zPdf = Uruchom({QStringLiteral("--pdf"), pdf, projekt});
    ASSERT_EQ(zPdf.Kod, 0) << zPdf.Bledy.toStdString();
    EXPECT_EQ(zPdf.Wyjscie, csv.Wyjscie);
    EXPECT_TRUE(pliki_testowe::Czytaj(pdf).startsWith("%PDF-"));
    // Its drawing shows the measured figures over the grey picture, not the bare picture.
    const QString png = pliki.filePath(QStringLiteral("strona.png"));
    ASSERT_TRUE(TPDFReader(pdf).ZapiszStrone(png, 0, 40).isEmpty());
    const QImage strona(png);
    ASSERT_FALSE(strona.isNull());
    qsizetype kolorowych = 0;
    for (int y = 0; y < strona.height(); ++y)
        for (int x = 0; x < strona.width(); ++x) {
            const QRgb c = strona.pixel(x, y);
            kolorowych +=
                std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 40;
        }
    EXPECT_GT(kolorowych, strona.width() * strona.height() / 100);
}

// A JPEG of the grey picture with an EXIF block saying the camera was turned
// (orientation 6): the size its frame header gives is not the size it shows.
QByteArray JpegZExif(const QImage &AObraz)
{
    QByteArray jpeg;
    QBuffer bufor(&jpeg);
    bufor.open(QIODevice::WriteOnly);
    EXPECT_TRUE(AObraz.save(&bufor, "JPG", 90));
    // TIFF, little-endian: one directory of one entry, tag 0x0112 = 6.
    const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8) + QByteArray("\x01\0", 2) +
                            QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + QByteArray("\0\0\0\0", 4);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const int dlugosc = int(exif.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(dlugosc >> 8)).append(char(dlugosc & 0xFF)).append(exif);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// The table needs no pixel of the picture: printed without decoding it, it is
// byte for byte the table printed when the picture is decoded (for the PDF
// report), on pictures of every kind a project holds, with and without
// metadata; the in-program opening without pixels decodes nothing and the
// pixels come later as they would have come at once.
TEST_F(Komenda, TabelaBezPikseliJakZPikselami)
{
    {
        const QImage szary = [] {
            QImage o(1200, 900, QImage::Format_RGB32);
            o.fill(qRgb(200, 200, 200));
            return o;
        }();
        QFile plik(pliki.filePath(QStringLiteral("obrocony.jpg")));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(JpegZExif(szary));
    }
    for (const char *obraz : {"rzut.png", "rzut.jpg", "rzut.bmp", "obrocony.jpg"}) {
        SCOPED_TRACE(obraz);
        const QString projekt =
            ZbudujProjekt(QStringLiteral("%1.wmr").arg(QLatin1String(obraz)), QLatin1String(obraz));
        const QString pdf = pliki.filePath(QStringLiteral("raport.pdf"));
        for (const char *format : {"csv", "json"}) {
            const TWynikKomendy bezPikseli =
                Uruchom({QStringLiteral("--format"), QLatin1String(format), projekt});
            const TWynikKomendy zPikselami = Uruchom(
                {QStringLiteral("--format"), QLatin1String(format), QStringLiteral("--pdf"), pdf, projekt});
            ASSERT_EQ(bezPikseli.Kod, 0) << bezPikseli.Bledy.toStdString();
            ASSERT_EQ(zPikselami.Kod, 0) << zPikselami.Bledy.toStdString();
            EXPECT_FALSE(bezPikseli.Wyjscie.isEmpty());
            EXPECT_EQ(bezPikseli.Wyjscie, zPikselami.Wyjscie);
        }

        const std::unique_ptr<TKontrolerStanu> pelny = Otworz(projekt);
        TKontrolerStanu bez;
        bez.WczytajProjekt(projekt, true);
        EXPECT_TRUE(bez.PlanGlowny()->StanWidoku().Bitmapa.isNull());
        EXPECT_TRUE(bez.ObrazTymczasowy().isEmpty());
        EXPECT_EQ(ZestawienieCSV(Zestawienie(*bez.PlanGlowny())),
                  ZestawienieCSV(Zestawienie(*pelny->PlanGlowny())));
    }
}

// A picture cut short is refused by the table as by the drawing: the table
// does not print values of a project the program would not open.
TEST_F(Komenda, UcietyObrazOdrzucanyZPikselamiIBez)
{
    ZbudujProjekt();
    const std::string stan = k.Migawka().Dane();
    for (const char *rodzaj : {"BMP", "JPG", "PNG"}) {
        SCOPED_TRACE(rodzaj);
        QImage obraz(600, 400, QImage::Format_RGB32);
        obraz.fill(qRgb(90, 160, 30));
        QByteArray bajty;
        QBuffer bufor(&bajty);
        ASSERT_TRUE(bufor.open(QIODevice::WriteOnly) && obraz.save(&bufor, rodzaj));
        const QString uciety =
            pliki.filePath(QStringLiteral("uciety.%1").arg(QString::fromLatin1(rodzaj).toLower()));
        {
            QFile plik(uciety);
            ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
            plik.write(bajty.left(bajty.size() * 2 / 3));
        }
        const QString projekt = pliki.filePath(QStringLiteral("uciety_%1.wmr").arg(QLatin1String(rodzaj)));
        TMigawkaProjektu(stan, uciety, QLatin1String(rodzaj) == QLatin1String("JPG") ? TFJPG : TFPNG)
            .Zapisz(projekt);
        const TWynikKomendy bezPikseli = Uruchom({projekt});
        const TWynikKomendy zPikselami =
            Uruchom({QStringLiteral("--pdf"), pliki.filePath(QStringLiteral("r.pdf")), projekt});
        EXPECT_EQ(bezPikseli.Kod, KodZestawieniaBlad);
        EXPECT_EQ(zPikselami.Kod, KodZestawieniaBlad);
        EXPECT_TRUE(bezPikseli.Wyjscie.isEmpty());
        EXPECT_TRUE(bezPikseli.Bledy.contains(QStringLiteral("uszkodzony")))
            << bezPikseli.Bledy.toStdString();
        EXPECT_EQ(bezPikseli.Bledy, zPikselami.Bledy);
    }
}

// Areas from a hundredth to above a million, measured in the program and sent
// out through the tree, the CSV, the JSON and the report command under four
// desktops: every number leaves as measured, to the hundredth, and a CSV cell
// reads back as a number with the locale's own parser.
TEST_F(Komenda, LiczbyWychodzaJakZmierzoneWKazdymJezyku)
{
    using namespace fixtury;
    const std::vector<double> setne = {1, 99999, 100000, 123456, 999999, 1000000, 123456789};
    k.WczytajObraz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 1200, qRgb(200, 200, 200)));
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12); // 100 units to the metre: a hundredth of m2 is 100 units2
    for (double n : setne) {
        // An L of a 100 m wide strip and a 1 m wide notch: exactly n hundredths of m2.
        const auto q = static_cast<float>(std::floor(n / 100)), r = static_cast<float>(std::fmod(n, 100));
        Dodaj<TElementWIelokat>(root, {{0, 0}, {10000, 0}, {10000, q}, {100, q}, {100, q + r}, {0, q + r}});
    }
    const QString projekt = pliki.filePath(QStringLiteral("liczby.wmr"));
    k.ZapiszProjekt(projekt);
    const auto oczekiwana = [&](size_t i) { return setne[i] / 100; };
    const double suma = std::accumulate(setne.begin(), setne.end(), 0.0) / 100;

    struct TJezyk
    {
        const char *Nazwa;
        QLocale Locale;
    };
    const TJezyk jezyki[] = {{"pl_PL.UTF-8", QLocale(QLocale::Polish, QLocale::Poland)},
                             {"en_US.UTF-8", QLocale(QLocale::English, QLocale::UnitedStates)},
                             {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany)},
                             {"C", QLocale::c()}};
    for (const TJezyk &j : jezyki) {
        SCOPED_TRACE(j.Nazwa);
        QLocale::setDefault(j.Locale);
        const auto csvWartosci = [&](const QByteArray &ACsv) {
            std::vector<double> wartosci;
            const QStringList linie =
                QString::fromUtf8(ACsv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            for (qsizetype i = 1; i < linie.size(); ++i) {
                const QString komorka = linie[i].split(QLatin1Char(';')).value(4);
                bool ok = false;
                wartosci.push_back(j.Locale.toDouble(komorka, &ok));
                EXPECT_TRUE(ok) << komorka.toStdString();
            }
            return wartosci;
        };
        const auto sprawdzJSON = [&](const QByteArray &AJson) {
            const auto dok = nlohmann::json::parse(AJson.toStdString());
            ASSERT_EQ(dok["elementy"].size(), setne.size() + 2); // and the two calibration rulers
            for (size_t i = 0; i < setne.size(); ++i)
                EXPECT_NEAR(dok["elementy"][i]["wartosc"].get<double>(), oczekiwana(i), 1e-9);
            EXPECT_NEAR(dok["sumy"]["pole"].get<double>(), suma, 1e-6);
        };

        // In the program: the tree's numbers and texts, then the files it exports.
        const std::unique_ptr<TKontrolerStanu> otwarty = Otworz(projekt);
        const TListaNodow nody = ZbudujNodyDrzewa(*otwarty->PlanGlowny());
        for (size_t i = 0; i < setne.size(); ++i) {
            const INod &n = *nody[static_cast<qsizetype>(i)];
            EXPECT_NEAR(n.Wartosc(), oczekiwana(i), 1e-9);
            EXPECT_EQ(n.WartoscPola(), FormatN(oczekiwana(i)));
        }
        const TZestawienie z = Zestawienie(*otwarty->PlanGlowny());
        const std::vector<double> csv = csvWartosci(ZestawienieCSV(z));
        ASSERT_EQ(csv.size(), setne.size() + 2);
        for (size_t i = 0; i < setne.size(); ++i)
            EXPECT_NEAR(csv[i], oczekiwana(i), 1e-9);
        sprawdzJSON(ZestawienieJSON(z, QStringLiteral("liczby.wmr")));

        // The report command on a desktop of that language.
        const TWynikKomendy zCsv = Uruchom({projekt}, QString::fromLatin1(j.Nazwa));
        ASSERT_EQ(zCsv.Kod, 0) << zCsv.Bledy.toStdString();
        EXPECT_EQ(csvWartosci(zCsv.Wyjscie), csv);
        const TWynikKomendy zJson = Uruchom({QStringLiteral("--format"), QStringLiteral("json"), projekt},
                                            QString::fromLatin1(j.Nazwa));
        ASSERT_EQ(zJson.Kod, 0) << zJson.Bledy.toStdString();
        sprawdzJSON(zJson.Wyjscie);
    }
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

// The program's export and the command number the same file's rows alike, and
// a plan's number from the program names that plan for the command.
TEST_F(Komenda, NumeryWierszySaTeSameWProgramieIKomendzie)
{
    using namespace fixtury;
    k.WczytajObraz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 1200, qRgb(200, 200, 200)));
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12);
    // A plan first, figures after it, another plan between them.
    TElementPlaszczyzna *pierwszy = PlanSkalibrowany(k, root, Prost(100, 100, 500, 500), 4, 4);
    Dodaj<TElementProstokat>(root, Prost(600, 100, 700, 200));
    PlanSkalibrowany(k, root, Prost(600, 600, 1000, 1000), 4, 4);
    Dodaj<TElementWIelokat>(root, {{50, 700}, {300, 700}, {300, 900}});
    const QString projekt = pliki.filePath(QStringLiteral("numery.wmr"));
    k.ZapiszProjekt(projekt);

    const QString wProgramie = pliki.filePath(QStringLiteral("program.csv"));
    EksportujZestawienie(k, wProgramie, TFormatZestawienia::CSV);
    const TWynikKomendy w = Uruchom({projekt});
    ASSERT_EQ(w.Kod, 0) << w.Bledy.toStdString();
    EXPECT_EQ(w.Wyjscie, pliki_testowe::Czytaj(wProgramie));

    int id = 0;
    for (const PNod &n : ZbudujNodyDrzewa(root))
        if (n->Element() == pierwszy)
            id = n->Id();
    ASSERT_EQ(id, 1);
    const QString obraz = pliki.filePath(QStringLiteral("plan1.png"));
    const TWynikKomendy zObrazem =
        Uruchom({QStringLiteral("--obraz-planu"), QString::number(id), obraz, projekt});
    ASSERT_EQ(zObrazem.Kod, 0) << zObrazem.Bledy.toStdString();
    EXPECT_FALSE(QImage(obraz).isNull());
}

TEST_F(Komenda, BledyMowiaCoSieStaloINieWypisujaNic)
{
    const QString projekt = ZbudujProjekt();
    const QString tekst = pliki.filePath(QStringLiteral("notatka.wmr"));
    pliki_testowe::Zapisz(tekst, "To jest zwykły tekst, nie projekt.\n");
    const QString uciety = pliki.filePath(QStringLiteral("uciety.wmr"));
    pliki_testowe::Zapisz(uciety, pliki_testowe::Czytaj(projekt).left(300));
    // A 7z archive whose manifest points out of its working folder.
    const QString spreparowany = pliki.filePath(QStringLiteral("spreparowany.wmr"));
    {
        const int fd =
            ::open(QFile::encodeName(spreparowany).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        TPisarz7z pisarz(fd, spreparowany);
        pisarz.DodajWpis(QStringLiteral("dane"), QByteArray("{\"Typ\":0}"));
        pisarz.DodajWpis(
            QStringLiteral("MANIFEST"),
            QByteArray("\xEF\xBB\xBF{\"plikDanych\":\"dane\",\"plikBitmapy\":\"../../etc/passwd\","
                       "\"formatBitmapy\":1}"));
        pisarz.Zakoncz();
        ::close(fd);
    }
    const QString obraz = pliki.filePath(QStringLiteral("plan.png"));

    struct TPrzypadek
    {
        const char *Opis;
        QStringList Argumenty;
        QString Komunikat; // part of what stderr says
        int Kod;
    };
    const std::vector<TPrzypadek> przypadki = {
        {"missing file", {pliki.filePath(QStringLiteral("brak.wmr"))}, QStringLiteral("nie istnieje"), 1},
        {"text renamed to .wmr", {tekst}, tekst, 1},
        {"cut short", {uciety}, uciety, 1},
        {"crafted archive", {spreparowany}, QStringLiteral("../../etc/passwd"), 1},
        {"no such element",
         {QStringLiteral("--obraz-planu"), QStringLiteral("99"), obraz, projekt},
         QStringLiteral("nie ma elementu o numerze 99"),
         1},
        {"element is not a plan",
         {QStringLiteral("--obraz-planu"), QStringLiteral("1"), obraz, projekt},
         QStringLiteral("nie jest planem"),
         1},
        {"not a number",
         {QStringLiteral("--obraz-planu"), QStringLiteral("x"), obraz, projekt},
         QStringLiteral("'x'"),
         2},
        {"unknown format",
         {QStringLiteral("--format"), QStringLiteral("xml"), projekt},
         QStringLiteral("'xml'"),
         2},
        {"no project", {}, QStringLiteral("Nie podano projektu"), 2},
        {"unwritable PDF",
         {QStringLiteral("--pdf"), pliki.filePath(QStringLiteral("brak/r.pdf")), projekt},
         pliki.filePath(QStringLiteral("brak/r.pdf")),
         1},
    };
    for (const TPrzypadek &p : przypadki) {
        SCOPED_TRACE(p.Opis);
        const TWynikKomendy w = Uruchom(p.Argumenty);
        EXPECT_EQ(w.Kod, p.Kod);
        EXPECT_TRUE(w.Wyjscie.isEmpty());
        EXPECT_TRUE(w.Bledy.contains(p.Komunikat, Qt::CaseInsensitive)) << w.Bledy.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(obraz));
}

TEST_F(Komenda, WyprostowanyObrazPokazujeKomorkiSiatkiNaSwoichMiejscach)
{
    // An 8 x 5 grid of 1 m cells photographed at a slant.
    const std::array<TPoint2, 4> naroza{{{120, 700}, {210, 90}, {880, 160}, {950, 650}}};
    const QImage zdjecie = ZdjecieSiatki(Homografia(naroza), 1000, 800);
    const QString plikZdjecia = pliki.filePath(QStringLiteral("zdjecie.png"));
    ASSERT_TRUE(zdjecie.save(plikZdjecia));
    k.WczytajObraz(plikZdjecia);
    TElementPlaszczyzna *plan =
        PlanSkalibrowany(k, *k.PlanGlowny(), {naroza.begin(), naroza.end()}, KolumnySiatki, WierszeSiatki);
    ASSERT_EQ(PlanDoProstowania(plan), plan);
    EXPECT_EQ(PlanDoProstowania(k.PlanGlowny()), nullptr);

    // Not opened yet: the picture is made for the saving.
    ASSERT_TRUE(plan->StanWidoku().Bitmapa.isNull());
    const QImage wyprostowany = WyprostowanyObraz(k, *plan);
    EXPECT_NEAR(double(wyprostowany.width()) / wyprostowany.height(), 8.0 / 5.0, 0.01);
    OczekujSiatki(wyprostowany, 0);

    const QString png = pliki.filePath(QStringLiteral("plan.png"));
    ZapiszWyprostowanyObraz(k, *plan, png);
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
              wyprostowany.convertToFormat(QImage::Format_RGB32));
    const QString jpg = pliki.filePath(QStringLiteral("plan.JPG"));
    ZapiszWyprostowanyObraz(k, *plan, jpg);
    EXPECT_TRUE(pliki_testowe::Czytaj(jpg).startsWith("\xFF\xD8"));
    OczekujSiatki(QImage(jpg), 12);
    EXPECT_THROW(ZapiszWyprostowanyObraz(k, *plan, pliki.filePath(QStringLiteral("plan.gif"))), EBlad);

    // The command, on the saved project: the plan is row 1.
    const QString projekt = pliki.filePath(QStringLiteral("siatka.wmr"));
    k.ZapiszProjekt(projekt);
    const QString zKomendy = pliki.filePath(QStringLiteral("z_komendy.png"));
    const TWynikKomendy w =
        Uruchom({QStringLiteral("--obraz-planu"), QStringLiteral("1"), zKomendy, projekt});
    ASSERT_EQ(w.Kod, 0) << w.Bledy.toStdString();
    OczekujSiatki(QImage(zKomendy), 0);
}

// Help and version without a project, and the messages in the user's language.
TEST_F(Komenda, PomocWersjaIJezykUzytkownika)
{
    struct TPrzypadek
    {
        const char *Opis;
        QStringList Argumenty;
        const char *Jezyk;
        int Kod;
        QString NaWyjsciu;
        QString WBledach;
    };
    const QString brak = pliki.filePath(QStringLiteral("brak.wmr"));
    const TPrzypadek przypadki[] = {
        {"help",
         {QStringLiteral("--help")},
         "pl_PL.UTF-8",
         0,
         QStringLiteral("Użycie: wymiarnia-zestawienie"),
         {}},
        {"help in English",
         {QStringLiteral("-h")},
         "en_US.UTF-8",
         0,
         QStringLiteral("Usage: wymiarnia-zestawienie"),
         {}},
        {"version",
         {QStringLiteral("--version")},
         "pl_PL.UTF-8",
         0,
         QStringLiteral("wymiarnia-zestawienie 1.0.0.1\n"),
         {}},
        {"missing project",
         {brak},
         "pl_PL.UTF-8",
         1,
         {},
         QStringLiteral("Plik '%1' nie istnieje.").arg(brak)},
        {"missing project in English",
         {brak},
         "en_US.UTF-8",
         1,
         {},
         QStringLiteral("The file '%1' does not exist.").arg(brak)},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        const TWynikKomendy w = Uruchom(c.Argumenty, QString::fromLatin1(c.Jezyk));
        EXPECT_EQ(w.Kod, c.Kod);
        if (c.NaWyjsciu.isEmpty())
            EXPECT_TRUE(w.Wyjscie.isEmpty());
        else
            EXPECT_TRUE(QString::fromUtf8(w.Wyjscie).startsWith(c.NaWyjsciu)) << w.Wyjscie.toStdString();
        EXPECT_TRUE(w.Bledy.contains(c.WBledach)) << w.Bledy.toStdString();
    }
}

// A report printed on an English desktop reads in English from the first page
// to the last: kinds, headings, remarks, the page count. Only the names the
// user gave the elements stay as typed.
TEST_F(Komenda, RaportPoAngielskuNieMaPolskichNazwRodzajow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed: the text is not checked";
    const QString projekt = ZbudujProjekt();
    {
        const std::unique_ptr<TKontrolerStanu> otwarty = Otworz(projekt);
        for (int i = 1; otwarty->ElementWgIndeksu(i); ++i)
            otwarty->ElementWgIndeksu(i)->UstawNazwe(QStringLiteral("E%1").arg(i));
        otwarty->ZapiszProjekt(projekt);
    }
    const QString pdf = pliki.filePath(QStringLiteral("report.pdf"));
    const TWynikKomendy w = Uruchom({QStringLiteral("--pdf"), pdf, projekt}, QStringLiteral("en_US.UTF-8"));
    ASSERT_EQ(w.Kod, 0) << w.Bledy.toStdString();
    const int stron = TPDFReader(pdf).ZwrocIloscStron();
    QString tekst;
    for (int s = 1; s <= stron; ++s) {
        QProcess mutool;
        mutool.start(QStringLiteral("mutool"),
                     {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"),
                      QStringLiteral("-o"), QStringLiteral("-"), pdf, QString::number(s)});
        ASSERT_TRUE(mutool.waitForFinished(60000));
        tekst += QString::fromUtf8(mutool.readAllStandardOutput());
    }
    for (const char *polskie : {"Prostokąt", "Wielokąt", "Linijka", "Łamana", "Rysunek", "Zestawienie",
                                "Strona", "Podsumowanie", "odejmowany", "Wartość", "Uwagi"})
        EXPECT_FALSE(tekst.contains(QString::fromUtf8(polskie))) << polskie;
    for (const char *angielskie : {"Rectangle", "Polygon", "Calibration", "Polyline", "Quantities",
                                   "Total in the project", "subtracted"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(angielskie))) << angielskie << "\n"
                                                                   << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Page %1 of %1").arg(stron)));
}

// The report command prints a count in szt. and a room's wall area and
// volume from a project, as the program exports them.
TEST_F(Komenda, LicznikIScianyWychodzaZKomendy)
{
    using namespace fixtury;
    k.WczytajObraz(ZapiszObraz(QStringLiteral("rzut.png"), 1200, 1200, qRgb(200, 200, 200)));
    TElementPlaszczyzna &root = *k.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12);
    auto *pokoj = Dodaj<TElementProstokat>(root, Prost(100, 100, 700, 550));
    pokoj->UstawWysokoscScian(2.7);
    pokoj->UstawGrubosc(0.15);
    auto *drzwi = Dodaj<TElementLinijka>(root, {{200, 100}, {290, 100}});
    drzwi->UstawWysokoscScian(2);
    drzwi->UstawOdejmujOdScian(true);
    Dodaj<TElementLicznik>(root, {{100, 900}, {200, 900}, {300, 900}});
    const QString projekt = pliki.filePath(QStringLiteral("licznik.wmr"));
    k.ZapiszProjekt(projekt);

    const TWynikKomendy csv = Uruchom({projekt});
    ASSERT_EQ(csv.Kod, 0) << csv.Bledy.toStdString();
    const std::unique_ptr<TKontrolerStanu> otwarty = Otworz(projekt);
    EXPECT_EQ(csv.Wyjscie, ZestawienieCSV(ZestawienieProjektu(*otwarty)));
    const QString tekst = QString::fromUtf8(csv.Wyjscie);
    EXPECT_TRUE(tekst.contains(QStringLiteral(";Licznik;Licznik #3;3,00;3;;;szt.;"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral(";2,70;54,90;21,00*2,70 - (0,90*2,00);")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral(";0,15;4,05;27,00*0,15;"))) << tekst.toStdString();

    const TWynikKomendy json = Uruchom({QStringLiteral("--format"), QStringLiteral("json"), projekt});
    ASSERT_EQ(json.Kod, 0) << json.Bledy.toStdString();
    const auto j = nlohmann::json::parse(json.Wyjscie.toStdString());
    EXPECT_EQ(j["sumy"]["sztuki"], 3.0);
    EXPECT_EQ(j["sumy"]["sciany"], 54.90);
    EXPECT_EQ(j["sumy"]["objetosc"], 4.05);
}

// The CSV's names are a stable interface in Polish on every desktop; a script
// that wants them in English asks for it, and gets the same numbers.
TEST_F(Komenda, NaglowkiCSVPoAngielskuNaZyczenie)
{
    const QString projekt = ZbudujProjekt();
    const TWynikKomendy pl = Uruchom({projekt}, QStringLiteral("en_US.UTF-8"));
    const TWynikKomendy en = Uruchom({QStringLiteral("--naglowki"), QStringLiteral("en"), projekt});
    ASSERT_EQ(pl.Kod, 0) << pl.Bledy.toStdString();
    ASSERT_EQ(en.Kod, 0) << en.Bledy.toStdString();
    const QStringList wierszePl = QString::fromUtf8(pl.Wyjscie).split(QStringLiteral("\r\n"));
    const QStringList wierszeEn = QString::fromUtf8(en.Wyjscie).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(wierszePl.front().contains(QStringLiteral("Id;Rodzic;Rodzaj;Nazwa;Wartość;")));
    EXPECT_TRUE(wierszeEn.front().contains(QStringLiteral("Id;Parent;Kind;Name;Value;")));
    ASSERT_EQ(wierszeEn.size(), wierszePl.size());
    EXPECT_EQ(wierszeEn.front().count(u';'), wierszePl.front().count(u';'));
    // The kind column and the yes/no columns of every row (names stay as the user typed them).
    const QStringList rodzaje{QStringLiteral("Plan"),           QStringLiteral("Polygon"),
                              QStringLiteral("Rectangle"),      QStringLiteral("Polyline"),
                              QStringLiteral("Ruler"),          QStringLiteral("Calibration ruler"),
                              QStringLiteral("Levelling ruler")};
    for (qsizetype i = 1; i < wierszeEn.size(); ++i) {
        // A quoted name may hold the separator: those rows are read by the CSV tests.
        if (wierszeEn[i].isEmpty() || wierszeEn[i].contains(u'"'))
            continue;
        const QStringList pola = wierszeEn[i].split(u';');
        ASSERT_GT(pola.size(), 10) << wierszeEn[i].toStdString();
        EXPECT_TRUE(rodzaje.contains(pola[2])) << pola[2].toStdString();
        for (int j : {9, 10})
            EXPECT_TRUE(pola[j] == QStringLiteral("yes") || pola[j] == QStringLiteral("no"))
                << pola[j].toStdString();
    }

    const TWynikKomendy zle = Uruchom({QStringLiteral("--naglowki"), QStringLiteral("de"), projekt});
    EXPECT_EQ(zle.Kod, KodZestawieniaUzycie);
}

// A project of two sheets: every row names its sheet, ids run on through the
// sheets, each sheet has its totals; --arkusz picks one by number or name.
TEST_F(Komenda, ZestawienieArkuszyMaArkuszeISumyKazdego)
{
    ZbudujProjekt();
    k.DodajArkusz(ZapiszObraz(QStringLiteral("pietro.png"), 1000, 800, qRgb(220, 220, 220)),
                  {QStringLiteral("Piętro"), 2, 100});
    ASSERT_TRUE(k.UstawSkaleRysunku(100)); // 100 DPI, 1:100: 1 px = 0.0254 m
    fixtury::Dodaj<TElementProstokat>(*k.PlanGlowny(), fixtury::Prost(100, 100, 300, 300))
        ->UstawNazwe(QStringLiteral("Pokój"));
    const QString projekt = pliki.filePath(QStringLiteral("zestaw.wmr"));
    k.ZapiszProjekt(projekt);
    const int wierszyPierwszego = static_cast<int>(Zestawienie(*k.PlanArkusza(0)).size());

    const TWynikKomendy csv = Uruchom({projekt});
    ASSERT_EQ(csv.Kod, 0) << csv.Bledy.toStdString();
    const QStringList wiersze =
        QString::fromUtf8(csv.Wyjscie.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(wiersze.size(), 1 + wierszyPierwszego + 3);
    EXPECT_TRUE(wiersze[0].endsWith(QStringLiteral(";Arkusz")));
    for (int i = 1; i < wiersze.size(); ++i) {
        EXPECT_TRUE(wiersze[i].startsWith(QString::number(i) + QLatin1Char(';'))) << wiersze[i].toStdString();
        EXPECT_TRUE(wiersze[i].endsWith(i <= wierszyPierwszego ? QStringLiteral(";Arkusz 1")
                                                               : QStringLiteral(";Piętro")))
            << wiersze[i].toStdString();
    }

    for (const QString &wybor :
         {QStringLiteral("2"), QStringLiteral("Piętro"), QStringLiteral("--arkusz=2")}) {
        const TWynikKomendy jeden = wybor.startsWith(QLatin1Char('-'))
                                        ? Uruchom({wybor, projekt})
                                        : Uruchom({QStringLiteral("--arkusz"), wybor, projekt});
        ASSERT_EQ(jeden.Kod, 0) << jeden.Bledy.toStdString();
        const QStringList w =
            QString::fromUtf8(jeden.Wyjscie.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(w.size(), 4) << wybor.toStdString();
        EXPECT_TRUE(w[1].startsWith(QString::number(wierszyPierwszego + 1) + QLatin1Char(';')));
        EXPECT_TRUE(w.join(QLatin1Char('\n')).contains(QStringLiteral("Pokój")));
    }
    const TWynikKomendy brak = Uruchom({QStringLiteral("--arkusz"), QStringLiteral("3"), projekt});
    EXPECT_EQ(brak.Kod, 1);
    EXPECT_TRUE(brak.Bledy.contains(QStringLiteral("nie ma arkusza „3”"))) << brak.Bledy.toStdString();
    EXPECT_TRUE(brak.Wyjscie.isEmpty());

    const TWynikKomendy json = Uruchom({QStringLiteral("--format"), QStringLiteral("json"), projekt});
    ASSERT_EQ(json.Kod, 0) << json.Bledy.toStdString();
    const auto j = nlohmann::json::parse(json.Wyjscie.toStdString());
    ASSERT_EQ(j["arkusze"].size(), 2u);
    EXPECT_EQ(j["arkusze"][1]["nazwa"], "Piętro");
    // 200 px at 0.0254 m a pixel: 5.08 m a side.
    EXPECT_NEAR(j["arkusze"][1]["sumy"]["pole"].get<double>(), 25.81, 0.011);
    EXPECT_NEAR(j["arkusze"][0]["sumy"]["pole"].get<double>() + j["arkusze"][1]["sumy"]["pole"].get<double>(),
                j["sumy"]["pole"].get<double>(), 1e-9);
    EXPECT_EQ(j["elementy"].back()["arkusz"], "Piętro");

    // The report's subtotals: each sheet's plans, then the sheet's total.
    const QList<TPodsumowaniePlanu> sumy = PodsumowaniePlanow(ZestawienieProjektu(k));
    ASSERT_GE(sumy.size(), 4);
    EXPECT_TRUE(sumy[sumy.size() - 2].SumaArkusza);
    EXPECT_EQ(sumy[sumy.size() - 2].Arkusz, QStringLiteral("Piętro"));
    EXPECT_EQ(sumy[sumy.size() - 2].Figur, 1);

    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed: the PDF text is not checked";
    const QString pdf = pliki.filePath(QStringLiteral("zestaw.pdf"));
    const TWynikKomendy zPdf = Uruchom({QStringLiteral("--pdf"), pdf, projekt});
    ASSERT_EQ(zPdf.Kod, 0) << zPdf.Bledy.toStdString();
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"),
                 {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"), QStringLiteral("-o"),
                  QStringLiteral("-"), pdf});
    ASSERT_TRUE(mutool.waitForFinished(60000));
    const QString tekst = QString::fromUtf8(mutool.readAllStandardOutput());
    for (const QString &oczekiwany :
         {QStringLiteral("Arkusz 1 — Rysunek"), QStringLiteral("Piętro — Rysunek"),
          QStringLiteral("Razem na arkuszu"), QStringLiteral("Piętro (poza planami)"),
          QStringLiteral("Razem w projekcie")})
        EXPECT_TRUE(tekst.contains(oczekiwany)) << oczekiwany.toStdString() << "\n" << tekst.toStdString();
}
