#include "errors/Wyjatki.h"
#include "render/TPetlaRysowania.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TZegarTestowy : public IZegar
{
public:
    std::int64_t TerazNs() const override { return Ns; }
    void Ms(double AMs) { Ns += static_cast<std::int64_t>(AMs * 1'000'000.0); }
    std::int64_t Ns = 5'000'000'000;
};

struct Petla : ::testing::Test
{
    std::shared_ptr<TZegarTestowy> zegar = std::make_shared<TZegarTestowy>();
    TPetlaRysowania petla{zegar};
    int klatki = 0;
    int tiki = 0;
    bool animuje = false;

    void SetUp() override
    {
        petla.UstawOnKlatka([this] { ++klatki; });
        petla.UstawOnTik([this] { ++tiki; });
        petla.UstawCzyAnimuje([this] { return animuje; });
    }

    // The timer fires after the delay it was armed with.
    void Odpal()
    {
        ASSERT_TRUE(petla.CzyZegarUzbrojony());
        zegar->Ms(petla.OpoznienieMs());
        petla.Wyzwol();
    }
};

TEST_F(Petla, IdleHasNoTimerAndARequestGivesOneFrame)
{
    EXPECT_FALSE(petla.CzyZegarUzbrojony());
    petla.ZadajKlatke();
    petla.ZadajKlatke();
    EXPECT_EQ(petla.OpoznienieMs(), 0);
    Odpal();
    EXPECT_EQ(klatki, 1);
    // Nothing animates: the program is idle again, no timer left running.
    EXPECT_FALSE(petla.CzyZegarUzbrojony());
    zegar->Ms(10'000);
    EXPECT_EQ(klatki, 1);
    EXPECT_EQ(tiki, 0);
}

TEST_F(Petla, RequestsSoonAfterAFrameWaitForTheRestOfTheFramePeriod)
{
    petla.ZadajKlatke();
    Odpal();
    zegar->Ms(5);
    petla.ZadajKlatke();
    // 16.67 ms minus the 5 already gone, rounded up.
    EXPECT_EQ(petla.OpoznienieMs(), 12);
    // A timer that fires early draws nothing and waits for the rest.
    zegar->Ms(3);
    petla.Wyzwol();
    EXPECT_EQ(klatki, 1);
    EXPECT_TRUE(petla.CzyZegarUzbrojony());
    Odpal();
    EXPECT_EQ(klatki, 2);
}

TEST_F(Petla, NeverMoreThanSixtyFramesASecondHoweverOftenAsked)
{
    // Somebody asks for a frame and fires the timer every millisecond for 2 s.
    for (int ms = 0; ms < 2000; ++ms) {
        petla.ZadajKlatke();
        petla.Wyzwol();
        zegar->Ms(1);
    }
    EXPECT_LE(klatki, 120);
    EXPECT_GE(klatki, 110);
}

TEST_F(Petla, ATimerThatFiresLateStillGivesSixtyFramesASecond)
{
    // A drag: a frame is asked for after every frame, and the timer always
    // fires 2 ms after it was due.
    petla.ZadajKlatke();
    Odpal();
    const std::int64_t koniec = zegar->TerazNs() + 2 * TPetlaRysowania::NsNaSekunde;
    while (zegar->TerazNs() < koniec) {
        petla.ZadajKlatke();
        zegar->Ms(petla.OpoznienieMs() + 2);
        petla.Wyzwol();
    }
    EXPECT_GE(klatki, 118);
    EXPECT_LE(klatki, 121);
}

TEST_F(Petla, TicksRunAtSixtyASecondWhateverTheFrameRateUpToTwoPerFrame)
{
    struct Przypadek
    {
        double OdstepMs; // time between frames
        int Tikow;       // expected ticks in 1.2 s of animation after the first frame
    };
    const Przypadek przypadki[] = {
        {1000.0 / 60, 72}, // every frame one tick
        {1000.0 / 30, 72}, // two ticks a frame
        {25.0, 72},        // one or two, on average 1.5
        {100.0, 24},       // a stalled loop: two a frame, the rest is dropped
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.OdstepMs);
        TPetlaRysowania petla(zegar);
        int tiki = 0;
        petla.UstawOnTik([&] { ++tiki; });
        petla.UstawCzyAnimuje([] { return true; });
        petla.ZadajKlatke();
        petla.Wyzwol();
        const int klatek = static_cast<int>(1200.0 / p.OdstepMs + 0.5);
        for (int i = 0; i < klatek; ++i) {
            zegar->Ms(p.OdstepMs);
            petla.Wyzwol();
        }
        EXPECT_NEAR(tiki, p.Tikow, 1);
    }
}

TEST_F(Petla, AnimationKeepsTheLoopGoingAndItsEndLetsItRest)
{
    animuje = true;
    petla.ZadajKlatke();
    Odpal();
    for (int i = 0; i < 59; ++i)
        Odpal();
    EXPECT_EQ(klatki, 60);
    EXPECT_NEAR(tiki, 60, 1); // 59 periods of 17 ms; the first frame after rest starts the count
    animuje = false;
    Odpal();
    EXPECT_FALSE(petla.CzyZegarUzbrojony());
    // Time spent idle is not animation time: waking gives no burst of ticks.
    const int przed = tiki;
    zegar->Ms(5000);
    animuje = true;
    petla.ZadajKlatke();
    Odpal();
    EXPECT_EQ(tiki, przed);
    Odpal();
    EXPECT_EQ(tiki, przed + 1);
}

