// A project of many sheets: sheets added, renamed, moved and removed as undo
// steps, a step of one sheet undone while another is shown, values of every
// sheet kept through saving and opening, sheets not shown left undecoded, and
// a sheet calibrated by the drawing's printed scale.
#include "common/Fixtury.h"
#include "common/TestKontrolera.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "persistence/TWmr.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <cmath>

#include <string>
#include <vector>

namespace {

// Drives one controller, k, through the life of a project with several sheets and checks the
// names, pictures, areas and undo steps that result. Sheets are addressed by position, so an index
// used after a move or removal means whichever sheet now stands there. PlanGlowny follows the
// shown sheet, while PlanArkusza reaches a sheet by position without showing it. Pictures are
// generated in different sizes, so a bitmap's width tells which sheet is on view. Rooms are put
// straight into a plan by a fixture, and the changes under test go through the controller.
class Arkusze : public TestKontrolera
{
protected:
    // Sheet names in order, as the strip shows them.
    std::vector<std::string> Nazwy() const
    {
        std::vector<std::string> n;
        for (int i = 0; i < k.LiczbaArkuszy(); ++i)
            n.push_back(k.NazwaArkusza(i).toStdString());
        return n;
    }
    // A square room of ABok pixels on the shown sheet's root plan, named.
    TElement *Pokoj(const QString &ANazwa, float ABok)
    {
        // The corners run from (10, 10 + ABok) through (10, 10), so the sides are parallel to the
        // axes and measure exactly ABok pixels. That lets a test work out the expected area by
        // hand.
        auto *e = fixtury::Dodaj<TElementProstokat>(
            *k.PlanGlowny(), {{10, 10 + ABok}, {10, 10}, {10 + ABok, 10}, {10 + ABok, 10 + ABok}});
        e->UstawNazwe(ANazwa);
        return e;
    }
    // The first element with the name wins, so names should be unique within a plan. A miss is
    // recorded as a test failure and gives null.
    static TElement *Znajdz(TElementPlaszczyzna *APlan, const QString &ANazwa)
    {
        for (TElement *e : APlan->Podelementy())
            if (e->ZwrocNazwe() == ANazwa)
                return e;
        ADD_FAILURE() << ANazwa.toStdString() << " not found";
        return nullptr;
    }
};

TEST_F(Arkusze, AddedRenamedMovedAndRemovedSheetsAreStepsThatUndo)
{
    k.UstawObszarRysowania(0, 800, 600);
    k.WczytajObraz(ZapiszObraz(QStringLiteral("a.png"), 200, 100, 0xffffffff));
    EXPECT_EQ(Nazwy(), (std::vector<std::string>{"Arkusz 1"}));
    // Steps are counted from here, so whatever loading the picture left on the stack does not
    // matter.
    const int krokiPrzed = k.StosZmian().count();

    k.DodajArkusz(ZapiszObraz(QStringLiteral("b.png"), 300, 150, 0xffeeeeee),
                  {QStringLiteral("Parter"), 0, 0});
    EXPECT_EQ(k.AktywnyArkusz(), 1) << "the sheet added is shown";
    EXPECT_EQ(k.PlanGlowny()->StanWidoku().Bitmapa.width(), 300);
    EXPECT_TRUE(k.Obrazek()->CzyZmodyfikowany());
    k.ZmienNazweArkusza(0, QStringLiteral("Piwnica"));
    k.PrzesunArkusz(1, 0);
    EXPECT_EQ(Nazwy(), (std::vector<std::string>{"Parter", "Piwnica"}));
    // Parter was moved to the front, so index 0 removes the sheet added second. The picture left
    // is the first one, 200 pixels wide.
    EXPECT_TRUE(k.UsunArkusz(0));
    EXPECT_EQ(Nazwy(), (std::vector<std::string>{"Piwnica"}));
    EXPECT_EQ(k.PlanGlowny()->StanWidoku().Bitmapa.width(), 200);
    EXPECT_FALSE(k.UsunArkusz(0)) << "a project keeps one sheet";
    // Add, rename, move and remove make four steps; the refused removal must not add a fifth.
    EXPECT_EQ(k.StosZmian().count(), krokiPrzed + 4);

    // Name lists expected after each undo, latest change first: the removal, the move, the rename,
    // then the addition.
    const std::vector<std::vector<std::string>> wstecz = {
        {"Parter", "Piwnica"}, {"Piwnica", "Parter"}, {"Arkusz 1", "Parter"}, {"Arkusz 1"}};
    for (const auto &oczekiwane : wstecz) {
        k.Cofnij();
        EXPECT_EQ(Nazwy(), oczekiwane);
    }
    EXPECT_FALSE(k.Obrazek()->CzyZmodyfikowany());
    for (int i = 0; i < 4; ++i)
        k.Ponow();
    EXPECT_EQ(Nazwy(), (std::vector<std::string>{"Piwnica"}));
}

TEST_F(Arkusze, StepOfAnotherSheetIsUndoneOnThatSheetShown)
{
    k.UstawObszarRysowania(0, 800, 600);
    k.WczytajObraz(ZapiszObraz(QStringLiteral("a.png"), 400, 300, 0xffffffff));
    TElement *salon = Pokoj(QStringLiteral("Salon"), 100);
    k.DodajArkusz(ZapiszObraz(QStringLiteral("b.png"), 400, 300, 0xffeeeeee), {});
    k.PokazArkusz(0);
    k.ZmienNazwe(1, QStringLiteral("Kuchnia"));
    k.PokazArkusz(1);
    // Taken after the switch to sheet 1. The rename belongs to sheet 0, so the undo has to bring
    // that sheet back and still move the index by exactly one. Had the switch been a step of its
    // own, this undo would have reverted only the switch and left the name Kuchnia.
    const int kroki = k.StosZmian().index();
    k.Cofnij();
    EXPECT_EQ(k.AktywnyArkusz(), 0);
    EXPECT_EQ(k.PlanGlowny()->Podelementy()[0], salon) << "the same object comes back";
    EXPECT_EQ(salon->ZwrocNazwe(), QStringLiteral("Salon"));
    EXPECT_EQ(k.StosZmian().index(), kroki - 1) << "showing a sheet is not a step";

    // Copied on one sheet, pasted on another.
    k.Kopiuj(1);
    // The undo left sheet 0 on view, so the copy was taken there. Sheet 1 has been empty until
    // now, which makes the pasted room its only element.
    k.PokazArkusz(1);
    k.Wklej(false);
    ASSERT_EQ(k.PlanGlowny()->Podelementy().Count(), 1);
    EXPECT_NEAR(k.PlanGlowny()->Podelementy()[0]->ZwrocPole(), salon->ZwrocPole(), 1e-12);
    EXPECT_EQ(k.ArkuszElementu(k.PlanGlowny()->Podelementy()[0]), 1);
    EXPECT_EQ(k.ArkuszElementu(salon), 0);
}

TEST_F(Arkusze, ValuesOfEverySheetComeBackAndSheetsWaitUndecoded)
{
    k.UstawObszarRysowania(0, 800, 600);
    k.WczytajObraz(ZapiszObraz(QStringLiteral("s1.png"), 600, 400, 0xffffffff));
    // The 300 DPI given here is what lets the next call set a scale without naming a resolution.
    k.UstawOpisAktywnego({QStringLiteral("Strona 1"), 1, 300});
    ASSERT_TRUE(k.UstawSkaleRysunku(100));
    Pokoj(QStringLiteral("Salon"), 300);
    k.DodajArkusz(ZapiszObraz(QStringLiteral("s2.jpg"), 500, 400, 0xffdddddd),
                  {QStringLiteral("Strona 2"), 2, 300});
    k.DodajArkusz(ZapiszObraz(QStringLiteral("s3.png"), 700, 500, 0xffcccccc),
                  {QStringLiteral("Strona 3"), 3, 150});
    ASSERT_TRUE(k.UstawSkaleRysunku(50));
    Pokoj(QStringLiteral("Garaż"), 200);
    // 300 px at 1:100 on 300 DPI; 200 px at 1:50 on 150 DPI (sides to the centimetre,
    // areas to 0.01 m2).
    const auto cm = [](double AMetry) { return std::round(AMetry * 100) / 100; };
    // Salon: 300 px at 300 DPI is one inch, 0.0254 m on paper and 2.54 m at 1:100, so 6.4516 m2.
    // Garaż: 200 px at 150 DPI and 1:50 is 1.6933 m, rounded to 1.69, so 2.8561 m2. The tolerance
    // of 0.005 covers the rounding of the area itself.
    const double salon = std::pow(cm(300 * 0.0254 / 300 * 100), 2);
    const double garaz = std::pow(cm(200 * 0.0254 / 150 * 50), 2);
    EXPECT_NEAR(Znajdz(k.PlanArkusza(0), QStringLiteral("Salon"))->ZwrocPole(), salon, 5e-3);
    EXPECT_NEAR(Znajdz(k.PlanGlowny(), QStringLiteral("Garaż"))->ZwrocPole(), garaz, 5e-3);
    EXPECT_TRUE(k.PlanArkusza(0)->StanWidoku().Bitmapa.isNull()) << "a sheet not shown keeps no pixels";

    const QString projekt = pliki.filePath(QStringLiteral("zestaw.wmr"));
    k.ZapiszProjekt(projekt);
    auto drugi = Otworz(projekt);
    ASSERT_EQ(drugi->LiczbaArkuszy(), 3);
    // The project was saved with its third sheet on view, yet it opens on the first.
    EXPECT_EQ(drugi->AktywnyArkusz(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drugi->OpisArkusza(i), k.OpisArkusza(i)) << i;
        EXPECT_EQ(drugi->PlanArkusza(i)->Podelementy().Count(), k.PlanArkusza(i)->Podelementy().Count()) << i;
    }
    // Compared without a tolerance: saving and opening must give back the very same area.
    EXPECT_EQ(Znajdz(drugi->PlanArkusza(0), QStringLiteral("Salon"))->ZwrocPole(),
              Znajdz(k.PlanArkusza(0), QStringLiteral("Salon"))->ZwrocPole());
    EXPECT_EQ(Znajdz(drugi->PlanArkusza(2), QStringLiteral("Garaż"))->ZwrocPole(),
              Znajdz(k.PlanArkusza(2), QStringLiteral("Garaż"))->ZwrocPole());
    EXPECT_TRUE(drugi->PlanArkusza(1)->StanWidoku().Bitmapa.isNull());
    EXPECT_TRUE(drugi->PlanArkusza(2)->StanWidoku().Bitmapa.isNull());
    drugi->PokazArkusz(2);
    EXPECT_EQ(drugi->PlanGlowny()->StanWidoku().Bitmapa.size(), QSize(700, 500))
        << "decoded when first shown";
    // Showing the third sheet leaves the first without pixels, so the rule holds after a switch as
    // well as after opening.
    EXPECT_TRUE(drugi->PlanArkusza(0)->StanWidoku().Bitmapa.isNull());

    // A recovery copy is the same snapshot: every sheet is in it.
    const TMigawkaProjektu migawka = drugi->Migawka();
    // DalszeArkusze leaves out the first sheet, so three sheets give two entries.
    EXPECT_EQ(migawka.DalszeArkusze().size(), 2u);
}

TEST_F(Arkusze, OneSheetProjectIsWrittenAsBefore)
{
    k.WczytajObraz(ZapiszObraz(QStringLiteral("a.png"), 200, 100, 0xffffffff));
    const QString projekt = pliki.filePath(QStringLiteral("jeden.wmr"));
    k.ZapiszProjekt(projekt);
    // Reads the saved file directly, without a second controller, to check what was actually
    // written.
    TWmr wmr;
    QString dane, bitmapa;
    TFormat format;
    wmr.Wczytaj(projekt, dane, bitmapa, format);
    ASSERT_EQ(wmr.Arkusze().size(), 1u);
    // A sheet nobody described is stored with an empty description; the name Arkusz 1 seen in the
    // strip is not part of it.
    EXPECT_TRUE(wmr.Arkusze()[0].Opis.CzyPusty());
    // Nothing in the manifest but the three keys: the project is read by every release.
    EXPECT_TRUE(k.Migawka().DalszeArkusze().empty());
    EXPECT_TRUE(k.Migawka().Opis().CzyPusty());
}

TEST_F(Arkusze, PrintedScaleCalibratesBothAxes)
{
    // 0.0254 m / 300 * 100 = 0.0084667 m for each pixel. A zero scale or a zero resolution gives 0
    // instead of a division by zero.
    EXPECT_NEAR(TKontrolerStanu::MetryNaPiksel(100, 300), 0.0084667, 5e-8);
    EXPECT_EQ(TKontrolerStanu::MetryNaPiksel(0, 300), 0);
    EXPECT_EQ(TKontrolerStanu::MetryNaPiksel(100, 0), 0);
    k.UstawObszarRysowania(0, 800, 600);
    k.WczytajObraz(ZapiszObraz(QStringLiteral("a.png"), 3000, 2000, 0xffffffff));
    EXPECT_FALSE(k.UstawSkaleRysunku(100)) << "a picture of unknown resolution needs its DPI";
    ASSERT_TRUE(k.UstawSkaleRysunku(100, 300));
    TElementPlaszczyzna *plan = k.PlanGlowny();
    // Plan units (pixels) to the metre, the same both ways.
    EXPECT_NEAR(1.0 / plan->SkalaX(), 0.0084667, 5e-8);
    EXPECT_NEAR(1.0 / plan->SkalaY(), 0.0084667, 5e-8);
    // The resolution passed along with the scale is kept in the sheet's description.
    EXPECT_EQ(k.OpisArkusza(0).Dpi, 300);
    // A single undo takes the calibration back, leaving the plan without its horizontal ruler.
    k.Cofnij();
    EXPECT_EQ(plan->LinijkaH(), nullptr);
}

} // namespace
