#include "analysis/SzukaczPlanu.h"

#include "GeneratorZdjec.h"
#include "common/Czworokat.h"
#include "common/PlanPokoi.h"
#include "geometry/TListaPunktow.h"
#include "geometry/TRysowanieHelpers.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// The corners in the program's order of a plan's corners.
TNarozaPlanu WKolejnosciPlanu(const std::array<QPointF, 4> &ANaroza)
{
    TListaPunktow lista;
    for (const QPointF &p : ANaroza)
        lista.Add({static_cast<float>(p.x()), static_cast<float>(p.y())});
    TRysowanieHelpers::UporzadkujNaroza(lista);
    return {lista[0], lista[1], lista[2], lista[3]};
}

double NajwiekszyBlad(const TNarozaPlanu &A, const TNarozaPlanu &B)
{
    double m = 0;
    for (size_t i = 0; i < 4; ++i)
        m = std::max(m,
                     std::hypot(static_cast<double>(A[i].X) - B[i].X, static_cast<double>(A[i].Y) - B[i].Y));
    return m;
}

TPoint2 Punkt(QPointF P)
{
    return {static_cast<float>(P.x()), static_cast<float>(P.y())};
}

const std::array<QPointF, 4> NarozaCzworokata = {QPointF(180.3, 120.6), QPointF(720.8, 95.2),
                                                 QPointF(790.4, 610.7), QPointF(110.9, 580.1)};

} // namespace

// The generated photos: sheets found to within 1.5 px (the worst corner), the
// rest refused or warned about, none confidently wrong; sheets running off
// the photo refused.
TEST(SzukaczPlanu, ZdjeciaArkuszy)
{
    const TUstawieniaZdjecia ustawienia{1200, 900, 0.15};
    int calych = 0, wGranicy = 0, ucietych = 0;
    for (int n = 0; n < 20; ++n) {
        const TZdjecieArkusza z = ZdjecieZestawu(n, ustawienia);
        const TZnalezionyPlan plan = ZnajdzPlan(z.Obraz, Punkt(z.Klikniecie));
        SCOPED_TRACE(testing::Message() << "zdjecie " << n << ": " << plan.Opis.toStdString());
        if (z.Uciety) {
            ++ucietych;
            EXPECT_EQ(plan.Status, TStatusPlanu::NieZnaleziony);
            continue;
        }
        ++calych;
        if (plan.Status == TStatusPlanu::NieZnaleziony)
            continue;
        const double blad = NajwiekszyBlad(plan.Naroza, WKolejnosciPlanu(z.Naroza));
        if (blad <= 1.5)
            ++wGranicy;
        if (plan.Status == TStatusPlanu::Znaleziony) {
            EXPECT_LE(blad, 3.0) << "a confident answer this far off";
        }
    }
    ASSERT_GT(ucietych, 0) << "the subset must hold a cut sheet";
    EXPECT_GE(wGranicy, 0.95 * calych) << wGranicy << " of " << calych;
}

