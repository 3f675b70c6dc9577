// A take-off with the keyboard only, in the real window with real key presses:
// the drawing reached with Tab, "Zdefiniuj plan" by its Alt letter, the four
// corners of the house reached with the arrows and placed with Space, the
// size typed into the prompts, then a room by the rectangle's Alt letter and
// three points. The room must measure its known size within 0,5 %, as with
// the mouse; Tab then walks the room's points and an arrow moves one.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform.
#include "OknoDomu.h"

#include "drawing/elements/TElementWIelokat.h"

#include <QAction>
#include <QTreeWidget>

#include <cmath>

namespace {

using namespace okno_domu;

class KlawiaturaOkna : public TestOknaDomu
{
protected:
    // xdotool's name of the Alt letter of a ribbon tool ("alt+z").
    QString LiteraNarzedzia(const char *AAkcja) const
    {
        const QString napis = okno->Akcja(QLatin1String(AAkcja))->iconText();
        const qsizetype i = napis.indexOf(QLatin1Char('&'));
        return i < 0 || i + 1 >= napis.size() ? QString() : QStringLiteral("alt+") + napis[i + 1].toLower();
    }
    // The keyboard cursor's place, shown first by one step right and back.
    QPointF Kursor()
    {
        if (!okno->Powierzchnia()->KursorKlawiatury()) {
            EXPECT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Right"), QStringLiteral("Left")}));
        }
        return okno->Powierzchnia()->KursorKlawiatury().value_or(QPointF(-1, -1));
    }
    // xdotool's words for the arrows from the cursor to a point of the current
    // view's drawing: tens with Shift, the rest one by one.
    QStringList Strzalki(QPointF AObraz)
    {
        const TPoint2 e = okno->Kontroler()->AktualnyStan()->StanPodgladu->ObrazDoEkranu(
            TPoint2(float(AObraz.x()), float(AObraz.y())), false);
        const QPointF c = Kursor();
        const int dx = int(std::lround(e.X - c.x())), dy = int(std::lround(e.Y - c.y()));
        QStringList slowa;
        const auto krok = [&slowa](int AIle, const char *AWiecej, const char *AMniej) {
            const int n = std::abs(AIle);
            for (const auto &[ile, klawisz] :
                 {std::pair{n / 10, QStringLiteral("shift+")}, std::pair{n % 10, QString()}})
                if (ile > 0)
                    slowa << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("4")
                          << QStringLiteral("--repeat") << QString::number(ile)
                          << klawisz + QLatin1String(AIle > 0 ? AWiecej : AMniej);
        };
        krok(dx, "Right", "Left");
        krok(dy, "Down", "Up");
        return slowa;
    }
    void Postaw(QPointF AObraz)
    {
        const QStringList s = Strzalki(AObraz);
        ASSERT_TRUE(s.isEmpty() || Xdotool(s));
        ASSERT_TRUE(Klawisz(QStringLiteral("space")));
    }
};

TEST_F(KlawiaturaOkna, PokojZdejmowanySamymiKlawiszami)
{
    OtworzDom();
    TKontrolerStanu &k = *okno->Kontroler();
    // Tab goes round the window's controls to the drawing.
    for (int i = 0; i < 60 && !okno->Powierzchnia()->hasFocus(); ++i)
        ASSERT_TRUE(Klawisz(QStringLiteral("Tab")));
    ASSERT_TRUE(okno->Powierzchnia()->hasFocus());

    const QString plan = LiteraNarzedzia("actDodajPlaszczyzne");
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_TRUE(Klawisz(plan));
    QTRY_VERIFY_WITH_TIMEOUT(okno->Akcja(QStringLiteral("actDodajPlaszczyzne"))->isChecked(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(okno->Powierzchnia()->hasFocus(), 3000);
    for (const QPointF &p : {Zdjecie(0, 9), Zdjecie(0, 0), Zdjecie(12, 0)})
        Postaw(p);
    EXPECT_TRUE(Podpowiedz().contains(QStringLiteral("czwarty narożnik"))) << Podpowiedz().toStdString();
    // The last corner opens the size prompts, answered by keys in the same run.
    const QString xdotool = QStringLiteral("xdotool ");
    const QStringList strzalki = Strzalki(Zdjecie(12, 9));
    ASSERT_TRUE(
        Powloka({xdotool + (strzalki.isEmpty() ? QStringLiteral("sleep 0") : strzalki.join(QLatin1Char(' '))),
                 xdotool + QStringLiteral("key space"), QStringLiteral("sleep 1"),
                 xdotool + QStringLiteral("type 12"), xdotool + QStringLiteral("key Return"),
                 QStringLiteral("sleep 1"), xdotool + QStringLiteral("type 9"),
                 xdotool + QStringLiteral("key Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!k.CzyStanGlowny(), 5000);
    TElementPlaszczyzna &dom = *k.AktualnyStan()->Plaszczyzna;
    ASSERT_TRUE(dom.CzyZwymiarowana());
    EXPECT_NEAR(dom.ZwrocPole(), 108.0, 108.0 * 0.01);

    // The living room: its Alt letter, two corners of one wall, the far wall.
    QTRY_VERIFY_WITH_TIMEOUT(okno->Powierzchnia()->hasFocus(), 3000);
    const TPokoj &salon = Pokoje[0];
    ASSERT_TRUE(Klawisz(LiteraNarzedzia("actProstokat")));
    QTRY_VERIFY_WITH_TIMEOUT(okno->Akcja(QStringLiteral("actProstokat"))->isChecked(), 3000);
    for (const QPointF &p : {WPlanie(dom, salon.X0, salon.Y0), WPlanie(dom, salon.X1, salon.Y0),
                             WPlanie(dom, (salon.X0 + salon.X1) / 2, salon.Y1)})
        Postaw(p);
    QTRY_COMPARE_WITH_TIMEOUT(dom.Elementy().Count(), 1, 5000);
    TElement *pokoj = dom.Elementy()[0];
    EXPECT_NEAR(pokoj->ZwrocPole(), salon.Pole, salon.Pole * 0.005);

    // Selected, the room's points are walked with Tab and moved by an arrow
    // (one undo step each).
    k.ZaznaczElement(pokoj);
    const TPoint2 przed = (*pokoj->Punkty())[0];
    ASSERT_TRUE(Klawisz(QStringLiteral("Tab")));
    EXPECT_TRUE(okno->PanelStatusu()->text().contains(QStringLiteral("1")))
        << okno->PanelStatusu()->text().toStdString();
    ASSERT_TRUE(Klawisz(QStringLiteral("shift+Right")));
    const TPoint2 po = (*pokoj->Punkty())[0];
    EXPECT_GT(po.X, przed.X);
    ASSERT_TRUE(Klawisz(QStringLiteral("ctrl+z")));
    EXPECT_NEAR((*pokoj->Punkty())[0].X, przed.X, 1e-3);
}

} // namespace
