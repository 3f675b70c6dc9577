// The quantities table and its writers: the rows are the element tree's rows
// with the tree's very texts; CSV reads back as numbers in a Polish
// spreadsheet, JSON as numbers in a script, and the PDF report opens and holds
// the table.
#include "ProjektRaportu.h"

#include "app/BudowaDrzewa.h"
#include "drawing/elements/FormatN.h"
#include "drawing/view/TStanWidoku.h"
#include "pdf/TPDFReader.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TZapisywaczStanu.h"
#include "reports/Eksport.h"
#include "reports/RaportPDF.h"
#include "reports/Zestawienie.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <random>

namespace {

// The tree's rows depth first, as the window lists them.
void Splaszcz(const TListaNodow &ANody, QList<PNod> &OWynik)
{
    for (const PNod &n : ANody) {
        OWynik.append(n);
        Splaszcz(n->Dzieci(), OWynik);
    }
}

// A spreadsheet's reading of ';'-separated text: quoted fields may hold ';',
// line breaks and doubled quotes.
QList<QStringList> CzytajCSV(const QString &ATekst)
{
    QList<QStringList> wiersze;
    QStringList wiersz;
    QString pole;
    bool wCudzyslowie = false;
    for (qsizetype i = 0; i < ATekst.size(); ++i) {
        const QChar c = ATekst[i];
        if (wCudzyslowie) {
            if (c == u'"' && i + 1 < ATekst.size() && ATekst[i + 1] == u'"') {
                pole += u'"';
                ++i;
            } else if (c == u'"') {
                wCudzyslowie = false;
            } else {
                pole += c;
            }
        } else if (c == u'"') {
            wCudzyslowie = true;
        } else if (c == u';') {
            wiersz << pole;
            pole.clear();
        } else if (c == u'\r') {
        } else if (c == u'\n') {
            wiersz << pole;
            wiersze << wiersz;
            wiersz.clear();
            pole.clear();
        } else {
            pole += c;
        }
    }
    return wiersze;
}

double Polska(const QString &ATekst, bool *AOk = nullptr)
{
    return QLocale(QLocale::Polish, QLocale::Poland).toDouble(ATekst, AOk);
}

} // namespace

class Zestawienia : public TestRaportu
{
protected:
    void SetUp() override
    {
        TestRaportu::SetUp();
        projekt = ZbudujProjekt();
        otwarty = OtworzZRysownikiem(projekt);
        wiersze = Zestawienie(*otwarty->PlanGlowny());
        Splaszcz(ZbudujNodyDrzewa(*otwarty->PlanGlowny()), nody);
    }

    const TWierszZestawienia &Wiersz(TRodzajElementu ARodzaj, int AKtory = 0) const
    {
        for (const TWierszZestawienia &w : wiersze)
            if (w.Rodzaj == ARodzaj && AKtory-- == 0)
                return w;
        static const TWierszZestawienia brak;
        ADD_FAILURE() << "brak wiersza rodzaju " << NazwaRodzaju(ARodzaj).toStdString();
        return brak;
    }

    QString projekt;
    std::unique_ptr<TKontrolerStanu> otwarty;
    TZestawienie wiersze;
    QList<PNod> nody;
};

