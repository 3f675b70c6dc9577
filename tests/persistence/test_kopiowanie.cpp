// The element clipboard: a snapshot at copy time, pasted as new independent
// elements as often as wanted.
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "persistence/TKontrolerKopiowania.h"
#include "persistence/TZapisywaczStanu.h"

#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// A plan without a parent, outlined by four points, to serve as the owner of the elements under
// test.
std::unique_ptr<TElementPlaszczyzna> Plan()
{
    auto plan = std::make_unique<TElementPlaszczyzna>(nullptr);
    for (TPoint2 p : {TPoint2{0, 900}, TPoint2{0, 0}, TPoint2{1200, 0}, TPoint2{1200, 900}})
        plan->Punkty()->Add(p);
    return plan;
}

// Builds an element with the plan as its parent, fills in its points and then hands ownership to
// the plan's list. The returned pointer is only borrowed and is valid as long as the plan keeps
// the element.
template <class T, class... A>
T *Dodaj(TElementPlaszczyzna &APlan, std::vector<TPoint2> APunkty, A... AArgumenty)
{
    auto e = std::make_unique<T>(&APlan, AArgumenty...);
    for (TPoint2 p : APunkty)
        e->Punkty()->Add(p);
    return APlan.Podelementy().Add(std::move(e));
}

} // namespace

TEST(Schowek, PustySchowekNicNieWkleja)
{
    auto plan = Plan();
    PKontrolerKopiowania schowek = std::make_shared<TKontrolerKopiowania>();
    EXPECT_FALSE(schowek->CzyElementWSchowku());
    EXPECT_EQ(schowek->OnWklej(plan.get()), nullptr);
    // Nothing given, or an element outside any plan: nothing is copied.
    schowek->OnKopiuj(nullptr);
    TElementProstaLamana bezPlanu(nullptr);
    // With a point inside, the element is refused for its missing plan and not for being empty.
    bezPlanu.Punkty()->Add({1, 1});
    schowek->OnKopiuj(&bezPlanu);
    EXPECT_FALSE(schowek->CzyElementWSchowku());
    EXPECT_EQ(schowek->OnWklej(plan.get()), nullptr);
}

TEST(Schowek, WklejaMigawkeZChwiliKopiowaniaDowolnieWieleRazy)
{
    // Separate source and target plans show that a paste takes its parent from the argument of
    // OnWklej and not from the original.
    auto zrodlo = Plan();
    auto cel = Plan();
    const std::function<TElement *(TElementPlaszczyzna &)> budowy[] = {
        [](TElementPlaszczyzna &P) {
            return Dodaj<TElementLinijka>(P, {{1, 2}, {30.5f, 40}});
        },
        [](TElementPlaszczyzna &P) {
            auto *e = Dodaj<TElementProstokat>(P, {{0, 10}, {0, 0}, {20, 0}, {20, 10}});
            e->UstawOdejmujMnie(true);
            e->UstawNazwe(QStringLiteral("Okno"));
            return e;
        },
        [](TElementPlaszczyzna &P) {
            return Dodaj<TElementWIelokat>(P, {{0, 0}, {3, 0}, {0, 4}});
        },
        [](TElementPlaszczyzna &P) {
            return Dodaj<TElementProstaLamana>(P, {{0, 0}, {5, 5}, {9, 1}});
        },
        [](TElementPlaszczyzna &P) {
            return Dodaj<TElementLinijkaObrotowa>(P, {{0, 0}, {10, 10}}, 1);
        },
    };
    for (const auto &buduj : budowy) {
        TElement *oryginal = buduj(*zrodlo);
        TPoint2 cel0;
        // The target point is computed before copying so that the snapshot can carry it. It must
        // differ from the default point, or the comparison after pasting would pass even if the
        // value were lost.
        if (auto *o = dynamic_cast<TElementLinijkaObrotowa *>(oryginal)) {
            o->PrzeliczCel();
            cel0 = o->PunktDocelowy();
            ASSERT_NE(cel0, TPoint2());
        }
        // The expected state is saved as JSON now, because the original is changed after copying
        // and can no longer serve as the reference.
        const nlohmann::ordered_json przedKopiowaniem = TZapisywaczStanu::Zapisz(*oryginal);
        const QString nazwa = oryginal->ZwrocNazwe();

        TKontrolerKopiowania schowek;
        schowek.OnKopiuj(oryginal);
        ASSERT_TRUE(schowek.CzyElementWSchowku());
        // Later edits of the original do not reach the copy; copying nothing keeps it.
        oryginal->UstawNazwe(QStringLiteral("zmieniony"));
        oryginal->UstawKolor(0x01020304u);
        oryginal->Punkty()->Add({77, 77});
        schowek.OnKopiuj(nullptr);

        // Pasting does not empty the clipboard, so a second call gives another element. The caller
        // owns each result.
        const std::unique_ptr<TElement> pierwszy = schowek.OnWklej(cel.get());
        const std::unique_ptr<TElement> drugi = schowek.OnWklej(cel.get());
        ASSERT_TRUE(pierwszy && drugi) << nazwa.toStdString();
        EXPECT_NE(pierwszy.get(), drugi.get());
        EXPECT_NE(pierwszy->Punkty(), drugi->Punkty());
        for (const TElement *w : {pierwszy.get(), drugi.get()}) {
            // typeid on the dereferenced pointers compares the real classes, so a paste that came
            // back as a base class would fail.
            EXPECT_EQ(typeid(*w), typeid(*oryginal));
            EXPECT_EQ(w->Rodzic(), cel.get());
            // The paste knows its parent but is not yet in the plan's list; adding it there is
            // left to the caller.
            EXPECT_FALSE(cel->Podelementy().Contains(w));
            EXPECT_EQ(w->ZwrocNazwe(), nazwa);
            // Zapisz takes a non-const reference, hence the cast.
            EXPECT_EQ(TZapisywaczStanu::Zapisz(const_cast<TElement &>(*w)), przedKopiowaniem);
        }
        if (auto *o = dynamic_cast<TElementLinijkaObrotowa *>(pierwszy.get())) {
            EXPECT_EQ(o->PunktDocelowy(), cel0);
        }
        // The two pastes are independent of each other.
        pierwszy->Punkty()->Clear();
        EXPECT_EQ(TZapisywaczStanu::Zapisz(*drugi), przedKopiowaniem);
    }
}