TEST_F(Petla, AFrameAskedForAheadComesAtItsTimeOrWithAnEarlierRequest)
{
    // A quick frame asks for the full one 130 ms on; the timer waits that long.
    petla.ZadajKlatke();
    Odpal();
    petla.ZadajKlatkeO(zegar->Ns + 130'000'000);
    EXPECT_EQ(petla.OpoznienieMs(), 130);
    zegar->Ms(60);
    petla.Wyzwol(); // early: nothing drawn, armed for the rest
    EXPECT_EQ(klatki, 1);
    EXPECT_EQ(petla.OpoznienieMs(), 70);
    Odpal();
    EXPECT_EQ(klatki, 2);
    EXPECT_FALSE(petla.CzyZegarUzbrojony());

    // Another change meanwhile gets its frame at the normal rate; the frame
    // drops the request ahead, and asking again moves it on.
    petla.ZadajKlatkeO(zegar->Ns + 130'000'000);
    zegar->Ms(20);
    petla.ZadajKlatke();
    EXPECT_EQ(petla.OpoznienieMs(), 0);
    Odpal();
    EXPECT_EQ(klatki, 3);
    EXPECT_FALSE(petla.CzyZegarUzbrojony());

    // A running animation is not held back by a request ahead.
    animuje = true;
    petla.ZadajKlatke();
    Odpal();
    petla.ZadajKlatkeO(zegar->Ns + 130'000'000);
    Odpal();
    EXPECT_EQ(klatki, 5);
    EXPECT_LE(petla.OpoznienieMs(), 17);
}

TEST_F(Petla, ResetAfterResizeDropsThePiledUpTime)
{
    animuje = true;
    petla.ZadajKlatke();
    Odpal();
    zegar->Ms(40);
    petla.ResetujCzas();
    const int przed = tiki;
    Odpal();
    EXPECT_EQ(tiki, przed + 1);
}

TEST_F(Petla, AnErrorStopsTicksAndAnimationButFramesStillCome)
{
    struct Przypadek
    {
        const char *Gdzie;
        bool WKlatce;
    };
    for (const Przypadek p : {Przypadek{"frame", true}, Przypadek{"tick", false}}) {
        SCOPED_TRACE(p.Gdzie);
        TPetlaRysowania petla(zegar);
        int klatki = 0, tiki = 0;
        std::exception_ptr zlapany;
        bool rzucaj = true;
        petla.UstawOnKlatka([&] {
            ++klatki;
            if (p.WKlatce && rzucaj)
                throw EBlad(QStringLiteral("awaria"));
        });
        petla.UstawOnTik([&] {
            ++tiki;
            if (!p.WKlatce && rzucaj)
                throw std::runtime_error("awaria");
        });
        petla.UstawCzyAnimuje([] { return true; });
        petla.UstawOnBlad([&](std::exception_ptr e) { zlapany = e; });
        petla.ZadajKlatke();
        petla.Wyzwol();
        zegar->Ms(20);
        petla.Wyzwol();
        ASSERT_TRUE(zlapany);
        EXPECT_TRUE(petla.CzyZatrzymana());
        EXPECT_FALSE(petla.CzyZegarUzbrojony());
        rzucaj = false;
        const int tikiPrzed = tiki, klatkiPrzed = klatki;
        zegar->Ms(100);
        petla.ZadajKlatke();
        EXPECT_TRUE(petla.CzyZegarUzbrojony());
        petla.Wyzwol();
        EXPECT_EQ(klatki, klatkiPrzed + 1);
        EXPECT_EQ(tiki, tikiPrzed);
        EXPECT_FALSE(petla.CzyZegarUzbrojony());
    }
}

TEST_F(Petla, ZatrzymajFromTheWindowsHandlerStopsTicks)
{
    animuje = true;
    petla.ZadajKlatke();
    Odpal();
    Odpal();
    const int przed = tiki;
    petla.Zatrzymaj();
    petla.ZadajKlatke();
    Odpal();
    EXPECT_EQ(tiki, przed);
    EXPECT_TRUE(petla.CzyZatrzymana());
    EXPECT_FALSE(petla.CzyZegarUzbrojony());
}

TEST_F(Petla, WithoutAHandlerTheErrorGoesOnToTheCaller)
{
    petla.UstawOnKlatka([] { throw std::runtime_error("awaria"); });
    petla.ZadajKlatke();
    EXPECT_THROW(petla.Wyzwol(), std::runtime_error);
    EXPECT_TRUE(petla.CzyZatrzymana());
}

TEST_F(Petla, RealTimerFiresOnItsOwn)
{
    // The system clock and the Qt event loop: a request alone brings a frame.
    TPetlaRysowania prawdziwa;
    int ile = 0;
    prawdziwa.UstawOnKlatka([&] { ++ile; });
    prawdziwa.ZadajKlatke();
    QElapsedTimer t;
    t.start();
    while (ile == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ile, 1);
    EXPECT_FALSE(prawdziwa.CzyZegarUzbrojony());
}

} // namespace