TEST_F(Zestawienia, WierszeToWierszeDrzewaZJegoTekstami)
{
    using R = TRodzajElementu;
    // The walk: the root plan's children in list order, a plan's children
    // right after it, the root's calibration rulers last.
    const QList<R> rodzaje{R::Wielokat,
                           R::Prostokat,
                           R::Prostokat,
                           R::Lamana,
                           R::Linijka,
                           R::LinijkaObrotowa,
                           R::Plan,
                           R::Wielokat,
                           R::Linijka,
                           R::Plan,
                           R::Prostokat,
                           R::LinijkaKalibracyjna,
                           R::LinijkaKalibracyjna,
                           R::LinijkaKalibracyjna,
                           R::LinijkaKalibracyjna};
    ASSERT_EQ(wiersze.size(), rodzaje.size());
    ASSERT_EQ(nody.size(), wiersze.size());
    for (qsizetype i = 0; i < wiersze.size(); ++i) {
        const TWierszZestawienia &w = wiersze[i];
        const INod &n = *nody[i];
        SCOPED_TRACE(w.Nazwa.toStdString());
        EXPECT_EQ(w.Id, i + 1);
        EXPECT_EQ(w.Id, n.Id());
        EXPECT_EQ(w.Rodzaj, rodzaje[i]);
        EXPECT_EQ(w.Nazwa, n.Nazwa());
        // What the tree's two value columns show, rebuilt from the row.
        const TTekstyWiersza drzewo = TekstyWiersza(n);
        const auto tekst = [](const QString &AOpis, const QString &AWartosc, const QString &AJ) {
            return AOpis != AWartosc ? AOpis + QStringLiteral(" = ") + AWartosc + QLatin1Char(' ') + AJ
                                     : AOpis + QLatin1Char(' ') + AJ;
        };
        if (w.Rodzaj == R::Plan && !n.PlanSkalibrowany()) {
            // A plan without calibration says so instead of a nought.
            EXPECT_EQ(drzewo.PoleDlugosc, PlanBezWymiarow());
            EXPECT_TRUE(drzewo.Obwod.isEmpty());
        } else {
            EXPECT_EQ(tekst(w.Opis, FormatN(w.Wartosc), w.Jednostka), drzewo.PoleDlugosc);
            EXPECT_EQ(w.Obwod ? tekst(w.OpisObwodu, FormatN(*w.Obwod), QStringLiteral("m")) : QString(),
                      drzewo.Obwod);
        }
        // The row's numbers are the node's.
        EXPECT_EQ(w.Wartosc, n.Wartosc());
        if (w.Obwod) {
            EXPECT_EQ(*w.Obwod, n.Obwod());
        }
    }

    // Parents: the plan's rows hang under it, the inner plan's under that.
    const TWierszZestawienia &plan = wiersze[6], &wewnetrzny = wiersze[9];
    EXPECT_EQ(wiersze[0].IdRodzica, 0);
    EXPECT_EQ(wiersze[7].IdRodzica, plan.Id);
    EXPECT_EQ(wiersze[9].IdRodzica, plan.Id);
    EXPECT_EQ(wiersze[10].IdRodzica, wewnetrzny.Id);
    EXPECT_EQ(wiersze[10].Glebokosc, 2);

    // Known quantities: 2 x 2 m, 4 x 2 m less the 1 x 1 m opening, 2 m and 3 m
    // on the root; a quarter of the 8 x 8 m plan and its 8 m width inside it.
    EXPECT_EQ(FormatN(wiersze[0].Wartosc), QStringLiteral("4,00"));
    EXPECT_EQ(FormatN(*wiersze[0].Obwod), QStringLiteral("8,00"));
    EXPECT_EQ(wiersze[0].Jednostka, QStringLiteral("m2"));
    EXPECT_EQ(FormatN(wiersze[1].Wartosc), QStringLiteral("7,00"));
    EXPECT_TRUE(wiersze[2].Odejmowany);
    EXPECT_FALSE(wiersze[1].Odejmowany);
    EXPECT_EQ(FormatN(wiersze[3].Wartosc), QStringLiteral("2,00"));
    EXPECT_EQ(wiersze[3].Jednostka, QStringLiteral("m"));
    EXPECT_FALSE(wiersze[3].Obwod.has_value());
    EXPECT_EQ(FormatN(wiersze[4].Wartosc), QStringLiteral("3,00"));
    EXPECT_EQ(FormatN(wiersze[7].Wartosc), QStringLiteral("16,00"));
    EXPECT_EQ(FormatN(wiersze[8].Wartosc), QStringLiteral("8,00"));
    // Calibrated: the root and the plan; the inner plan's rectangle has no metres.
    EXPECT_TRUE(wiersze[0].PlanSkalibrowany);
    EXPECT_TRUE(wiersze[7].PlanSkalibrowany);
    EXPECT_FALSE(wiersze[10].PlanSkalibrowany);
    EXPECT_EQ(wiersze[10].Wartosc, 0.0);

    // Sums: areas of the figures less the openings, lengths of rulers and polylines.
    const TSumyZestawienia s = Sumy(wiersze);
    EXPECT_NEAR(s.Pole, 4 + 7 + 16, 1e-9);
    EXPECT_NEAR(s.Dlugosc, 2 + 3 + 8, 1e-9);
}