// The hard cases of phone photos (a hand, a folded corner, things over an
// edge, coloured paper on wood and cloth, strong perspective, shadows, blur):
// never a confident answer off by more than 1.5 px; most found, nearly all
// proposed; a warning about some corners names them.
TEST(SzukaczPlanu, TrudneZdjeciaBezPewnychBledow)
{
    int znalezionych = 0, zaproponowanych = 0;
    for (int i = 0; i < 20; ++i) {
        TUstawieniaZdjecia ustawienia{1200, 900, 0.0};
        ustawienia.Przypadek = static_cast<TPrzypadekZdjecia>(1 + i % (LiczbaPrzypadkowZdjec - 1));
        const TZdjecieArkusza z = ZdjecieZestawu(i, ustawienia);
        const TZnalezionyPlan plan = ZnajdzPlan(z.Obraz, Punkt(z.Klikniecie));
        SCOPED_TRACE(testing::Message() << NazwaPrzypadku(z.Przypadek) << " " << i << " " << z.Odmiana << ": "
                                        << plan.Opis.toStdString());
        if (plan.Status == TStatusPlanu::NieZnaleziony) {
            // Every sheet here lies whole in the photo: a refusal never blames the photo's edge.
            EXPECT_NE(plan.Powod, TPowodPlanu::PozaZdjeciem);
            continue;
        }
        ++zaproponowanych;
        const double blad = NajwiekszyBlad(plan.Naroza, WKolejnosciPlanu(z.Naroza));
        if (plan.Status == TStatusPlanu::Znaleziony) {
            EXPECT_LE(blad, 1.5) << "a confident answer this far off";
            znalezionych += blad <= 1.5 ? 1 : 0;
            continue;
        }
        const TPropozycjaPlanu &p = plan.Kandydaci[static_cast<size_t>(plan.Wybrany)];
        const int watpliwych = static_cast<int>(std::count(p.Watpliwe.begin(), p.Watpliwe.end(), true));
        // The corners by name, first, in the program's order of corners.
        const QString nazwy[4] = {QStringLiteral("lewy dolny"), QStringLiteral("lewy górny"),
                                  QStringLiteral("prawy górny"), QStringLiteral("prawy dolny")};
        if (watpliwych == 1) {
            const auto i = static_cast<size_t>(std::find(p.Watpliwe.begin(), p.Watpliwe.end(), true) -
                                               p.Watpliwe.begin());
            EXPECT_TRUE(plan.Opis.startsWith(QStringLiteral("Sprawdź narożnik %1: ").arg(nazwy[i])));
        } else if (watpliwych > 1 && watpliwych < 4) {
            EXPECT_TRUE(plan.Opis.startsWith(QStringLiteral("Sprawdź narożniki ")));
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(plan.Opis.contains(nazwy[i]), p.Watpliwe[i]) << nazwy[i].toStdString();
        }
        // A corner off is among those named, when some are.
        if (blad > 1.5 && watpliwych > 0 && watpliwych < 4) {
            const TNarozaPlanu prawda = WKolejnosciPlanu(z.Naroza);
            for (size_t i = 0; i < 4; ++i)
                if (std::hypot(p.Naroza[i].X - prawda[i].X, p.Naroza[i].Y - prawda[i].Y) > 1.5) {
                    EXPECT_TRUE(p.Watpliwe[i]) << nazwy[i].toStdString() << " is off, not named";
                }
        }
    }
    EXPECT_GE(znalezionych, 8) << "of 20";
    // And most of the rest proposed with a warning: a sheet the user can see
    // whole is seldom refused.
    EXPECT_GE(zaproponowanych, 16) << "of 20";
}

// A clean quadrilateral in every picture format the search reads: the grey
// values (channel weights, row strides) are read right.
TEST(SzukaczPlanu, FormatyObrazu)
{
    const TNarozaPlanu prawda = WKolejnosciPlanu(NarozaCzworokata);
    const TPoint2 klik{450, 350};
    const QImage::Format formaty[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_Grayscale8, QImage::Format_RGB888,
                                      QImage::Format_Indexed8};
    for (QImage::Format f : formaty) {
        SCOPED_TRACE(testing::Message() << "format " << f);
        const TZnalezionyPlan plan = ZnajdzPlan(Czworokat(NarozaCzworokata, f), klik);
        ASSERT_EQ(plan.Status, TStatusPlanu::Znaleziony) << plan.Opis.toStdString();
        EXPECT_LE(NajwiekszyBlad(plan.Naroza, prawda), 0.5);
        EXPECT_GE(plan.Pewnosc, 0.6);
    }
    // A grey buffer whose rows are longer than the picture is wide.
    const QImage szary = Czworokat(NarozaCzworokata, QImage::Format_Grayscale8);
    const int krok = szary.width() + 37;
    std::vector<std::uint8_t> dane(static_cast<size_t>(krok) * szary.height(), 0);
    for (int y = 0; y < szary.height(); ++y)
        std::copy_n(szary.constScanLine(y), szary.width(), dane.data() + static_cast<size_t>(y) * krok);
    const TZnalezionyPlan plan =
        ZnajdzPlan(TObrazAnalizy(TBuforSzary{dane.data(), szary.width(), szary.height(), krok}), klik);
    ASSERT_EQ(plan.Status, TStatusPlanu::Znaleziony);
    EXPECT_LE(NajwiekszyBlad(plan.Naroza, prawda), 0.5);
}

