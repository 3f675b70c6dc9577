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
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class PrzeciaganieOkna : public TestOknaXcb
{
protected:
    PrzeciaganieOkna() : TestOknaXcb(QSize(1300, 900)) {}
};

// AIle rooms in a grid over a 4000 x 3000 picture at 100 pixels a metre,
// every tenth an opening across two of them; 2 000 of 60 x 55 pixels, more
// of them smaller and closer. Answers the project's path and the index of a
// room in the middle of the view.
QString ZrobProjekt(const QTemporaryDir &ADane, int AIle, int &OPokoj)
{
    const double f = std::sqrt(AIle / 2000.0);
    const int kolumny = static_cast<int>(std::lround(50 * f));
    const auto d = [&](double APiksele) { return static_cast<float>(APiksele / f); };
    const QString projekt = ADane.filePath(QStringLiteral("duzy.wmr"));
    QImage obraz(4000, 3000, QImage::Format_RGB32);
    obraz.fill(qRgb(235, 232, 225));
    const QString plik = ADane.filePath(QStringLiteral("duzy.png"));
    if (!obraz.save(plik))
        return {};
    TKontrolerStanu k;
    k.UstawObszarRysowania(0, 800, 600);
    k.WczytajObraz(plik);
    TElementPlaszczyzna &plan = *k.PlanGlowny();
    fixtury::Kalibruj(plan, 4000, 40, 3000, 30);
    for (int i = 0; i < AIle; ++i) {
        const float x = 40 + static_cast<float>(i % kolumny) * d(78),
                    y = 40 + static_cast<float>(i / kolumny) * d(72);
        if (i % 10 == 9) {
            auto *otwor = fixtury::Dodaj<TElementProstokat>(plan, {{x - d(30), y + d(40)},
                                                                   {x - d(30), y + d(20)},
                                                                   {x + d(20), y + d(20)},
                                                                   {x + d(20), y + d(40)}});
            otwor->UstawOdejmujMnie(true);
        } else {
            fixtury::Dodaj<TElementWIelokat>(
                plan, {{x, y}, {x + d(60), y}, {x + d(60), y + d(55)}, {x, y + d(55)}});
        }
    }
    k.ZapiszProjekt(projekt);
    OPokoj = (AIle / kolumny / 2) * kolumny + kolumny / 5;
    if (OPokoj % 10 == 9)
        ++OPokoj;
    return projekt;
}