TEST_F(Zestawienia, CSVCzytaSieJakoLiczbyWPolskimArkuszu)
{
    // Two hand-made rows besides the project's: a value past a thousand (the
    // tree groups it, a spreadsheet must not see the grouping) and a name a
    // spreadsheet would take for a formula.
    TZestawienie z = wiersze;
    TWierszZestawienia duzy;
    duzy.Id = 100;
    duzy.Nazwa = QStringLiteral("=SUMA(A1:A9)");
    duzy.Wartosc = 12345.5;
    duzy.Obwod = 1000;
    z.append(duzy);

    const QByteArray bajty = ZestawienieCSV(z);
    ASSERT_TRUE(bajty.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> csv = CzytajCSV(QString::fromUtf8(bajty.mid(3)));
    ASSERT_EQ(csv.size(), z.size() + 1);
    EXPECT_EQ(csv[0].join(u'|'),
              QStringLiteral("Id|Rodzic|Rodzaj|Nazwa|Wartość|Opis|Obwód|Opis obwodu|Jednostka|"
                             "Odejmowany|Plan skalibrowany|Wymiar podany|Odchyłka [%]|Niepewność|Niepewny|"
                             "Niepewność obwodu|"
                             "Wysokość ścian|Ściany|Opis ścian|Niepewność ścian|Otwór w ścianie|"
                             "Grubość|Objętość|Opis objętości|Niepewność objętości|Arkusz"));
    for (qsizetype i = 0; i < z.size(); ++i) {
        const QStringList &pola = csv[i + 1];
        SCOPED_TRACE(z[i].Nazwa.toStdString());
        ASSERT_EQ(pola.size(), 26);
        bool ok = false;
        if (z[i].Niepewnosc) {
            EXPECT_GE(Polska(pola[13], &ok), 0.01);
            EXPECT_TRUE(ok) << pola[13].toStdString();
        } else {
            EXPECT_TRUE(pola[13].isEmpty());
        }
        EXPECT_EQ(pola[14], z[i].Niepewny ? QStringLiteral("tak") : QStringLiteral("nie"));
        // The perimeter's sigma, new at the end, wherever there is a perimeter
        // measured in a calibrated plan.
        if (z[i].NiepewnoscObwodu) {
            EXPECT_GE(Polska(pola[15], &ok), 0.01);
            EXPECT_TRUE(ok) << pola[15].toStdString();
        } else {
            EXPECT_TRUE(pola[15].isEmpty());
        }
        EXPECT_EQ(z[i].NiepewnoscObwodu.has_value(), z[i].Obwod.has_value() && z[i].Niepewnosc.has_value());
        EXPECT_EQ(Polska(pola[4], &ok), ZaokraglijJakFormatN(z[i].Wartosc));
        EXPECT_TRUE(ok) << pola[4].toStdString();
        if (z[i].Obwod) {
            EXPECT_EQ(Polska(pola[6], &ok), ZaokraglijJakFormatN(*z[i].Obwod));
            EXPECT_TRUE(ok) << pola[6].toStdString();
        } else {
            EXPECT_TRUE(pola[6].isEmpty());
        }
        EXPECT_EQ(pola[0].toInt(), z[i].Id);
    }
    EXPECT_EQ(csv[1][3], NazwaSciany);
    EXPECT_EQ(csv[3][3], NazwaOtworu);
    EXPECT_EQ(csv[3][9], QStringLiteral("tak"));
    EXPECT_EQ(csv[8][1], QStringLiteral("7")); // the plan's quarter lies in row 7
    EXPECT_EQ(csv.back()[4], QStringLiteral("12345,50"));
    EXPECT_EQ(csv.back()[3], QStringLiteral("'=SUMA(A1:A9)"));
}

TEST_F(Zestawienia, JSONMaLiczbyDrzewaDoSetnych)
{
    const nlohmann::json j =
        nlohmann::json::parse(ZestawienieJSON(wiersze, QStringLiteral("projekt.wmr")).toStdString());
    EXPECT_EQ(j["projekt"], "projekt.wmr");
    const auto &elementy = j["elementy"];
    ASSERT_EQ(elementy.size(), static_cast<size_t>(nody.size()));
    for (size_t i = 0; i < elementy.size(); ++i) {
        const auto &e = elementy[i];
        const INod &n = *nody[static_cast<qsizetype>(i)];
        SCOPED_TRACE(n.Nazwa().toStdString());
        EXPECT_EQ(e["id"], n.Id());
        EXPECT_EQ(QString::fromStdString(e["nazwa"].get<std::string>()), n.Nazwa());
        ASSERT_TRUE(e["wartosc"].is_number());
        const bool pole = n.Wielkosci().Zawiera(TNW_Pole);
        EXPECT_NEAR(e["wartosc"].get<double>(), Polska(pole ? n.WartoscPola() : n.WartoscObwodu()), 0.005);
        if (pole)
            EXPECT_NEAR(e["obwod"].get<double>(), Polska(n.WartoscObwodu()), 0.005);
        else
            EXPECT_TRUE(e["obwod"].is_null());
        EXPECT_EQ(QString::fromStdString(e["opis"].get<std::string>()), pole ? n.OpisPola() : n.OpisObwodu());
    }
    EXPECT_TRUE(elementy[0]["rodzic"].is_null());
    EXPECT_EQ(elementy[7]["rodzic"], 7);
    EXPECT_EQ(elementy[2]["odejmowany"], true);
    // A room measured in a calibrated plan carries its sigma; a calibration
    // ruler's length is stated, not measured.
    EXPECT_GE(elementy[0]["niepewnosc"].get<double>(), 0.01);
    EXPECT_TRUE(elementy[0]["niepewny"].is_boolean());
    EXPECT_TRUE(elementy[11]["niepewnosc"].is_null());
    EXPECT_GE(elementy[0]["niepewnoscObwodu"].get<double>(), 0.01);
    EXPECT_TRUE(elementy[11]["niepewnoscObwodu"].is_null());
    EXPECT_EQ(elementy[0]["rodzaj"], "Wielokąt");
    EXPECT_NEAR(j["sumy"]["pole"].get<double>(), 27.0, 1e-9);
}

// The text of one page of a PDF (counted from 1); empty without mutool.
QString TekstStrony(const QString &APdf, int AStrona)
{
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"),
                 {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"), QStringLiteral("-o"),
                  QStringLiteral("-"), APdf, QString::number(AStrona)});
    EXPECT_TRUE(mutool.waitForFinished(60000));
    return QString::fromUtf8(mutool.readAllStandardOutput());
}

