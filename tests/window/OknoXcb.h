#pragma once
// The main window on the xcb platform, driven with real input by xdotool: its
// own data folder, the window shown at a given size, and xdotool's words for
// clicks on the drawing and on ribbon tools.
// Needs an X server: ctest runs these under xvfb-run.
#include "app/TPresenterMain.h"
#include "document/TKontrolerStanu.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/TBugLogger.h"
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

class TestOknaXcb : public ::testing::Test
{
protected:
    explicit TestOknaXcb(QSize ARozmiar) : _rozmiar(ARozmiar) {}

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs the xcb platform and xdotool";
        ASSERT_TRUE(dane.isValid());
        qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        TBugLogger::UstawKolejke([] { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); });
        okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
        okno->resize(_rozmiar);
        okno->move(0, 0);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    }
    void TearDown() override
    {
        okno.reset();
        TBugLogger::UstawKolejke({});
    }

    // One xdotool run with these words, or (APowloka) a shell line; the event
    // loop keeps running meanwhile, so modal prompts it opens can be answered.
    static bool Xdotool(const QStringList &AArgumenty, const QStringList &APowloka = {})
    {
        QProcess x;
        if (APowloka.isEmpty())
            x.start(QStringLiteral("xdotool"), AArgumenty);
        else
            x.start(QStringLiteral("sh"), APowloka);
        const bool koniec = QTest::qWaitFor([&] { return x.state() == QProcess::NotRunning; }, 20000);
        QTest::qWait(150);
        return koniec && x.exitCode() == 0;
    }
    // Several commands one after another in a shell. "xdotool type" takes
    // every word after it as text, so each typed answer is a run of its own.
    static bool Powloka(const QStringList &APolecenia)
    {
        return Xdotool({}, {QStringLiteral("-c"), APolecenia.join(QStringLiteral(" && "))});
    }
    static bool Klawisz(const QString &AKlawisz) { return Xdotool({QStringLiteral("key"), AKlawisz}); }

    // xdotool's words for a click at a point of the current view's drawing.
    QStringList Klik(QPointF APunkt) const
    {
        const TPoint2 e = okno->Kontroler()->AktualnyStan()->StanPodgladu->ObrazDoEkranu(
            TPoint2(static_cast<float>(APunkt.x()), static_cast<float>(APunkt.y())), false);
        const QPoint p = okno->Powierzchnia()->mapToGlobal(QPoint(qRound(e.X), qRound(e.Y)));
        return Kliknij(p, QStringLiteral("0.1"));
    }
    // xdotool's words for a click on a ribbon tool; none when there is no such tool.
    QStringList KlikPrzycisku(const char *AAkcja) const
    {
        auto *b = okno->findChild<QToolButton *>(QLatin1String("btn_") + QLatin1String(AAkcja));
        if (!b)
            return {};
        return Kliknij(b->mapToGlobal(b->rect().center()), QStringLiteral("0.2"));
    }
    // xdotool's words for the ANumer-th command (from 1) in a ribbon tool's
    // menu: the tool pressed and held until its menu opens, then Down to the
    // command and Return, in one run (the open menu holds the window's event
    // loop). None when there is no such menu.
    QStringList KlikWMenuPrzycisku(const char *APrzycisk, int ANumer) const
    {
        auto *b = okno->findChild<QToolButton *>(QLatin1String("btn_") + QLatin1String(APrzycisk));
        if (!b || !b->menu() || ANumer < 1 || ANumer > b->menu()->actions().size())
            return {};
        const QPoint p = b->mapToGlobal(b->rect().center());
        QStringList slowa{QStringLiteral("mousemove"), QString::number(p.x()),  QString::number(p.y()),
                          QStringLiteral("sleep"),     QStringLiteral("0.1"),   QStringLiteral("mousedown"),
                          QStringLiteral("1"),         QStringLiteral("sleep"), QStringLiteral("1.2"),
                          QStringLiteral("mouseup"),   QStringLiteral("1"),     QStringLiteral("sleep"),
                          QStringLiteral("0.3")};
        for (int i = 0; i < ANumer; ++i)
            slowa << QStringLiteral("key") << QStringLiteral("Down");
        slowa << QStringLiteral("key") << QStringLiteral("Return") << QStringLiteral("sleep")
              << QStringLiteral("0.2");
        return slowa;
    }
    QString Podpowiedz() const { return okno->PodpowiedzNarzedzia()->text(); }

    QTemporaryDir dane;
    std::unique_ptr<TFormMain> okno;

private:
    static QStringList Kliknij(QPoint AEkran, const QString &APotem)
    {
        return {QStringLiteral("mousemove"), QString::number(AEkran.x()), QString::number(AEkran.y()),
                QStringLiteral("sleep"),     QStringLiteral("0.1"),       QStringLiteral("click"),
                QStringLiteral("1"),         QStringLiteral("sleep"),     APotem};
    }

    QSize _rozmiar;
};