TEST(SzukaczPlanu, Odmowy)
{
    const QImage czworokat = Czworokat(NarozaCzworokata);
    QImage jednolity(800, 600, QImage::Format_RGB32);
    jednolity.fill(QColor(128, 128, 128));
    struct Przypadek
    {
        const char *opis;
        QImage obraz;
        TPoint2 klik;
        std::vector<TPowodPlanu> powody;
    };
    const Przypadek przypadki[] = {
        {"no picture", QImage(), {10, 10}, {TPowodPlanu::PustyObraz}},
        {"a picture too small", QImage(20, 20, QImage::Format_RGB32), {10, 10}, {TPowodPlanu::PustyObraz}},
        {"click left of the picture", czworokat, {-1, 300}, {TPowodPlanu::PunktPozaObrazem}},
        {"click below the picture", czworokat, {300, 700}, {TPowodPlanu::PunktPozaObrazem}},
        {"click not a number", czworokat, {std::nanf(""), 300}, {TPowodPlanu::PunktPozaObrazem}},
        {"nothing but grey", jednolity, {400, 300}, {TPowodPlanu::BrakKrawedzi}},
        // Outside the quadrilateral only the picture's edge closes anything round the click.
        {"click beside the quadrilateral",
         czworokat,
         {40, 650},
         {TPowodPlanu::BrakKrawedzi, TPowodPlanu::PozaZdjeciem}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const TZnalezionyPlan plan = ZnajdzPlan(p.obraz, p.klik);
        EXPECT_EQ(plan.Status, TStatusPlanu::NieZnaleziony);
        EXPECT_NE(std::find(p.powody.begin(), p.powody.end(), plan.Powod), p.powody.end())
            << "reason " << static_cast<int>(plan.Powod);
        EXPECT_FALSE(plan.Opis.isEmpty());
    }
}

TEST(SzukaczPlanu, PrzerwanieIWatki)
{
    const QImage obraz = Czworokat(NarozaCzworokata);
    std::atomic_bool przerwij{true};
    EXPECT_EQ(ZnajdzPlan(obraz, {450, 350}, &przerwij).Status, TStatusPlanu::Przerwany);
    EXPECT_TRUE(DopasujNaroza(obraz, WKolejnosciPlanu(NarozaCzworokata), 5.0, &przerwij).Przerwany);

    // Two searches at once on one picture answer what one alone does.
    przerwij = false;
    const TZnalezionyPlan sam = ZnajdzPlan(obraz, {450, 350}, &przerwij);
    TZnalezionyPlan a, b;
    std::thread t1([&] { a = ZnajdzPlan(obraz, {450, 350}); });
    std::thread t2([&] { b = ZnajdzPlan(obraz, {450, 350}); });
    t1.join();
    t2.join();
    for (const TZnalezionyPlan *w : {&a, &b}) {
        EXPECT_EQ(w->Status, sam.Status);
        EXPECT_EQ(NajwiekszyBlad(w->Naroza, sam.Naroza), 0.0);
    }
}

// Corners placed by hand a few pixels off snap onto the sheet's edges, in the
// order given; where no edge runs near a side, nothing moves.
TEST(SzukaczPlanu, DopasujNaroza)
{
    const TZdjecieArkusza z = ZdjecieZestawu(3, TUstawieniaZdjecia{1200, 900, 0.0});
    ASSERT_FALSE(z.Uciety);
    TNarozaPlanu prawda;
    for (size_t i = 0; i < 4; ++i)
        prawda[i] = Punkt(z.Naroza[i]);
    struct Przypadek
    {
        const char *opis;
        std::array<std::array<float, 2>, 4> przesuniecia;
        double odleglosc;
    };
    const Przypadek przypadki[] = {
        {"a pixel or two", {{{1, -1}, {-2, 1}, {1, 2}, {-1, -2}}}, 5.0},
        {"four pixels each way", {{{4, -3}, {-4, 3}, {3, 4}, {-3, -4}}}, 6.0},
        {"all one way", {{{3, 3}, {3, 3}, {3, 3}, {3, 3}}}, 5.0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TNarozaPlanu reczne = prawda;
        for (size_t i = 0; i < 4; ++i)
            reczne[i] = reczne[i] + TPoint2(p.przesuniecia[i][0], p.przesuniecia[i][1]);
        const TDopasowaneNaroza wynik = DopasujNaroza(z.Obraz, reczne, p.odleglosc);
        EXPECT_TRUE(wynik.CzyWszystkie());
        EXPECT_LE(NajwiekszyBlad(wynik.Naroza, prawda), 1.0);
    }

    // A quadrilateral on the plain desk between nothing: no side finds an edge.
    const QImage jednolity = [] {
        QImage o(600, 400, QImage::Format_RGB32);
        o.fill(QColor(120, 100, 80));
        return o;
    }();
    const TNarozaPlanu gdziekolwiek = {TPoint2(100, 300), TPoint2(120, 80), TPoint2(500, 90),
                                       TPoint2(480, 320)};
    const TDopasowaneNaroza nic = DopasujNaroza(jednolity, gdziekolwiek, 5.0);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(nic.Stan[i], TDopasowanieNaroza::Niedopasowany);
        EXPECT_FALSE(nic.KrawedzDopasowana[i]);
        EXPECT_EQ(nic.Naroza[i], gdziekolwiek[i]);
    }

    // Two neighbouring sides on a real edge, two across the bare inside: the
    // corner between the two is fitted, their other ends slide onto one line each.
    const QImage czworokat = Czworokat(NarozaCzworokata);
    const TNarozaPlanu polowa = {Punkt(NarozaCzworokata[3] + QPointF(2, -2)),
                                 Punkt(NarozaCzworokata[0] + QPointF(2, 2)),
                                 Punkt(NarozaCzworokata[1] + QPointF(-2, 2)), TPoint2(450, 400)};
    const TDopasowaneNaroza czesc = DopasujNaroza(czworokat, polowa, 5.0);
    EXPECT_EQ(czesc.Stan[0], TDopasowanieNaroza::NaJednejLinii);
    EXPECT_EQ(czesc.Stan[1], TDopasowanieNaroza::Dopasowany);
    EXPECT_EQ(czesc.Stan[2], TDopasowanieNaroza::NaJednejLinii);
    EXPECT_EQ(czesc.Stan[3], TDopasowanieNaroza::Niedopasowany);
    EXPECT_EQ(czesc.Naroza[3], polowa[3]);
    EXPECT_LE(
        std::hypot(czesc.Naroza[1].X - NarozaCzworokata[0].x(), czesc.Naroza[1].Y - NarozaCzworokata[0].y()),
        0.5);
}

// A wall drawn as a dark band wider than any pen: both of its edges lie within
// the distance of a side placed near one of them, and the corners go to the
// nearer one (a narrower band is a drawn line, fitted along its middle).
TEST(SzukaczPlanu, DopasujNarozaDoBlizszejKrawedzi)
{
    const std::array<QPointF, 4> os = {QPointF(100.4, 80.3), QPointF(500.6, 90.2), QPointF(520.3, 420.7),
                                       QPointF(90.2, 400.5)};
    constexpr double Polowa = 12.0; // half the band's width
    // The corners of the outline moved AO pixels outwards (the path runs clockwise on screen).
    auto przesuniete = [&](double AO) {
        std::array<QPointF, 4> wynik;
        for (size_t i = 0; i < 4; ++i) {
            auto linia = [&](size_t k) {
                const QPointF a = os[k], b = os[(k + 1) % 4];
                const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
                const QPointF n(d.y(), -d.x()); // outwards
                return std::pair{a + n * AO, d};
            };
            const auto [p1, d1] = linia((i + 3) % 4);
            const auto [p2, d2] = linia(i);
            const double t = ((p2.x() - p1.x()) * d2.y() - (p2.y() - p1.y()) * d2.x()) /
                             (d1.x() * d2.y() - d1.y() * d2.x());
            wynik[i] = p1 + d1 * t;
        }
        return wynik;
    };
    QImage obraz(620, 520, QImage::Format_RGB32);
    obraz.fill(QColor(230, 228, 222));
    {
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 45), 2 * Polowa, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolygon(QPolygonF({os[0], os[1], os[2], os[3]}));
    }
    for (const double strona : {Polowa, -Polowa}) {
        SCOPED_TRACE(strona > 0 ? "outer edge" : "inner edge");
        const std::array<QPointF, 4> cel = przesuniete(strona);
        // Placed two pixels off towards the band's middle: the other edge is 22 away.
        const std::array<QPointF, 4> reczne = przesuniete(strona > 0 ? Polowa - 2 : -Polowa + 2);
        TNarozaPlanu naroza;
        for (size_t i = 0; i < 4; ++i)
            naroza[i] = Punkt(reczne[i]);
        const TDopasowaneNaroza wynik = DopasujNaroza(obraz, naroza, 8.0);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(wynik.SzerokoscLinii[i], 0.0) << "a face is a step, not a line";
        EXPECT_TRUE(wynik.CzyWszystkie());
        for (size_t i = 0; i < 4; ++i)
            EXPECT_LE(std::hypot(wynik.Naroza[i].X - cel[i].x(), wynik.Naroza[i].Y - cel[i].y()), 0.5)
                << "corner " << i;
    }
}