TEST_F(Zestawienia, RaportPDFOtwieraSieIZawieraTabele)
{
    // The view the user looks at stays as it was.
    TStanWidoku &stan = *otwarty->AktualnyStan();
    stan.Zaznaczony = otwarty->ElementWgIndeksu(2);
    const TStanPodgladu przed = *stan.StanPodgladu;
    const QString pdf = pliki.filePath(QStringLiteral("raport.pdf"));
    EksportujZestawienie(*otwarty, pdf, TFormatZestawienia::PDF);
    EXPECT_EQ(stan.Zaznaczony, otwarty->ElementWgIndeksu(2));
    EXPECT_EQ(stan.StanPodgladu->Skala, przed.Skala);
    EXPECT_EQ(stan.StanPodgladu->Przesuniecie, przed.Przesuniecie);
    EXPECT_FALSE(otwarty->Opcje()->WyswietlajOpisy());

    // The program's own PDF import reads it: the whole drawing, a page for each
    // of the two plans that hold figures, then the table.
    TPDFReader czytnik(pdf);
    ASSERT_EQ(czytnik.ZwrocIloscStron(), 4);
    const QString png = pliki.filePath(QStringLiteral("strona.png"));
    EXPECT_TRUE(czytnik.ZapiszStrone(png, 0, 40).isEmpty());
    const QImage strona(png);
    ASSERT_FALSE(strona.isNull());
    // The drawing's grey picture, paled under the figures, covers much of the first page.
    qsizetype szarych = 0;
    for (int y = 0; y < strona.height(); ++y)
        for (int x = 0; x < strona.width(); ++x) {
            const QRgb c = strona.pixel(x, y);
            szarych += qGray(c) > 200 && qGray(c) < 235 && std::abs(qRed(c) - qBlue(c)) < 8;
        }
    EXPECT_GT(szarych, strona.width() * strona.height() / 5);

    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed: the text is not checked";
    const QString tekst = TekstStrony(pdf, 4);
    // Values in a column of their own, the unit beside them, subtotals per plan
    // and the project's total per unit.
    for (const QString &oczekiwany :
         {QStringLiteral("Zestawienie: projekt.wmr"), NazwaSciany, QStringLiteral("2,00*4,00 - (1,00*1,00)"),
          QStringLiteral("7,00"), QStringLiteral("kalibracyjna"), QStringLiteral("Podsumowanie"),
          QStringLiteral("Rysunek (poza planami)"), QStringLiteral("Razem w projekcie"),
          QStringLiteral("27,00"), QStringLiteral("13,00"), QStringLiteral("Strona 4 z 4")})
        EXPECT_TRUE(tekst.contains(oczekiwany)) << oczekiwany.toStdString() << "\n" << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("7,00 m2")));
    EXPECT_TRUE(TekstStrony(pdf, 1).contains(QStringLiteral("Strona 1 z 4")));
    // A room's perimeter carries its sigma as its area does.
    EXPECT_TRUE(tekst.contains(QStringLiteral("12,00 ±"))) << tekst.toStdString();
}

TEST_F(Zestawienia, DlugaTabelaIdzieNaKolejneStrony)
{
    using namespace fixtury;
    TElementPlaszczyzna &root = *otwarty->PlanGlowny();
    for (int i = 0; i < 150; ++i) {
        const float x = 10.0f + static_cast<float>(i % 10) * 100, y = 10.0f + static_cast<float>(i / 10) * 70;
        Dodaj<TElementProstokat>(root, Prost(x, y, x + 50, y + 50))
            ->UstawNazwe(QStringLiteral("Pole %1").arg(i));
    }
    const QString pdf = pliki.filePath(QStringLiteral("dlugi.pdf"));
    EksportujZestawienie(*otwarty, pdf, TFormatZestawienia::PDF);
    TPDFReader czytnik(pdf);
    const int stron = czytnik.ZwrocIloscStron();
    EXPECT_GE(stron, 6);
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed";
    const QString ostatnia = TekstStrony(pdf, stron);
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("Razem w projekcie")));
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("Zestawienie (cd.)")));
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("Strona %1 z %1").arg(stron)));
}

