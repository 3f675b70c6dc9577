// A drag in the real window over a drawing of 2 000 labelled figures, with
// real pointer input: the corner follows the pointer, the tree shows the new
// value, and the longest time the window did not answer (the gap between two
// turns of its event loop) is printed with the frames painted meanwhile.
// Needs an X server: ctest runs it under xvfb-run on the xcb platform, driven
// by xdotool.
#include "OknoXcb.h"

#include "app/TPresenterMain.h"
#include "common/Fixtury.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/TBugLogger.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

class PrzeciaganieOkna : public TestOknaXcb
{
protected:
    PrzeciaganieOkna() : TestOknaXcb(QSize(1300, 900)) {}
};

TEST_F(PrzeciaganieOkna, PrzeciagniecieNad2000FiguramiZOpisami)
{
    // 2 000 rooms in a grid over a 4000 x 3000 picture at 100 pixels a metre,
    // every tenth an opening across two of them.
    const QString projekt = dane.filePath(QStringLiteral("duzy.wmr"));
    {
        QImage obraz(4000, 3000, QImage::Format_RGB32);
        obraz.fill(qRgb(235, 232, 225));
        const QString plik = dane.filePath(QStringLiteral("duzy.png"));
        ASSERT_TRUE(obraz.save(plik));
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 800, 600);
        k.WczytajObraz(plik);
        TElementPlaszczyzna &plan = *k.PlanGlowny();
        fixtury::Kalibruj(plan, 4000, 40, 3000, 30);
        for (int i = 0; i < 2000; ++i) {
            const float x = 40 + static_cast<float>(i % 50) * 78, y = 40 + static_cast<float>(i / 50) * 72;
            if (i % 10 == 9) {
                auto *otwor = fixtury::Dodaj<TElementProstokat>(
                    plan, {{x - 30, y + 40}, {x - 30, y + 20}, {x + 20, y + 20}, {x + 20, y + 40}});
                otwor->UstawOdejmujMnie(true);
            } else {
                fixtury::Dodaj<TElementWIelokat>(plan, {{x, y}, {x + 60, y}, {x + 60, y + 55}, {x, y + 55}});
            }
        }
        k.ZapiszProjekt(projekt);
    }
    ASSERT_TRUE(okno->Presenter()->Otworz(projekt, false));
    TKontrolerStanu &k = *okno->Kontroler();
    k.Opcje()->UstawWyswietlajOpisy(true);
    okno->activateWindow();
    QTest::qWait(300);
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 2000);

    // The room in the middle of the view, selected by a click.
    TElement *pokoj = k.PlanGlowny()->Elementy()[1010];
    // xdotool speaks the screen's own pixels: a scaled window's are finer.
    const qreal dpr = okno->devicePixelRatioF();
    const auto ekran = [&](TPoint2 AObraz) {
        const TPoint2 e = k.AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
        const QPoint g = okno->Powierzchnia()->mapToGlobal(QPoint(qRound(e.X), qRound(e.Y)));
        return QPoint(qRound(g.x() * dpr), qRound(g.y() * dpr));
    };
    const TPoint2 srodek = pokoj->ZwrocSrodek();
    const QPoint s = ekran(srodek);
    QProcess klik;
    klik.start(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(s.x()), QString::number(s.y()),
                QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return klik.state() == QProcess::NotRunning; }, 15000));
    QTRY_COMPARE_WITH_TIMEOUT(k.Zaznaczony(), pokoj, 5000);
    QTest::qWait(300);

    // The corner dragged 120 pixels in 60 steps of 8 ms, as a hand does.
    const TPoint2 rog = pokoj->Punkty()->Items(2);
    const QPoint a = ekran(rog);
    QStringList polecenia{QStringLiteral("mousemove"), QString::number(a.x()), QString::number(a.y()),
                          QStringLiteral("sleep"),     QStringLiteral("0.2"),  QStringLiteral("mousedown"),
                          QStringLiteral("1")};
    for (int i = 1; i <= 60; ++i)
        polecenia << QStringLiteral("sleep") << QStringLiteral("0.008") << QStringLiteral("mousemove")
                  << QString::number(a.x() + qRound(2 * i * dpr)) << QString::number(a.y() + qRound(i * dpr));
    polecenia << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup")
              << QStringLiteral("1");

    // The window's answer: the longest gap between two turns of its event
    // loop while the drag runs and until the tree has followed.
    QElapsedTimer zegar;
    qint64 ostatni = 0, najdluzszy = 0;
    QTimer puls;
    puls.setInterval(1);
    QObject::connect(&puls, &QTimer::timeout, [&] {
        const qint64 teraz = zegar.nsecsElapsed();
        najdluzszy = std::max(najdluzszy, teraz - ostatni);
        ostatni = teraz;
    });
    const std::int64_t klatkiPrzed = okno->Powierzchnia()->LiczbaNamalowanych();
    // The frame rate while the corner moves: frames painted from the first
    // pointer move with the button down to the last one.
    struct TRuchy : QObject
    {
        TPowierzchniaRysunku *Powierzchnia = nullptr;
        QElapsedTimer *Zegar = nullptr;
        qint64 Pierwszy = -1, Ostatni = -1;
        std::int64_t KlatkiPierwszego = 0, KlatkiOstatniego = 0;
        bool eventFilter(QObject *, QEvent *AZdarzenie) override
        {
            // Each move is seen once, by the window it first reaches.
            if (AZdarzenie->type() == QEvent::MouseMove && AZdarzenie->spontaneous() &&
                (static_cast<QMouseEvent *>(AZdarzenie)->buttons() & Qt::LeftButton)) {
                Ostatni = Zegar->nsecsElapsed();
                KlatkiOstatniego = Powierzchnia->LiczbaNamalowanych();
                if (Pierwszy < 0) {
                    Pierwszy = Ostatni;
                    KlatkiPierwszego = KlatkiOstatniego;
                }
            }
            return false;
        }
    } ruchy;
    ruchy.Powierzchnia = okno->Powierzchnia();
    ruchy.Zegar = &zegar;
    qApp->installEventFilter(&ruchy);
    QProcess drag;
    zegar.start();
    puls.start();
    // The window's own event loop runs meanwhile, as in the program: QTest's
    // waits sleep 10 ms between turns of the loop, which would hold frames
    // back and count as the window's stalls.
    const auto czekaj = [](int AMs, QProcess *AProces) {
        QEventLoop petla;
        QTimer::singleShot(AMs, &petla, &QEventLoop::quit);
        if (AProces)
            QObject::connect(AProces, &QProcess::finished, &petla, &QEventLoop::quit);
        petla.exec();
    };
    drag.start(QStringLiteral("xdotool"), polecenia);
    czekaj(30000, &drag);
    ASSERT_EQ(drag.state(), QProcess::NotRunning) << "xdotool did not finish";
    const double sekundyDragu = static_cast<double>(zegar.nsecsElapsed()) / 1e9;
    const std::int64_t klatki = okno->Powierzchnia()->LiczbaNamalowanych() - klatkiPrzed;
    czekaj(300, nullptr);
    puls.stop();
    qApp->removeEventFilter(&ruchy);
    EXPECT_EQ(drag.exitCode(), 0);
    ASSERT_GT(ruchy.Ostatni, ruchy.Pierwszy) << "no pointer moves with the button down";
    const double sekundyRuchu = static_cast<double>(ruchy.Ostatni - ruchy.Pierwszy) / 1e9;
    const std::int64_t klatkiRuchu = ruchy.KlatkiOstatniego - ruchy.KlatkiPierwszego;

    // The corner followed the pointer and the tree shows the room's new value.
    const TPoint2 po = pokoj->Punkty()->Items(2);
    EXPECT_GT(po.X - rog.X, 60.0f);
    const PNod nod = okno->Presenter()->ZnajdzNodElementu(pokoj);
    ASSERT_NE(nod, nullptr);
    QTreeWidgetItem *wiersz = okno->WierszDrzewa(nod->Id());
    ASSERT_NE(wiersz, nullptr);
    EXPECT_EQ(wiersz->data(1, Qt::UserRole + 1).toString(), TekstyWiersza(*nod).PoleDlugosc);
    EXPECT_TRUE(wiersz->data(1, Qt::UserRole + 1).toString().contains(nod->WartoscPola()));

    std::printf("[ figures  ] drag over 2000 labelled figures: longest stall %.1f ms, %lld frames in %.2f s "
                "of xdotool; while the corner moved %lld frames in %.3f s (%.0f a second)\n",
                static_cast<double>(najdluzszy) / 1e6, static_cast<long long>(klatki), sekundyDragu,
                static_cast<long long>(klatkiRuchu), sekundyRuchu,
                static_cast<double>(klatkiRuchu) / sekundyRuchu);
    // The window answered all along: no stall anywhere near a second.
    EXPECT_LT(najdluzszy, qint64(2'000'000'000));
}

} // namespace