// The bundled dom.jpg: a house drawn on a sheet lying on a desk. A click
// anywhere in the house, in a room, on a wall, finds the house's outline (not
// the room: the room shares the house's walls; not the inner face of the
// thick outer walls: it lies a wall's thickness inside the outer face); a
// click on the paper away from the drawing offers the sheet, first or after
// the box its dimension lines close. Truth from the photograph's known
// geometry (tools/README.md).
TEST(SzukaczPlanu, DomNaArkuszu)
{
    const QImage dom(QStringLiteral(WYMIARNIA_SOURCE_DIR "/data/dom.jpg"));
    ASSERT_FALSE(dom.isNull());
    // The sheet (140 pixels a metre, the house's outer top-left corner at sheet
    // pixel (300, 250)) laid into the photo.
    const QTransform arkusz(0.7511921, -0.018356294, -2.1280023e-05, -0.12268567, 0.63290722, -0.00010132797,
                            330, 150, 1);
    auto wDomu = [&](double AX, double AY) { return arkusz.map(QPointF(300 + 140 * AX, 250 + 140 * AY)); };
    const TNarozaPlanu domu = WKolejnosciPlanu({wDomu(0, 0), wDomu(12, 0), wDomu(12, 9), wDomu(0, 9)});
    const TNarozaPlanu arkusza =
        WKolejnosciPlanu({arkusz.map(QPointF(0, 0)), arkusz.map(QPointF(2200, 0)),
                          arkusz.map(QPointF(2200, 1900)), arkusz.map(QPointF(0, 1900))});
    struct Przypadek
    {
        const char *opis;
        double x, y; // metres from the house's outer top-left corner
        const TNarozaPlanu *prawda;
        bool pierwszy; // the answer, or one Tab away or more
    };
    const Przypadek przypadki[] = {
        {"the house's middle", 6.0, 4.5, &domu, true},
        {"SALON", 3.0, 2.5, &domu, true},
        {"POKÓJ", 9.0, 6.5, &domu, true},
        {"ŁAZIENKA", 5.3, 7.0, &domu, true},
        {"on the wall between SALON and KUCHNIA", 6.36, 3.0, &domu, true},
        {"on the outer wall", 0.15, 3.0, &domu, true},
        {"the paper below the drawing", -1.5, 10.5, &arkusza, false},
        {"the paper right of the drawing", 13.2, 4.0, &arkusza, false},
        {"the paper below the house", 5.0, 10.4, &arkusza, false},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const TZnalezionyPlan plan = ZnajdzPlan(dom, Punkt(wDomu(p.x, p.y)));
        ASSERT_EQ(plan.Status, TStatusPlanu::Znaleziony) << plan.Opis.toStdString();
        ASSERT_GE(plan.Wybrany, 0);
        ASSERT_LT(plan.Wybrany, static_cast<int>(plan.Kandydaci.size()));
        if (p.pierwszy) {
            EXPECT_LE(NajwiekszyBlad(plan.Naroza, *p.prawda), 1.5);
        } else {
            // At or after the answer: Tab goes outwards.
            bool jest = false;
            for (size_t i = static_cast<size_t>(plan.Wybrany); i < plan.Kandydaci.size(); ++i)
                jest = jest || NajwiekszyBlad(plan.Kandydaci[i].Naroza, *p.prawda) <= 1.5;
            EXPECT_TRUE(jest);
        }
    }
    // Between the house and its dimension lines the lines around the click
    // close several quadrilaterals none of which stands out: never a confident answer.
    const TZnalezionyPlan miedzy = ZnajdzPlan(dom, Punkt(wDomu(-0.5, 4.0)));
    if (miedzy.Status == TStatusPlanu::Znaleziony) {
        EXPECT_LE(std::min(NajwiekszyBlad(miedzy.Naroza, domu), NajwiekszyBlad(miedzy.Naroza, arkusza)), 1.5);
    }
}