TEST_F(Zestawienia, BladZapisuMowiCoIGdzie)
{
    // A folder that does not exist, a target that is a folder, a folder that is a file.
    const QString plik = pliki.filePath(QStringLiteral("plik"));
    pliki_testowe::Zapisz(plik, "x");
    for (const QString &cel : {pliki.filePath(QStringLiteral("brak/raport.csv")), pliki.path(),
                               plik + QStringLiteral("/raport.pdf")}) {
        try {
            EksportujZestawienie(*otwarty, cel, FormatZestawienia(cel).value_or(TFormatZestawienia::CSV));
            ADD_FAILURE() << "zapis do " << cel.toStdString() << " się udał";
        } catch (const EBlad &E) {
            EXPECT_TRUE(E.Komunikat().contains(cel)) << E.Komunikat().toStdString();
        }
    }
    EXPECT_EQ(pliki_testowe::Czytaj(plik), QByteArray("x"));
    EXPECT_EQ(FormatZestawienia(QStringLiteral("a.CSV")), TFormatZestawienia::CSV);
    EXPECT_EQ(FormatZestawienia(QStringLiteral("a.txt")), std::nullopt);
}

// The save dialog's answer: the typed name's extension decides over the filter
// left selected, so "dom.json" with the CSV filter holds JSON.
TEST(NazwyEksportu, RozszerzenieWpisanejNazwyDecyduje)
{
    using F = TFormatZestawienia;
    struct TPrzypadek
    {
        const char *Nazwa;
        F Filtr;
        F Oczekiwany;
    };
    for (const TPrzypadek &c : std::initializer_list<TPrzypadek>{{"dom.json", F::CSV, F::JSON},
                                                                 {"dom.PDF", F::JSON, F::PDF},
                                                                 {"dom.csv", F::PDF, F::CSV},
                                                                 {"dom.txt", F::JSON, F::JSON},
                                                                 {"dom", F::PDF, F::PDF},
                                                                 {"dom.json.bak", F::CSV, F::CSV}}) {
        SCOPED_TRACE(c.Nazwa);
        EXPECT_EQ(FormatEksportu(QString::fromLatin1(c.Nazwa), c.Filtr), c.Oczekiwany);
    }
    struct TObraz
    {
        const char *Nazwa;
        bool Jpeg;
        const char *Oczekiwana;
    };
    for (const TObraz &c : std::initializer_list<TObraz>{{"plan.jpg", false, "plan.jpg"},
                                                         {"plan.JPEG", false, "plan.JPEG"},
                                                         {"plan.png", true, "plan.png"},
                                                         {"plan", true, "plan.jpg"},
                                                         {"plan.v2", false, "plan.v2.png"}}) {
        SCOPED_TRACE(c.Nazwa);
        EXPECT_EQ(NazwaWyprostowanegoObrazu(QString::fromLatin1(c.Nazwa), c.Jpeg),
                  QLatin1String(c.Oczekiwana));
    }
}

// A nested plan's own row: its area less its own openings, as its label
// shows it, whatever subtracting figures of the plan around it cover it.
TEST_F(Zestawienia, WierszPlanuToPoleZJegoEtykiety)
{
    using namespace fixtury;
    TElementPlaszczyzna &root = *k.PlanGlowny();
    TElementPlaszczyzna *plan = PlanSkalibrowany(k, root, Prost(2000, 100, 2500, 600), 5, 5);
    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    const float w = r[3].X, h = r[0].Y;
    Otwor<TElementProstokat>(*plan, Prost(w * 0.4f, h * 0.4f, w * 0.6f, h * 0.6f)); // 1 x 1 m
    const auto wiersz = [&] {
        for (const TWierszZestawienia &z : Zestawienie(root))
            if (z.Rodzaj == TRodzajElementu::Plan && z.Nazwa == plan->ZwrocNazwe())
                return z;
        ADD_FAILURE() << "brak wiersza planu";
        return TWierszZestawienia{};
    };
    EXPECT_EQ(FormatN(wiersz().Wartosc), QStringLiteral("24,00"));
    EXPECT_TRUE(wiersz().Opis.endsWith(QStringLiteral(" - (1,00*1,00)"))) << wiersz().Opis.toStdString();
    // A subtracting figure of the root plan over the whole nested plan.
    Otwor<TElementProstokat>(root, Prost(1900, 50, 2600, 700));
    EXPECT_EQ(FormatN(wiersz().Wartosc), QStringLiteral("24,00"));
    EXPECT_EQ(wiersz().Wartosc, TElementWIelokat::ZwrocPoleNetto(plan));
}

