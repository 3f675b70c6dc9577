/*
 * Checks how a TObrazek derives its file name, project path and project flag from the path it is
 * given, and how a TStanPodgladu maps points between image and screen. The view tests set the
 * public fields Skala, Przesuniecie, Rotacja and Poczatek directly and compare the mapped points,
 * first as a round trip, then against values worked out by hand. The tests share no objects.
 */
#include "common/WierszTabeli.h"
#include "document/TObrazek.h"
#include "geometry/TStanPodgladu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(Obrazek, SciezkiINazwy)
{
    struct Przypadek
    {
        QString sciezka, nazwa, projekt;
        bool czyProjekt;
    };
    // Only a dot in the file name itself starts an extension, and the last one counts: b.tar.gz
    // becomes b.tar.wmr, while the dot in the directory o.la is left alone. The project flag
    // ignores case, but the derived path ends in lower case, so PLAN.WMR gives PLAN.wmr.
    const Przypadek przypadki[] = {
        {QStringLiteral("/home/ola/plany/plan.jpg"), QStringLiteral("plan.jpg"),
         QStringLiteral("/home/ola/plany/plan.wmr"), false},
        {QStringLiteral("/home/ola/PLAN.WMR"), QStringLiteral("PLAN.WMR"),
         QStringLiteral("/home/ola/PLAN.wmr"), true},
        {QStringLiteral("/home/ola/dom.Wmr"), QStringLiteral("dom.Wmr"), QStringLiteral("/home/ola/dom.wmr"),
         true},
        {QStringLiteral("/home/o.la/plan"), QStringLiteral("plan"), QStringLiteral("/home/o.la/plan.wmr"),
         false},
        {QStringLiteral("/a/b.tar.gz"), QStringLiteral("b.tar.gz"), QStringLiteral("/a/b.tar.wmr"), false},
        {QStringLiteral("/a/wmr"), QStringLiteral("wmr"), QStringLiteral("/a/wmr.wmr"), false},
        {QString(), QString(), QStringLiteral(".wmr"), false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TObrazek obrazek;
        EXPECT_FALSE(obrazek.CzyZmodyfikowany());
        obrazek.UstawSciezke(p.sciezka);
        EXPECT_EQ(obrazek.PodajNazwePliku(), p.nazwa) << p.sciezka.toStdString();
        EXPECT_EQ(obrazek.PodajSciezkeProjektu(), p.projekt) << p.sciezka.toStdString();
        EXPECT_EQ(obrazek.CzyProjekt(), p.czyProjekt) << p.sciezka.toStdString();
    }
}

TEST(StanPodgladu, ObrazDoEkranuIZPowrotem)
{
    struct Przypadek
    {
        double skala;
        TPoint2 przesuniecie;
        long double rotacja;
    };
    const Przypadek przypadki[] = {
        {1.0, {0, 0}, 0.0L},
        {2.5, {-40, 12}, 0.3L},
        {0.37, {800, -300}, -1.2L},
        {1.1 * 1.1 * 1.1, {3, 4}, 3.0L},
    };
    // Near 2000 neighbouring float values lie about 0.00012 apart, so a tolerance of 1e-3 leaves
    // room for the rounding of both conversions.
    const TPoint2 punkty[] = {{0, 0}, {123.25f, -7.5f}, {1999, 1499}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(WierszTabeli(przypadki, p));
        TStanPodgladu stan;
        stan.Skala = p.skala;
        stan.Przesuniecie = p.przesuniecie;
        stan.Rotacja = p.rotacja;
        for (const TPoint2 &q : punkty) {
            const TPoint2 bez = stan.EkranDoObrazu(stan.ObrazDoEkranu(q, false));
            EXPECT_NEAR(bez.X, q.X, 1e-3);
            EXPECT_NEAR(bez.Y, q.Y, 1e-3);
            // Going back does not undo the rotation: the result is the rotated point.
            const double c = std::cos(static_cast<double>(p.rotacja)),
                         s = std::sin(static_cast<double>(p.rotacja));
            const TPoint2 z = stan.EkranDoObrazu(stan.ObrazDoEkranu(q, true));
            EXPECT_NEAR(z.X, q.X * c - q.Y * s, 1e-3);
            EXPECT_NEAR(z.Y, q.Y * c + q.X * s, 1e-3);
        }
    }
}

TEST(StanPodgladu, KolejnoscObrotSkalaPrzesuniecie)
{
    TStanPodgladu stan;
    // A new view starts at the drawing surface's top-left corner.
    EXPECT_EQ(stan.ObrazDoEkranu({10, 20}, true), TPoint2(10, 20));
    stan.Poczatek = {0, 155};
    EXPECT_EQ(stan.ObrazDoEkranu({10, 20}, true), TPoint2(10, 175));
    stan.Skala = 2;
    stan.Przesuniecie = {5, -5};
    stan.Rotacja = std::numbers::pi_v<long double> / 2;
    // Rotation comes first, then the scale, then the shift, in which Przesuniecie and Poczatek add
    // up: 5 + 0 and -5 + 155. Shifting before scaling would give (10, 320).
    const TPoint2 z = stan.ObrazDoEkranu({10, 0}, true); // (0, 10) * 2 + (5, 150)
    EXPECT_NEAR(z.X, 5, 1e-4);
    EXPECT_NEAR(z.Y, 170, 1e-4);
    EXPECT_EQ(stan.ObrazDoEkranu({10, 0}, false), TPoint2(25, 150));
    stan.Skala = 0.0000005; // taken as 0.000001, never a division by zero
    // The shift is still (5, 150), so one pixel remains along Y, and 1 / 0.000001 is 1000000. With
    // the scale as set the result would be twice that.
    const TPoint2 p = stan.EkranDoObrazu({5, 151});
    EXPECT_FLOAT_EQ(p.X, 0);
    EXPECT_FLOAT_EQ(p.Y, 1000000);
}
