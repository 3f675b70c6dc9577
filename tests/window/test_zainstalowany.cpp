// The installed program as a user meets it: installed with `cmake --install
// --strip` into a folder of its own, started with a project on its command line
// and through xdg-open, in the desktop's language. What the window shows is read
// the way a screen reader reads it, over the accessibility bus (AT-SPI), so the
// program under test is the installed binary, untouched. Needs an X server:
// ctest runs these under xvfb-run on the xcb platform (offscreen they skip).
#include "common/Fixtury.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/TElementWIelokat.h"
#include "persistence/TPaths.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

namespace {

// One object on the accessibility bus: the connection that owns it and its path.
struct TDostepny
{
    QString Usluga;
    QDBusObjectPath Sciezka;
};
using TDostepne = QList<TDostepny>;

} // namespace

Q_DECLARE_METATYPE(TDostepny)
Q_DECLARE_METATYPE(TDostepne)

namespace {

QDBusArgument &operator<<(QDBusArgument &A, const TDostepny &D)
{
    A.beginStructure();
    A << D.Usluga << D.Sciezka;
    A.endStructure();
    return A;
}

const QDBusArgument &operator>>(const QDBusArgument &A, TDostepny &D)
{
    A.beginStructure();
    A >> D.Usluga >> D.Sciezka;
    A.endStructure();
    return A;
}

// A node of an application's accessible tree, as a screen reader sees it.
struct TWezel
{
    TDostepny Obiekt;
    QString Rola;
    QString Nazwa;
    int Okno = 0; // which top-level window (the application's child) it lies in
};

// Reads the accessibility bus of the session (the bus launcher is started on
// demand by the session bus).
class TCzytnikDostepnosci
{
public:
    TCzytnikDostepnosci()
    {
        qDBusRegisterMetaType<TDostepny>();
        qDBusRegisterMetaType<TDostepne>();
        QDBusMessage adres =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        // The launcher is started by the first call; while suites start side by
        // side on one session bus, an early call can find it not ready yet.
        for (int proba = 0; proba < 20 && !_szyna; ++proba) {
            const QDBusReply<QString> odpowiedz =
                QDBusConnection::sessionBus().call(adres, QDBus::Block, 10000);
            if (odpowiedz.isValid() && !odpowiedz.value().isEmpty()) {
                QDBusConnection szyna =
                    QDBusConnection::connectToBus(odpowiedz.value(), QStringLiteral("dostepnosc"));
                if (szyna.isConnected()) {
                    _szyna.emplace(szyna);
                    break;
                }
                QDBusConnection::disconnectFromBus(QStringLiteral("dostepnosc"));
            }
            QThread::msleep(500);
        }
    }
    ~TCzytnikDostepnosci() { QDBusConnection::disconnectFromBus(QStringLiteral("dostepnosc")); }

    bool CzyPolaczony() const { return _szyna && _szyna->isConnected(); }

    // The application of that name (the program's own, "Wymiarnia"), when one is there.
    std::optional<TDostepny> Aplikacja(const QString &ANazwa)
    {
        for (const TDostepny &a :
             Dzieci({QStringLiteral("org.a11y.atspi.Registry"),
                     QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))}))
            if (Nazwa(a) == ANazwa)
                return a;
        return std::nullopt;
    }

    // The process behind an application's connection.
    qint64 Proces(const TDostepny &AAplikacja)
    {
        if (!CzyPolaczony())
            return -1;
        const QDBusReply<uint> pid = _szyna->interface()->servicePid(AAplikacja.Usluga);
        return pid.isValid() ? qint64(pid.value()) : -1;
    }

    // Every node under the application, its windows numbered from 1.
    std::vector<TWezel> Drzewo(const TDostepny &AAplikacja)
    {
        std::vector<TWezel> wynik;
        const TDostepne okna = Dzieci(AAplikacja);
        for (int i = 0; i < okna.size(); ++i)
            Zbierz(okna[i], i + 1, 0, wynik);
        return wynik;
    }

    // Presses the button (its first action); the answer is not waited for: a
    // button that opens a modal dialog answers only when the dialog closes.
    void Nacisnij(const TDostepny &AObiekt)
    {
        if (!CzyPolaczony())
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(AObiekt.Usluga, AObiekt.Sciezka.path(),
                                                        QStringLiteral("org.a11y.atspi.Action"),
                                                        QStringLiteral("DoAction"));
        m << 0;
        _szyna->call(m, QDBus::NoBlock);
    }