namespace {

// A random take-off in the root plan: figures, openings, rulers and nested
// plans (some subtracting, with openings of their own) in random order.
void LosowyRysunek(TKontrolerStanu &AK, TElementPlaszczyzna &ARoot, std::mt19937 &ALos)
{
    using namespace fixtury;
    std::uniform_real_distribution<float> x(0, 1100), bok(40, 400), u(0, 1);
    const auto prost = [&] {
        const float x1 = x(ALos), y1 = x(ALos);
        return Prost(x1, y1, x1 + bok(ALos), y1 + bok(ALos));
    };
    const int ile = 6 + static_cast<int>(ALos() % 10);
    for (int i = 0; i < ile; ++i) {
        const float los = u(ALos);
        if (los < 0.3f) {
            TElementPlaszczyzna *plan =
                PlanSkalibrowany(AK, ARoot, prost(), 2 + 6 * u(ALos), 2 + 6 * u(ALos));
            plan->UstawOdejmujMnie(u(ALos) < 0.5f);
            const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
            for (int j = static_cast<int>(ALos() % 3); j > 0; --j) {
                const float a = u(ALos) * 0.6f, b = u(ALos) * 0.6f;
                auto *e = Dodaj<TElementProstokat>(
                    *plan, Prost(a * r[3].X, b * r[0].Y, (a + 0.3f) * r[3].X, (b + 0.3f) * r[0].Y));
                e->UstawOdejmujMnie(u(ALos) < 0.5f);
            }
        } else if (los < 0.55f) {
            Dodaj<TElementProstokat>(ARoot, prost())->UstawOdejmujMnie(u(ALos) < 0.4f);
        } else if (los < 0.85f) {
            const std::vector<TPoint2> p = prost();
            Dodaj<TElementWIelokat>(ARoot, {p[0], p[1], p[2]})->UstawOdejmujMnie(u(ALos) < 0.4f);
        } else {
            Dodaj<TElementLinijka>(ARoot, {{x(ALos), x(ALos)}, {x(ALos), x(ALos)}});
        }
    }
}

} // namespace

// Random projects saved and opened again: the same rows in the same order with
// the same values, and every area row (plans included) as its label says.
TEST_F(Zestawienia, ZapisIOdczytZachowujaKolejnoscIWartosci)
{
    std::mt19937 los(2026);
    for (int proba = 0; proba < 12; ++proba) {
        SCOPED_TRACE(proba);
        TKontrolerStanu kk(&rysownik);
        kk.UstawObszarRysowania(0, 800, 600);
        kk.WczytajObraz(ZapiszObraz(QStringLiteral("losowy.png"), 1200, 1200, qRgb(200, 200, 200)));
        fixtury::Kalibruj(*kk.PlanGlowny(), 1200, 12, 1200, 12);
        LosowyRysunek(kk, *kk.PlanGlowny(), los);
        const TZestawienie przed = Zestawienie(*kk.PlanGlowny());
        QList<PNod> wszystkie;
        Splaszcz(ZbudujNodyDrzewa(*kk.PlanGlowny()), wszystkie);
        for (const PNod &n : wszystkie) {
            if (n->Wielkosci().Zawiera(TNW_Pole)) {
                EXPECT_EQ(n->Wartosc(), TElementWIelokat::ZwrocPoleNetto(n->Element()))
                    << n->Nazwa().toStdString();
            }
        }

        const QString plik = pliki.filePath(QStringLiteral("losowy%1.wmr").arg(proba));
        kk.ZapiszProjekt(plik);
        const TZestawienie po = Zestawienie(*OtworzZRysownikiem(plik)->PlanGlowny());
        ASSERT_EQ(po.size(), przed.size());
        for (qsizetype i = 0; i < po.size(); ++i) {
            SCOPED_TRACE(przed[i].Nazwa.toStdString());
            EXPECT_EQ(po[i].Id, przed[i].Id);
            EXPECT_EQ(po[i].IdRodzica, przed[i].IdRodzica);
            EXPECT_EQ(po[i].Rodzaj, przed[i].Rodzaj);
            EXPECT_EQ(po[i].Nazwa, przed[i].Nazwa);
            EXPECT_EQ(FormatN(po[i].Wartosc), FormatN(przed[i].Wartosc));
            EXPECT_EQ(po[i].Opis, przed[i].Opis);
            EXPECT_EQ(po[i].Odejmowany, przed[i].Odejmowany);
        }
    }
}