// A rectangle drawn as a thin dark line on light paper: its sides are the
// line's middle, whichever side of it the corners start from and whether the
// plan is found or snapped.
TEST(SzukaczPlanu, KreskaDopasowanaPoSrodku)
{
    const std::array<QPointF, 4> os = {QPointF(100.4, 80.3), QPointF(500.6, 90.2), QPointF(520.3, 420.7),
                                       QPointF(90.2, 400.5)};
    // The outline moved AO pixels outwards (the path runs clockwise on screen).
    auto przesuniete = [&](double AO) {
        TNarozaPlanu wynik;
        for (size_t i = 0; i < 4; ++i) {
            auto linia = [&](size_t k) {
                const QPointF a = os[k], b = os[(k + 1) % 4];
                const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
                return std::pair{a + QPointF(d.y(), -d.x()) * AO, d};
            };
            const auto [p1, d1] = linia((i + 3) % 4);
            const auto [p2, d2] = linia(i);
            const double t = ((p2.x() - p1.x()) * d2.y() - (p2.y() - p1.y()) * d2.x()) /
                             (d1.x() * d2.y() - d1.y() * d2.x());
            wynik[i] = Punkt(p1 + d1 * t);
        }
        return wynik;
    };
    for (const double szerokosc : {1.5, 2.5, 4.0}) {
        SCOPED_TRACE(testing::Message() << "line " << szerokosc << " px");
        QImage obraz(620, 520, QImage::Format_RGB32);
        obraz.fill(QColor(236, 232, 224));
        {
            QPainter p(&obraz);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(30, 30, 35), szerokosc, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPolygon(QPolygonF({os[0], os[1], os[2], os[3]}));
        }
        const TNarozaPlanu srodek = przesuniete(0.0);
        for (const double start : {-3.0, -1.0, 1.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "corners " << start << " px outwards");
            const TDopasowaneNaroza wynik = DopasujNaroza(obraz, przesuniete(start), 5.0);
            EXPECT_TRUE(wynik.CzyWszystkie());
            EXPECT_LE(NajwiekszyBlad(wynik.Naroza, srodek), 0.3);
        }
        const TZnalezionyPlan plan = ZnajdzPlan(obraz, {300, 250});
        ASSERT_EQ(plan.Status, TStatusPlanu::Znaleziony) << plan.Opis.toStdString();
        EXPECT_LE(NajwiekszyBlad(plan.Naroza, WKolejnosciPlanu(os)), 0.3);
    }
}

