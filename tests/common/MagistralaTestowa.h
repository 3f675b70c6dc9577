#pragma once
// A session bus of the test's own and the estimating program's stand-in on it.
// Tests run side by side under one dbus-run-session; each one that speaks on
// the bus starts its own daemon, so no test sees another test's participants.
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// Waits with the event loop running until the condition holds, AMs at most;
// a fatal gtest failure naming the condition otherwise. (The QTRY_ macros of
// QtTest report to QtTest's log, which gtest does not read.)
#define CZEKAJ_NA(AWarunek, AMs)                                                                             \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(AWarunek); }, AMs)) << "czekano "             \
                                                                                      "na: " #AWarunek

// Starts dbus-daemon and points DBUS_SESSION_BUS_ADDRESS at it (the old value
// comes back when the object goes).
class TMagistralaTestowa
{
public:
    TMagistralaTestowa()
    {
        _poprzedni = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        _demon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address")});
        if (!_demon.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        while (!_demon.canReadLine() && t.elapsed() < 5000)
            _demon.waitForReadyRead(100);
        _adres = QString::fromUtf8(_demon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", _adres.toUtf8());
    }
    ~TMagistralaTestowa()
    {
        for (const QString &n : std::as_const(_polaczenia))
            QDBusConnection::disconnectFromBus(n);
        qputenv("DBUS_SESSION_BUS_ADDRESS", _poprzedni);
        _demon.kill();
        _demon.waitForFinished(5000);
    }
    TMagistralaTestowa(const TMagistralaTestowa &) = delete;
    TMagistralaTestowa &operator=(const TMagistralaTestowa &) = delete;

    bool CzyDziala() const { return !_adres.isEmpty(); }
    QString Adres() const { return _adres; }
    // A connection of its own, as another process would have.
    QDBusConnection Polaczenie()
    {
        const QString nazwa = QStringLiteral("test-%1").arg(_polaczenia.size());
        _polaczenia << nazwa;
        return QDBusConnection::connectToBus(_adres, nazwa);
    }

private:
    QProcess _demon;
    QString _adres;
    QByteArray _poprzedni;
    QStringList _polaczenia;
};

// The stand-in estimating program (tools/kosztorys_zastepczy) as a child
// process: what it printed, and lines typed to it.
class TKosztorysZastepczy
{
public:
    // Starts it on the bus of the current DBUS_SESSION_BUS_ADDRESS; true once
    // it owns its bus name.
    bool Uruchom(const QString &APrzedmiar, const QStringList &AOpcje = {})
    {
        _proces.setProcessChannelMode(QProcess::MergedChannels);
        _proces.start(QStringLiteral(WYMIARNIA_KOSZTORYS_ZASTEPCZY), AOpcje + QStringList{APrzedmiar});
        return CzekajNa(QStringLiteral("gotowy "));
    }
    ~TKosztorysZastepczy()
    {
        if (_proces.state() != QProcess::NotRunning) {
            _proces.kill();
            _proces.waitForFinished(5000);
        }
    }

    // Everything it printed so far, a line an entry.
    QStringList Linie()
    {
        _wyjscie += QString::fromUtf8(_proces.readAll());
        return _wyjscie.split(u'\n', Qt::SkipEmptyParts);
    }
    // The commands it received, in order.
    QStringList Komendy()
    {
        QStringList k;
        for (const QString &l : Linie())
            if (l.startsWith(QLatin1String("komenda: ")))
                k << l.mid(9);
        return k;
    }
    // Waits (with the event loop running) until a printed line starts with ATekst.
    bool CzekajNa(const QString &ATekst, int AMs = 5000)
    {
        const auto jest = [&] {
            for (const QString &l : Linie())
                if (l.startsWith(ATekst))
                    return true;
            return false;
        };
        return QTest::qWaitFor(jest, AMs);
    }
    // One line to its standard input; waits for its "ok".
    bool Napisz(const QString &ALinia)
    {
        const auto ok = Linie().count(QStringLiteral("ok ") + ALinia.section(u' ', 0, 0));
        _proces.write(ALinia.toUtf8() + '\n');
        return QTest::qWaitFor(
            [&] { return Linie().count(QStringLiteral("ok ") + ALinia.section(u' ', 0, 0)) > ok; }, 5000);
    }
    // SIGKILL: it gets no chance to say goodbye; only the bus notices.
    void Zabij()
    {
        _proces.kill();
        _proces.waitForFinished(5000);
    }

private:
    QProcess _proces;
    QString _wyjscie;
};