// A measuring ruler given the length the drawing states: the deviation is the
// unrounded measured length against it, the check is one undoable step, it is
// saved under a key of its own, and it is listed in the row, the
// plan's row, the CSV and the JSON.
TEST_F(Zestawienia, SprawdzenieWymiaruZapisaneOdczytaneIWZestawieniu)
{
    using namespace fixtury;
    TKontrolerStanu kk(&rysownik);
    kk.UstawObszarRysowania(0, 800, 600);
    kk.WczytajObraz(ZapiszObraz(QStringLiteral("sprawdzenie.png"), 1200, 1200, qRgb(200, 200, 200)));
    TElementPlaszczyzna &root = *kk.PlanGlowny();
    Kalibruj(root, 1200, 12, 1200, 12);                                       // 100 pixels to the metre
    auto *zgodna = Dodaj<TElementLinijka>(root, {{100, 100}, {628, 100}});    // 5,28 m
    auto *niezgodna = Dodaj<TElementLinijka>(root, {{100, 300}, {100, 600}}); // 3,00 m
    Dodaj<TElementLinijka>(root, {{100, 800}, {500, 800}});                   // no check

    kk.UstawWymiarPodany(zgodna, 5.30);
    kk.UstawWymiarPodany(niezgodna, 2.90);
    EXPECT_NEAR(*zgodna->OdchylkaSprawdzenia(), (5.28 - 5.30) / 5.30 * 100, 1e-4);
    EXPECT_NEAR(*niezgodna->OdchylkaSprawdzenia(), (3.00 - 2.90) / 2.90 * 100, 1e-4);
    EXPECT_EQ(zgodna->OpisSprawdzenia(), QStringLiteral("podano 5,30 m, odchyłka \u22120,38 %"));
    EXPECT_EQ(SprawdzeniaPlanu(root).Wszystkie, 2);
    EXPECT_EQ(SprawdzeniaPlanu(root).Nieudane, 1);

    // One step each; undone, the ruler has no check; a nought clears it.
    kk.Cofnij();
    EXPECT_EQ(niezgodna->WymiarPodany(), 0);
    EXPECT_FALSE(niezgodna->OdchylkaSprawdzenia());
    kk.Ponow();
    EXPECT_EQ(niezgodna->WymiarPodany(), 2.90);

    const QString plik = pliki.filePath(QStringLiteral("sprawdzenie.wmr"));
    kk.ZapiszProjekt(plik);
    const auto otwarty = OtworzZRysownikiem(plik);
    const TZestawienie z = Zestawienie(*otwarty->PlanGlowny());
    QList<TWierszZestawienia> linijki;
    for (const TWierszZestawienia &w : z)
        if (w.Rodzaj == TRodzajElementu::Linijka)
            linijki << w;
    ASSERT_EQ(linijki.size(), 3);
    EXPECT_EQ(linijki[0].WymiarPodany, 5.30);
    EXPECT_NEAR(*linijki[0].Odchylka, -0.377, 0.001);
    EXPECT_EQ(linijki[1].WymiarPodany, 2.90);
    EXPECT_NEAR(*linijki[1].Odchylka, 3.448, 0.001);
    EXPECT_FALSE(linijki[2].WymiarPodany);

    // The rows: the ruler's check in green or red, the plan's count of failures.
    QList<PNod> nody2;
    Splaszcz(ZbudujNodyDrzewa(*otwarty->PlanGlowny()), nody2);
    QStringList sprawdzenia;
    for (const PNod &n : nody2) {
        const TTekstyWiersza t = TekstyWiersza(*n);
        if (!t.Sprawdzenie.isEmpty())
            sprawdzenia << t.Sprawdzenie +
                               (t.SprawdzenieZgodne ? QStringLiteral(" +") : QStringLiteral(" -"));
    }
    EXPECT_EQ(sprawdzenia, (QStringList{QStringLiteral("podano 5,30 m, odchyłka \u22120,38 % +"),
                                        QStringLiteral("podano 2,90 m, odchyłka 3,45 % -")}));
    {
        // The root plan has no row of its own: a nested plan's row shows its count.
        TElementPlaszczyzna *plan =
            PlanSkalibrowany(*otwarty, *otwarty->PlanGlowny(), Prost(600, 600, 1000, 1000), 4, 4);
        const float szerokosc = plan->Przeksztalcenie().Punkty()->Items(3).X;
        Dodaj<TElementLinijka>(*plan, {{0, 0}, {szerokosc, 0}})->UstawWymiarPodany(5.0); // 4 m measured
        bool znaleziony = false;
        for (const PNod &n : ZbudujNodyDrzewa(*otwarty->PlanGlowny())) {
            if (n->Element() != plan)
                continue;
            znaleziony = true;
            const TTekstyWiersza t = TekstyWiersza(*n);
            EXPECT_EQ(t.Sprawdzenie, QStringLiteral("skala: 1 z 1 sprawdzeń poza 1,00 %"));
            EXPECT_FALSE(t.SprawdzenieZgodne);
        }
        EXPECT_TRUE(znaleziony);
    }

    // CSV: two more columns, numbers a Polish spreadsheet reads.
    const QList<QStringList> csv = CzytajCSV(QString::fromUtf8(ZestawienieCSV(z).mid(3)));
    ASSERT_GE(csv.size(), 2);
    const qsizetype kolumnaWymiaru = csv[0].indexOf(QStringLiteral("Wymiar podany"));
    const qsizetype kolumnaOdchylki = csv[0].indexOf(QStringLiteral("Odchyłka [%]"));
    ASSERT_GE(kolumnaWymiaru, 0);
    ASSERT_GE(kolumnaOdchylki, 0);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QList<QStringList> csvPl = CzytajCSV(QString::fromUtf8(ZestawienieCSV(z).mid(3)));
    QLocale::setDefault(QLocale::c());
    QStringList wCsvPl;
    for (const QStringList &w : csvPl.mid(1))
        if (!w.value(kolumnaWymiaru).isEmpty())
            wCsvPl << w.value(kolumnaWymiaru) + QLatin1Char('/') + w.value(kolumnaOdchylki);
    EXPECT_EQ(wCsvPl, (QStringList{QStringLiteral("5,30/-0,38"), QStringLiteral("2,90/3,45")}));

    // JSON: the keys only on rows with a check.
    const nlohmann::json j = nlohmann::json::parse(ZestawienieJSON(z, QStringLiteral("s.wmr")).toStdString());
    QStringList wJson;
    for (const auto &e : j["elementy"]) {
        if (!e.contains("wymiarPodany"))
            continue;
        EXPECT_EQ(e["rodzaj"], NazwaRodzaju(TRodzajElementu::Linijka).toStdString());
        wJson << QStringLiteral("%1/%2")
                     .arg(e["wymiarPodany"].get<double>())
                     .arg(e["odchylkaProcent"].get<double>());
    }
    EXPECT_EQ(wJson, (QStringList{QStringLiteral("5.3/-0.38"), QStringLiteral("2.9/3.45")}));

    // Saved under its own key, only for rulers with a check (the two, and the
    // nested plan's).
    const QString stan =
        QString::fromStdString(TZapisywaczStanu::ZapiszTekst(otwarty->PlanGlowny()->StanWidoku()));
    EXPECT_EQ(stan.count(QStringLiteral("\"WymiarPodany\"")), 3);
}