TEST_F(PrzeciaganieOkna, PrzeciagniecieNad2000FiguramiZOpisami)
{
    int indeks = 0;
    const QString projekt = ZrobProjekt(dane, 2000, indeks);
    ASSERT_FALSE(projekt.isEmpty());
    ASSERT_TRUE(okno->Presenter()->Otworz(projekt, false));
    TKontrolerStanu &k = *okno->Kontroler();
    k.Opcje()->UstawWyswietlajOpisy(true);
    okno->activateWindow();
    QTest::qWait(300);
    ASSERT_EQ(k.PlanGlowny()->Elementy().Count(), 2000);

    // The room in the middle of the view, selected by a click.
    TElement *pokoj = k.PlanGlowny()->Elementy()[indeks];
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

// What a user of a large drawing feels, measured in the real window and
// printed, never asserted: set WYMIARNIA_FIGURY to the number of figures
// (QT_SCALE_FACTOR=2 for a high-density screen). A drag of a corner (frames a
// second), Delete and Ctrl+Z until the tree has followed, a wheel step until
// the last frame after the view rested, and the longest time Ctrl+S keeps the
// window from answering.
TEST_F(PrzeciaganieOkna, PomiaryDuzegoRysunku)
{
    const int ile = qEnvironmentVariableIntValue("WYMIARNIA_FIGURY");
    if (ile <= 0)
        GTEST_SKIP() << "WYMIARNIA_FIGURY not set";
    int indeks = 0;
    const QString projekt = ZrobProjekt(dane, ile, indeks);
    ASSERT_FALSE(projekt.isEmpty());
    ASSERT_TRUE(okno->Presenter()->Otworz(projekt, false));
    TKontrolerStanu &k = *okno->Kontroler();
    k.Opcje()->UstawWyswietlajOpisy(true);
    okno->activateWindow();
    QTest::qWait(500);
    TElement *pokoj = k.PlanGlowny()->Elementy()[indeks];
    const qreal dpr = okno->devicePixelRatioF();
    const auto ekran = [&](TPoint2 AObraz) {
        const TPoint2 e = k.AktualnyStan()->StanPodgladu->ObrazDoEkranu(AObraz, false);
        const QPoint g = okno->Powierzchnia()->mapToGlobal(QPoint(qRound(e.X), qRound(e.Y)));
        return QPoint(qRound(g.x() * dpr), qRound(g.y() * dpr));
    };

    // A pulse of the event loop: the longest gap, and the time the frame
    // count last changed.
    QElapsedTimer zegar;
    zegar.start();
    qint64 ostatni = 0, najdluzszy = 0, ostatniaKlatka = 0;
    std::int64_t klatki = okno->Powierzchnia()->LiczbaNamalowanych();
    std::function<bool()> gotowe;
    qint64 gotoweO = -1;
    QTimer puls;
    puls.setInterval(1);
    QObject::connect(&puls, &QTimer::timeout, [&] {
        const qint64 teraz = zegar.nsecsElapsed();
        najdluzszy = std::max(najdluzszy, teraz - ostatni);
        ostatni = teraz;
        if (okno->Powierzchnia()->LiczbaNamalowanych() != klatki) {
            klatki = okno->Powierzchnia()->LiczbaNamalowanych();
            ostatniaKlatka = teraz;
        }
        if (gotowe && gotoweO < 0 && gotowe())
            gotoweO = teraz;
    });
    // When the window first received the input xdotool sent.
    struct TWejscie : QObject
    {
        QElapsedTimer *Zegar = nullptr;
        qint64 Czas = -1;
        QEvent::Type Rodzaj = QEvent::None;
        bool eventFilter(QObject *, QEvent *AZdarzenie) override
        {
            // A key that is a shortcut never comes as a key press: the
            // shortcut's override ask is the first the window sees of it.
            const QEvent::Type t = AZdarzenie->type();
            if (Czas < 0 &&
                (Rodzaj == QEvent::KeyPress ? t == QEvent::ShortcutOverride || t == QEvent::KeyPress
                                            : t == Rodzaj && AZdarzenie->spontaneous()))
                Czas = Zegar->nsecsElapsed();
            return false;
        }
    } wejscie;
    wejscie.Zegar = &zegar;
    qApp->installEventFilter(&wejscie);
    const auto czekaj = [](int AMs) {
        QEventLoop petla;
        QTimer::singleShot(AMs, &petla, &QEventLoop::quit);
        petla.exec();
    };
    // xdotool's words; then the loop runs AMs; answers the times in ms from
    // the input's arrival to AGotowe and to the last frame, and the longest
    // stall after the input.
    struct TWynik
    {
        double DoGotowego = -1, DoOstatniejKlatki = -1, NajdluzszaPrzerwa = 0;
    };
    const auto zmierz = [&](QEvent::Type ARodzaj, const QStringList &ASlowa, std::function<bool()> AGotowe,
                            int AMs) {
        wejscie.Rodzaj = ARodzaj;
        wejscie.Czas = -1;
        gotowe = std::move(AGotowe);
        gotoweO = -1;
        QProcess x;
        x.start(QStringLiteral("xdotool"), ASlowa);
        while (wejscie.Czas < 0 && x.state() != QProcess::NotRunning)
            czekaj(1);
        najdluzszy = 0;
        ostatni = zegar.nsecsElapsed();
        ostatniaKlatka = wejscie.Czas;
        if (wejscie.Czas < 0)
            wejscie.Czas = zegar.nsecsElapsed(); // not seen: from xdotool's end
        czekaj(AMs);
        x.waitForFinished();
        TWynik w;
        w.DoGotowego = gotoweO < 0 ? -1 : static_cast<double>(gotoweO - wejscie.Czas) / 1e6;
        w.DoOstatniejKlatki = static_cast<double>(ostatniaKlatka - wejscie.Czas) / 1e6;
        w.NajdluzszaPrzerwa = static_cast<double>(najdluzszy) / 1e6;
        return w;
    };
    puls.start();

    // Selected by a click.
    const QPoint s = ekran(pokoj->ZwrocSrodek());
    zmierz(QEvent::MouseButtonPress,
           {QStringLiteral("mousemove"), QString::number(s.x()), QString::number(s.y()),
            QStringLiteral("click"), QStringLiteral("1")},
           {}, 1000);
    ASSERT_EQ(k.Zaznaczony(), pokoj);

    // The drag: frames while the corner moves.
    const QPoint a = ekran(pokoj->Punkty()->Items(2));
    QStringList polecenia{QStringLiteral("mousemove"), QString::number(a.x()), QString::number(a.y()),
                          QStringLiteral("sleep"),     QStringLiteral("0.2"),  QStringLiteral("mousedown"),
                          QStringLiteral("1")};
    for (int i = 1; i <= 60; ++i)
        polecenia << QStringLiteral("sleep") << QStringLiteral("0.008") << QStringLiteral("mousemove")
                  << QString::number(a.x() + qRound(2 * i * dpr)) << QString::number(a.y() + qRound(i * dpr));
    polecenia << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup")
              << QStringLiteral("1");
    const std::int64_t klatkiPrzed = okno->Powierzchnia()->LiczbaNamalowanych();
    const TWynik drag = zmierz(QEvent::MouseButtonPress, polecenia, {}, 1500);
    const std::int64_t klatkiDragu = okno->Powierzchnia()->LiczbaNamalowanych() - klatkiPrzed;
    // The button went down 0,2 s after the move to the corner; the corner
    // moved for the 60 steps' time after it.
    const double sekundyRuchu = (drag.DoOstatniejKlatki) / 1e3;

    // Delete and Ctrl+Z until the tree has followed.
    // The tree has followed when the room's parent row has one row fewer,
    // or again as many: found by its place from the top, not by a scan.
    const int id = okno->Presenter()->ZnajdzNodElementu(pokoj)->Id();
    auto *drzewo = okno->WierszDrzewa(id)->treeWidget();
    std::vector<int> sciezka;
    for (QTreeWidgetItem *w = okno->WierszDrzewa(id)->parent(); w; w = w->parent())
        sciezka.insert(sciezka.begin(),
                       w->parent() ? w->parent()->indexOfChild(w) : drzewo->indexOfTopLevelItem(w));
    const auto dzieci = [&] {
        QTreeWidgetItem *w = nullptr;
        for (const int i : sciezka) {
            w = w ? w->child(i) : drzewo->topLevelItem(i);
            if (!w)
                return -1;
        }
        return w ? w->childCount() : drzewo->topLevelItemCount();
    };
    const int wszystkie = dzieci();
    okno->Powierzchnia()->setFocus();
    ASSERT_EQ(k.Zaznaczony(), pokoj);
    const TWynik usun = zmierz(
        QEvent::KeyPress, {QStringLiteral("key"), QStringLiteral("Delete")},
        [&] { return dzieci() == wszystkie - 1; }, 1500);
    const TWynik cofnij = zmierz(
        QEvent::KeyPress, {QStringLiteral("key"), QStringLiteral("ctrl+z")},
        [&] { return dzieci() == wszystkie; }, 1500);

    // A wheel step over the drawing until the last frame after the rest.
    const TWynik kolko = zmierz(QEvent::Wheel, {QStringLiteral("click"), QStringLiteral("5")}, {}, 2000);

    // Ctrl+S: the longest time the window did not answer.
    const TWynik zapis =
        zmierz(QEvent::KeyPress, {QStringLiteral("key"), QStringLiteral("ctrl+s")}, {}, 3000);
    qApp->removeEventFilter(&wejscie);
    puls.stop();

    std::printf("[ figures  ] %d figures at scale %.2f: drag %lld frames in %.2f s (%.0f a second, longest "
                "stall %.1f ms); Delete to tree %.1f ms; Ctrl+Z to tree %.1f ms; wheel to last frame %.1f ms "
                "(longest stall %.1f ms); Ctrl+S longest stall %.1f ms\n",
                ile, dpr, static_cast<long long>(klatkiDragu), sekundyRuchu,
                static_cast<double>(klatkiDragu) / sekundyRuchu, drag.NajdluzszaPrzerwa, usun.DoGotowego,
                cofnij.DoGotowego, kolko.DoOstatniejKlatki, kolko.NajdluzszaPrzerwa, zapis.NajdluzszaPrzerwa);
}

} // namespace
