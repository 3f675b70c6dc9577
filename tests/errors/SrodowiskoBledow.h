/*
 * Isolates tests from the process-wide state of error reporting and offers them a local address to
 * send reports to. The fixture replaces two environment variables and the logger's hooks before a
 * test and releases them after it; its queue helpers use the same path function that it hands to
 * the logger. The server gathers each connection's bytes until the announced body is complete,
 * records the request, answers and closes. It works through Qt signals, so a test has to keep an
 * event loop running while it waits for an answer.
 */
#pragma once
// Shared set-up of the error-reporting tests: a private data folder, no report address,
// and the end of the process recorded instead of done.
#include "errors/TBugLogger.h"
#include "errors/TWysylaczRaportow.h"
#include "persistence/TPaths.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

class SrodowiskoBledow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dom.isValid());
        _staryDom = qgetenv("XDG_DATA_HOME");
        _staryAdres = qgetenv(TWysylaczRaportow::ZmiennaAdresu);
        qputenv("XDG_DATA_HOME", _dom.path().toUtf8());
        qunsetenv(TWysylaczRaportow::ZmiennaAdresu);
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        // The hook captures this, so it must be taken out again before the fixture is destroyed.
        TBugLogger::UstawZakonczenieProcesu([this](int AKod) { _kodWyjscia = AKod; });
        TBugLogger::UstawKolejke(&Kolejka);
    }
    void TearDown() override
    {
        TBugLogger::UstawZakonczenieProcesu({});
        // Services set by a test may refer to its local variables, which are already gone at this
        // point.
        TBugLogger::UstawUslugi(nullptr);
        TBugLogger::UstawZapisKopiiAwaryjnej({});
        TBugLogger::UstawKolejke({});
        qputenv("XDG_DATA_HOME", _staryDom);
        // qgetenv gives an empty array for an unset variable, so an empty value is put back by
        // removing the variable.
        if (_staryAdres.isEmpty())
            qunsetenv(TWysylaczRaportow::ZmiennaAdresu);
        else
            qputenv(TWysylaczRaportow::ZmiennaAdresu, _staryAdres);
    }

    static QString Kolejka() { return TPaths::Sciezka(TRodzajSciezki::TRS_KolejkaBledow); }
    // A file that cannot be opened, for instance before the first report, reads as empty.
    static QByteArray ZawartoscKolejki()
    {
        QFile plik(Kolejka());
        return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
    }
    static void ZapiszKolejke(const QByteArray &ADane)
    {
        QFile plik(Kolejka());
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plik.write(ADane);
    }

    QTemporaryDir _dom;
    QByteArray _staryDom;
    QByteArray _staryAdres;
    // Stays empty until the logger ends the process, which keeps "not ended" apart from exit code
    // 0.
    std::optional<int> _kodWyjscia;
};

// A minimal HTTP server on 127.0.0.1: records every request body and answers with the
// given status.
class TTestowySerwer : public QObject
{
public:
    explicit TTestowySerwer(int AStatus = 200) : _status(AStatus)
    {
        // Port 0 lets the system pick a free port; Adres reads the chosen one back.
        _serwer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_serwer, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so they are all taken.
            while (QTcpSocket *gniazdo = _serwer.nextPendingConnection()) {
                QObject::connect(gniazdo, &QTcpSocket::readyRead, this, [this, gniazdo] { Czytaj(gniazdo); });
                QObject::connect(gniazdo, &QTcpSocket::disconnected, gniazdo, &QObject::deleteLater);
            }
        });
    }
    QByteArray Adres() const
    {
        return "http://127.0.0.1:" + QByteArray::number(_serwer.serverPort()) + "/raporty";
    }
    QList<QByteArray> Tresci;
    QList<QByteArray> Naglowki;

private:
    // Runs once per arriving piece; an incomplete request stays in its socket's buffer until the
    // next call.
    void Czytaj(QTcpSocket *AGniazdo)
    {
        QByteArray &bufor = _bufory[AGniazdo];
        bufor += AGniazdo->readAll();
        const qsizetype koniec = bufor.indexOf("\r\n\r\n");
        if (koniec < 0)
            return;
        const QByteArray naglowki = bufor.left(koniec);
        qsizetype dlugosc = 0;
        // Splitting at the line feed leaves a carriage return, which trimmed removes. 15 is the
        // length of "content-length:", and a request without that header counts as having no body.
        for (const QByteArray &linia : naglowki.split('\n'))
            if (linia.toLower().startsWith("content-length:"))
                dlugosc = linia.mid(15).trimmed().toLongLong();
        if (bufor.size() < koniec + 4 + dlugosc)
            return;
        Naglowki.append(naglowki);
        Tresci.append(bufor.mid(koniec + 4, dlugosc));
        // This ends the life of bufor, so headers and body are copied out before it.
        _bufory.erase(AGniazdo);
        AGniazdo->write("HTTP/1.1 " + QByteArray::number(_status) +
                        " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        AGniazdo->disconnectFromHost();
    }

    QTcpServer _serwer;
    int _status;
    std::map<QTcpSocket *, QByteArray> _bufory;
};