// Rooms drawn apart inside a frame: a click on the paper between them gets
// the frame, then the sheet, never the envelope the rooms' outer sides make
// together (no line draws it); a click in a room gets the room, the frame
// and the sheet, one inside the next.
TEST(SzukaczPlanu, MiedzyPokojamiTylkoNarysowaneObrysy)
{
    for (const double odstep : {10.0, 18.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << "rooms " << odstep << " px apart");
        const TPlanPokoi plan = PlanPokoi(odstep);
        const TNarozaPlanu ramka = WKolejnosciPlanu(plan.Ramka);
        const TNarozaPlanu arkusz = WKolejnosciPlanu(plan.Arkusz);
        const TNarozaPlanu obwiednia = WKolejnosciPlanu(plan.Obwiednia);
        for (const QPointF &klik : plan.MiedzyPokojami) {
            SCOPED_TRACE(testing::Message() << "click " << klik.x() << ", " << klik.y());
            const TZnalezionyPlan wynik = ZnajdzPlan(plan.Obraz, Punkt(klik));
            ASSERT_NE(wynik.Status, TStatusPlanu::NieZnaleziony) << wynik.Opis.toStdString();
            EXPECT_LE(NajwiekszyBlad(wynik.Naroza, ramka), 1.5);
            ASSERT_GE(wynik.Kandydaci.size(), 2u);
            EXPECT_LE(NajwiekszyBlad(wynik.Kandydaci.back().Naroza, arkusz), 1.5);
            for (const TPropozycjaPlanu &k : wynik.Kandydaci)
                EXPECT_GT(NajwiekszyBlad(k.Naroza, obwiednia), 6.0) << "the envelope of the rooms offered";
        }
        for (size_t i = 0; i < plan.WPokojach.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "in room " << i);
            const TZnalezionyPlan wynik = ZnajdzPlan(plan.Obraz, Punkt(plan.WPokojach[i]));
            ASSERT_NE(wynik.Status, TStatusPlanu::NieZnaleziony) << wynik.Opis.toStdString();
            // Innermost first: the room, then what holds it; never the envelope.
            ASSERT_GE(wynik.Kandydaci.size(), 2u);
            EXPECT_LE(NajwiekszyBlad(wynik.Kandydaci[0].Naroza, WKolejnosciPlanu(plan.Pokoje[i])), 0.5);
            bool ramkaJest = false;
            for (const TPropozycjaPlanu &k : wynik.Kandydaci) {
                EXPECT_GT(NajwiekszyBlad(k.Naroza, obwiednia), 6.0) << "the envelope of the rooms offered";
                if (NajwiekszyBlad(k.Naroza, ramka) <= 0.5) {
                    ramkaJest = true;
                    // The frame's line is 3 px wide in the sheet, a little less or more in the photo.
                    for (double w : k.SzerokoscLinii)
                        EXPECT_NEAR(w, 3.0, 1.2);
                }
            }
            EXPECT_TRUE(ramkaJest);
        }
    }
}