// The PDF table names a count's kind and prints a figure's wall area and
// volume with their formulas.
TEST(RaportPDFPochodne, LicznikScianyIObjetoscWTabeli)
{
    TWierszZestawienia licznik;
    licznik.Id = 1;
    licznik.Rodzaj = TRodzajElementu::Licznik;
    licznik.Nazwa = QStringLiteral("Drzwi");
    licznik.Wartosc = 7;
    licznik.Opis = QStringLiteral("7");
    licznik.Jednostka = QStringLiteral("szt.");
    TWierszZestawienia pokoj;
    pokoj.Id = 2;
    pokoj.Nazwa = QStringLiteral("Salon");
    pokoj.Wartosc = 27;
    pokoj.Opis = QStringLiteral("6,00*4,50");
    pokoj.Jednostka = QStringLiteral("m2");
    pokoj.PlanSkalibrowany = true;
    pokoj.PoleScian = 53.1;
    pokoj.OpisScian = QStringLiteral("21,00*2,70 - (0,90*2,00) - (1,20*1,50)");
    pokoj.Objetosc = 4.05;
    pokoj.OpisObjetosci = QStringLiteral("27,00*0,15");
    QTemporaryDir katalog;
    const QString pdf = katalog.filePath(QStringLiteral("raport.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ZapiszRaportPDF(f, {licznik, pokoj},
                        TDaneRaportu{QStringLiteral("p"), QDateTime::currentDateTime(), {}});
    }
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        GTEST_SKIP() << "mutool (mupdf-tools) is not installed: the text is not checked";
    const QString tekst = TekstStrony(pdf, 1);
    for (const QString &oczekiwany :
         {QStringLiteral("Licznik"), QStringLiteral("szt."), QStringLiteral("53,10 m²"),
          QStringLiteral("27,00*0,15"), QStringLiteral("4,05 m³")})
        EXPECT_TRUE(tekst.contains(oczekiwany)) << oczekiwany.toStdString() << "\n" << tekst.toStdString();
}