private:
    TDostepne Dzieci(const TDostepny &AObiekt)
    {
        if (!CzyPolaczony())
            return {};
        const QDBusMessage m = QDBusMessage::createMethodCall(AObiekt.Usluga, AObiekt.Sciezka.path(),
                                                              QStringLiteral("org.a11y.atspi.Accessible"),
                                                              QStringLiteral("GetChildren"));
        const QDBusMessage odpowiedz = _szyna->call(m, QDBus::Block, 5000);
        if (odpowiedz.type() != QDBusMessage::ReplyMessage || odpowiedz.arguments().isEmpty())
            return {};
        return qdbus_cast<TDostepne>(odpowiedz.arguments().constFirst());
    }
    QString Nazwa(const TDostepny &AObiekt)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(AObiekt.Usluga, AObiekt.Sciezka.path(),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
        m << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        const QDBusReply<QDBusVariant> odpowiedz = _szyna->call(m, QDBus::Block, 5000);
        return odpowiedz.isValid() ? odpowiedz.value().variant().toString() : QString();
    }
    QString Rola(const TDostepny &AObiekt)
    {
        const QDBusMessage m = QDBusMessage::createMethodCall(AObiekt.Usluga, AObiekt.Sciezka.path(),
                                                              QStringLiteral("org.a11y.atspi.Accessible"),
                                                              QStringLiteral("GetRoleName"));
        const QDBusReply<QString> odpowiedz = _szyna->call(m, QDBus::Block, 5000);
        return odpowiedz.isValid() ? odpowiedz.value() : QString();
    }
    void Zbierz(const TDostepny &AObiekt, int AOkno, int AGlebokosc, std::vector<TWezel> &OWynik)
    {
        // The window is a few dozen levels deep at most; the cap keeps a
        // runaway tree from holding the test.
        if (AGlebokosc > 40 || OWynik.size() > 5000)
            return;
        OWynik.push_back({AObiekt, Rola(AObiekt), Nazwa(AObiekt), AOkno});
        for (const TDostepny &d : Dzieci(AObiekt))
            Zbierz(d, AOkno, AGlebokosc + 1, OWynik);
    }

    std::optional<QDBusConnection> _szyna;
};

bool Jest(const std::vector<TWezel> &AWezly, const QString &ARola, const QString &ANazwa, int AOkno = 0)
{
    return std::any_of(AWezly.begin(), AWezly.end(), [&](const TWezel &W) {
        return W.Rola == ARola && W.Nazwa == ANazwa && (AOkno == 0 || W.Okno == AOkno);
    });
}

const TWezel *Znajdz(const std::vector<TWezel> &AWezly, const QString &ARola, const QString &ANazwa)
{
    for (const TWezel &w : AWezly)
        if (w.Rola == ARola && w.Nazwa == ANazwa)
            return &w;
    return nullptr;
}

// Polls AWarunek (with events processed) until it holds or the time is up.
bool Czekaj(const std::function<bool()> &AWarunek, int AMs)
{
    QElapsedTimer zegar;
    zegar.start();
    while (!AWarunek()) {
        if (zegar.elapsed() > AMs)
            return false;
        QTest::qWait(250);
    }
    return true;
}

