#pragma once
// The project the report tests measure: every kind of element, an opening,
// a calibrated plan inside the root plan and an uncalibrated one inside that,
// saved and opened again as the program opens projects.
#include "common/Fixtury.h"
#include "common/PlikiTestowe.h"
#include "common/TestKontrolera.h"
#include "drawing/elements/TElementLinijka.h"
#include "render/TRysownikElementow.h"

#include <QFileInfo>
#include <QImage>

// A plan drawn over the corners in its parent's space, its own space made
// AMetryX by AMetryY metres with calibration rulers along its rectangle.
inline TElementPlaszczyzna *PlanSkalibrowany(TKontrolerStanu &AK, TElementPlaszczyzna &ARodzic,
                                             const std::vector<TPoint2> &ANaroza, float AMetryX,
                                             float AMetryY)
{
    auto *plan = fixtury::Dodaj<TElementPlaszczyzna>(ARodzic, ANaroza, std::make_unique<TStanWidoku>());
    EXPECT_TRUE(AK.PrzeliczPlan(plan, false));
    const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
    if (AMetryX > 0)
        fixtury::Kalibruj(*plan, r[3].X, AMetryX, r[0].Y, AMetryY);
    EXPECT_TRUE(AK.PrzeliczPlan(plan, true));
    return plan;
}

class TestRaportu : public TestKontrolera
{
protected:
    // Names with the characters CSV must quote, and a Polish letter or two.
    static inline const QString NazwaSciany = QStringLiteral("Ściana; \"północna\"");
    static inline const QString NazwaOtworu = QStringLiteral("Okno \"O1\"");

    // Root picture 1200 x 1200 pixels for 12 x 12 m: 100 pixels to the metre.
    // AObraz: the picture the drawing is made on (its extension says its kind);
    // a grey one of the right size is written when no such file exists.
    QString ZbudujProjekt(const QString &ANazwa = QStringLiteral("projekt.wmr"),
                          const QString &AObraz = QStringLiteral("rzut.png"))
    {
        using namespace fixtury;
        const QString obraz = pliki.filePath(AObraz);
        k.WczytajObraz(QFileInfo::exists(obraz) ? obraz
                                                : ZapiszObraz(AObraz, 1200, 1200, qRgb(200, 200, 200)));
        TElementPlaszczyzna &root = *k.PlanGlowny();
        Kalibruj(root, 1200, 12, 1200, 12);
        auto *sciana = Dodaj<TElementWIelokat>(root, {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
        sciana->UstawNazwe(NazwaSciany);
        Dodaj<TElementProstokat>(root, Prost(100, 400, 500, 600));       // 4 x 2 m
        Otwor(root, Prost(150, 450, 250, 550))->UstawNazwe(NazwaOtworu); // 1 x 1 m off it
        Dodaj<TElementProstaLamana>(root, {{900, 100}, {1000, 100}, {1000, 200}});
        Dodaj<TElementLinijka>(root, {{100, 1000}, {400, 1000}});
        Dodaj<TElementLinijkaObrotowa>(root, {{600, 1000}, {700, 1010}}, std::uint8_t{0});
        TElementPlaszczyzna *plan = PlanSkalibrowany(k, root, Prost(600, 400, 1000, 800), 8, 8);
        const TListaPunktow r = *plan->Przeksztalcenie().Punkty();
        const float w = r[3].X, h = r[0].Y;
        Dodaj<TElementWIelokat>(*plan, {{0, h / 2}, {0, 0}, {w / 2, 0}, {w / 2, h / 2}}); // a quarter: 16 m2
        Dodaj<TElementLinijka>(*plan, {{0, h}, {w, h}});                                  // 8 m
        TElementPlaszczyzna *wewnetrzny =
            PlanSkalibrowany(k, *plan, Prost(w * 0.6f, h * 0.6f, w * 0.9f, h * 0.9f), 0, 0);
        Dodaj<TElementProstokat>(*wewnetrzny, Prost(10, 10, 50, 50));
        const QString sciezka = pliki.filePath(ANazwa);
        k.ZapiszProjekt(sciezka);
        return sciezka;
    }

    // The project opened as the program opens it, with a renderer for the report's drawing.
    std::unique_ptr<TKontrolerStanu> OtworzZRysownikiem(const QString &AProjekt)
    {
        auto drugi = std::make_unique<TKontrolerStanu>(&rysownik);
        drugi->UstawObszarRysowania(0, 800, 600);
        drugi->WczytajProjekt(AProjekt);
        return drugi;
    }

    TRysownikElementow rysownik;
};