class Zainstalowany : public ::testing::Test
{
protected:
    // One installation for all the cases: stripped, as a package has it, and
    // the MIME and desktop databases of its share folder brought up to date,
    // as dpkg's triggers do.
    static void SetUpTestSuite()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        instalacja = std::make_unique<QTemporaryDir>();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(WYMIARNIA_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(WYMIARNIA_BUILD_DIR), QStringLiteral("--prefix"),
                 instalacja->path(), QStringLiteral("--strip")});
        if (!p.waitForFinished(300000) || p.exitCode() != 0) {
            bladInstalacji = QString::fromLocal8Bit(p.readAll());
            return;
        }
        const QString share = instalacja->filePath(QStringLiteral("share"));
        for (const auto &[program, folder] :
             {std::pair{QStringLiteral("update-mime-database"), share + "/mime"},
              std::pair{QStringLiteral("update-desktop-database"), share + "/applications"}}) {
            p.start(program, {folder});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                bladInstalacji += program + QLatin1String(": ") + QString::fromLocal8Bit(p.readAll());
        }
    }
    static void TearDownTestSuite() { instalacja.reset(); }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (the xcb platform)";
        ASSERT_TRUE(instalacja && instalacja->isValid());
        ASSERT_TRUE(bladInstalacji.isEmpty()) << bladInstalacji.toStdString();
        ASSERT_TRUE(dom.isValid());
        ASSERT_TRUE(czytnik.CzyPolaczony()) << "no accessibility bus (at-spi2-core)";
    }
    void TearDown() override { Zakoncz(); }

    // The user's environment: a fresh home and data folder, the language
    // asked for and nothing else saying otherwise, accessibility on.
    QProcessEnvironment Srodowisko(const QString &AJezyk) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *zmienna : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                    "XDG_CACHE_HOME", "QT_QPA_PLATFORMTHEME"})
            env.remove(QLatin1String(zmienna));
        env.insert(QStringLiteral("HOME"), dom.path());
        env.insert(QStringLiteral("LANG"), AJezyk);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("PATH"), instalacja->filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                               env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), instalacja->filePath(QStringLiteral("share")) +
                                                        QStringLiteral(":/usr/local/share:/usr/share"));
        return env;
    }

    void Uruchom(const QString &AProgram, const QStringList &AArgumenty, const QProcessEnvironment &AEnv)
    {
        starter = std::make_unique<QProcess>();
        starter->setProcessEnvironment(AEnv);
        starter->setProcessChannelMode(QProcess::ForwardedChannels);
        starter->start(AProgram, AArgumenty);
        ASSERT_TRUE(starter->waitForStarted(10000));
    }

    // The program's window on the accessibility bus, once it shows AWarunek.
    std::vector<TWezel> CzekajNaOkno(const std::function<bool(const std::vector<TWezel> &)> &AWarunek)
    {
        std::vector<TWezel> wezly;
        Czekaj(
            [&] {
                const std::optional<TDostepny> aplikacja = czytnik.Aplikacja(QStringLiteral("Wymiarnia"));
                if (!aplikacja)
                    return false;
                program = czytnik.Proces(*aplikacja);
                wezly = czytnik.Drzewo(*aplikacja);
                return AWarunek(wezly);
            },
            60000);
        return wezly;
    }

    // The program ends as a session's end would end it.
    void Zakoncz()
    {
        if (program > 0) {
            ::kill(pid_t(program), SIGTERM);
            Czekaj([&] { return ::kill(pid_t(program), 0) != 0; }, 10000);
            program = -1;
        }
        if (starter) {
            starter->waitForFinished(10000);
            starter.reset();
        }
        if (czytnik.CzyPolaczony())
            Czekaj([&] { return !czytnik.Aplikacja(QStringLiteral("Wymiarnia")); }, 10000);
    }

    static inline std::unique_ptr<QTemporaryDir> instalacja;
    static inline QString bladInstalacji;
    QTemporaryDir dom;
    TCzytnikDostepnosci czytnik;
    std::unique_ptr<QProcess> starter;
    qint64 program = -1;
};

// A project named on the command line, and the same project opened by the
// desktop (xdg-open through GIO, as GNOME's file manager does): its rows are in
// the tree.
TEST_F(Zainstalowany, OtwieraProjektZWierszaPolecenIZPulpitu)
{
    QTemporaryDir pliki;
    ASSERT_TRUE(pliki.isValid());
    const QString projekt = pliki.filePath(QStringLiteral("dom z ogrodem.wmr"));
    {
        qputenv("XDG_DATA_HOME", pliki.filePath(QStringLiteral("dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        QImage obraz(1200, 900, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        const QString png = pliki.filePath(QStringLiteral("rzut.png"));
        ASSERT_TRUE(obraz.save(png));
        TKontrolerStanu k;
        k.UstawObszarRysowania(0, 800, 600);
        k.WczytajObraz(png);
        TElementPlaszczyzna &root = *k.PlanGlowny();
        fixtury::Kalibruj(root, 1200, 12, 900, 9);
        fixtury::Dodaj<TElementWIelokat>(root, fixtury::Prost(100, 100, 400, 300))
            ->UstawNazwe(QStringLiteral("Salon"));
        fixtury::Dodaj<TElementWIelokat>(root, fixtury::Prost(500, 100, 700, 300))
            ->UstawNazwe(QStringLiteral("Kuchnia"));
        k.ZapiszProjekt(projekt);
    }

    const QProcessEnvironment pl = Srodowisko(QStringLiteral("pl_PL.UTF-8"));
    QProcessEnvironment gnome = pl;
    gnome.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    // The type is the program's own, and the program its default.
    {
        QProcess xdgMime;
        xdgMime.setProcessEnvironment(gnome);
        xdgMime.start(QStringLiteral("xdg-mime"),
                      {QStringLiteral("query"), QStringLiteral("filetype"), projekt});
        ASSERT_TRUE(xdgMime.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(xdgMime.readAllStandardOutput()).trimmed(),
                  QStringLiteral("application/x-wymiarnia"));
    }

    struct TSposob
    {
        const char *Opis;
        QString Program;
        QProcessEnvironment Env;
    };
    // No desktop at all: xdg-open tells the type from the MIME database itself.
    QProcessEnvironment bezPulpitu = pl;
    for (const char *zmienna :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        bezPulpitu.remove(QLatin1String(zmienna));
    for (const TSposob &s :
         {TSposob{"command line", instalacja->filePath(QStringLiteral("bin/wymiarnia")), pl},
          TSposob{"xdg-open", QStringLiteral("xdg-open"), gnome},
          TSposob{"xdg-open without a desktop", QStringLiteral("xdg-open"), bezPulpitu}}) {
        SCOPED_TRACE(s.Opis);
        Uruchom(s.Program, {projekt}, s.Env);
        const std::vector<TWezel> wezly = CzekajNaOkno([](const std::vector<TWezel> &W) {
            return std::any_of(W.begin(), W.end(),
                               [](const TWezel &w) { return w.Nazwa == QLatin1String("Kuchnia"); });
        });
        EXPECT_TRUE(Jest(wezly, QStringLiteral("frame"), QStringLiteral("Wymiarnia - dom z ogrodem.wmr")));
        int wiersze = 0;
        for (const TWezel &w : wezly)
            wiersze += w.Nazwa == QLatin1String("Salon") || w.Nazwa == QLatin1String("Kuchnia");
        EXPECT_EQ(wiersze, 2);
        Zakoncz();
    }
}

// The desktop's language: the ribbon's captions, and Qt's own file dialog with
// its buttons. The first start of the installed copy opens its sample drawing.
TEST_F(Zainstalowany, MowiJezykiemPulpitu)
{
    struct TJezyk
    {
        const char *Lang;
        const char *Wczytaj, *ZapiszJako, *Otworz, *Anuluj;
    };
    // A ribbon button's caption is its command's without the "...".
    for (const TJezyk &j : {TJezyk{"pl_PL.UTF-8", "Wczytaj", "Zapisz jako", "Otwórz", "Anuluj"},
                            TJezyk{"en_US.UTF-8", "Load", "Save as", "Open", "Cancel"}}) {
        SCOPED_TRACE(j.Lang);
        Uruchom(instalacja->filePath(QStringLiteral("bin/wymiarnia")), {},
                Srodowisko(QString::fromLatin1(j.Lang)));
        const QString wczytaj = QString::fromUtf8(j.Wczytaj);
        std::vector<TWezel> wezly = CzekajNaOkno([&](const std::vector<TWezel> &W) {
            return Jest(W, QStringLiteral("frame"), QStringLiteral("Wymiarnia - dom.jpg"));
        });
        EXPECT_TRUE(Jest(wezly, QStringLiteral("frame"), QStringLiteral("Wymiarnia - dom.jpg")));
        EXPECT_TRUE(Jest(wezly, QStringLiteral("push button"), QString::fromUtf8(j.ZapiszJako)));
        const TWezel *przycisk = Znajdz(wezly, QStringLiteral("push button"), wczytaj);
        ASSERT_NE(przycisk, nullptr);

        czytnik.Nacisnij(przycisk->Obiekt);
        const QString otworz = QString::fromUtf8(j.Otworz), anuluj = QString::fromUtf8(j.Anuluj);
        wezly = CzekajNaOkno([&](const std::vector<TWezel> &W) {
            return std::any_of(W.begin(), W.end(), [&](const TWezel &w) {
                return w.Okno > 1 && w.Rola == QLatin1String("push button") && w.Nazwa == anuluj;
            });
        });
        // The dialog is a window of its own, after the main one.
        int okno = 0;
        for (const TWezel &w : wezly)
            if (w.Okno > 1 && w.Rola == QLatin1String("push button") && w.Nazwa == anuluj)
                okno = w.Okno;
        ASSERT_GT(okno, 1);
        EXPECT_TRUE(Jest(wezly, QStringLiteral("push button"), otworz, okno));
        EXPECT_TRUE(Jest(wezly, QStringLiteral("push button"), anuluj, okno));
        Zakoncz();
    }
}

// F1 shows the help in a window of the program, no browser needed, in the
// desktop's language: the page's title is the window's.
TEST_F(Zainstalowany, F1PokazujePomocWOknieProgramuWJezykuPulpitu)
{
    for (const auto &[lang, tytul] :
         {std::pair{"pl_PL.UTF-8", "Wymiarnia — pomoc"}, std::pair{"en_US.UTF-8", "Wymiarnia — help"}}) {
        SCOPED_TRACE(lang);
        QProcessEnvironment env = Srodowisko(QString::fromLatin1(lang));
        // Nothing could open a page in a browser.
        env.insert(QStringLiteral("BROWSER"), QStringLiteral("false"));
        Uruchom(instalacja->filePath(QStringLiteral("bin/wymiarnia")), {}, env);
        std::vector<TWezel> wezly = CzekajNaOkno([](const std::vector<TWezel> &W) {
            return Jest(W, QStringLiteral("frame"), QStringLiteral("Wymiarnia - dom.jpg"));
        });
        ASSERT_TRUE(Jest(wezly, QStringLiteral("frame"), QStringLiteral("Wymiarnia - dom.jpg")));
        QProcess x;
        x.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                 QStringLiteral("^Wymiarnia - dom.jpg"), QStringLiteral("windowfocus"),
                 QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("F1")});
        ASSERT_TRUE(Czekaj([&] { return x.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(x.exitCode(), 0);
        const QString nazwa = QString::fromUtf8(tytul);
        // The help window by its title, as the window system has it (its
        // last word: xdotool's patterns read bytes, the dash is not one).
        QProcess okno;
        okno.start(QStringLiteral("timeout"),
                   {QStringLiteral("30"), QStringLiteral("xdotool"), QStringLiteral("search"),
                    QStringLiteral("--sync"), QStringLiteral("--name"),
                    nazwa.mid(nazwa.lastIndexOf(QLatin1Char(' ')) + 1) + QLatin1Char('$')});
        ASSERT_TRUE(Czekaj([&] { return okno.state() == QProcess::NotRunning; }, 40000));
        EXPECT_EQ(okno.exitCode(), 0) << "no window named " << nazwa.toStdString();
        Zakoncz();
    }
}

} // namespace
