#include "SrodowiskoBledow.h"

#include "common/KomunikatBledu.h"
#include "common/WierszTabeli.h"
#include "errors/TLapaczBledowPresenter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace {
WYMIARNIA_WYJATEK(ETestowy, EBlad);

class TFalszywyWidok : public ILapaczBledowView
{
public:
    QString Komunikat() const override { return komunikat; }
    void UstawKomunikat(const QString &A) override { komunikat = A; }
    QString StackTrace() const override { return stos; }
    void UstawStackTrace(const QString &A) override { stos = A; }
    QString Opis() const override { return opis; }
    void UstawOpis(const QString &A) override { opis = A; }
    QString Email() const override { return email; }
    void UstawEmail(const QString &A) override { email = A; }
    void Zamknij() override { ++zamkniecia; }
    void KopiujDoSchowka(const QString &A) override { schowek = A; }
    void PokazInformacje(const QString &A) override { informacje << A; }
    void PokazWysylanie(bool A) override
    {
        wysylanie << A;
        if (A && PrzyWysylaniu)
            PrzyWysylaniu();
    }

    QString komunikat, stos, opis, email, schowek;
    QStringList informacje;
    QList<bool> wysylanie;
    std::function<void()> PrzyWysylaniu;
    int zamkniecia = 0;
};

std::exception_ptr Blad(const QString &AKomunikat)
{
    try {
        throw ETestowy(AKomunikat);
    } catch (...) {
        return std::current_exception();
    }
}

class LapaczBledowTest : public SrodowiskoBledow
{
protected:
    void SetUp() override
    {
        SrodowiskoBledow::SetUp();
        _e = Blad(QStringLiteral("Błędny numer punktu"));
        _presenter.SetException(_e);
        _presenter.OnShow();
    }
    // Queued reports made by the logger, as an earlier run would have left them.
    void Zakolejkuj(int AIle)
    {
        for (int i = 0; i < AIle; ++i)
            TBugLogger::ZapiszWyjatek(EBlad(QStringLiteral("stary %1").arg(i)), TBTypBledu::TBTB_Silent);
    }
    QStringList Bledy() const
    {
        QStringList wynik;
        for (const auto &r : TBugLogger::ZwrocRaporty())
            wynik << QStringLiteral("%1 %2")
                         .arg(static_cast<int>(r.TypBledu))
                         .arg(r.Blad.section(QLatin1Char(':'), 0, 0));
        return wynik;
    }

    std::exception_ptr _e;
    TFalszywyWidok _widok;
    TLapaczBledowPresenter _presenter{&_widok};
};
} // namespace

TEST_F(LapaczBledowTest, ShowingFillsTheErrorAndClearsTheDescription)
{
    TFalszywyWidok widok;
    widok.opis = QStringLiteral("stary opis");
    TLapaczBledowPresenter presenter(&widok);
    presenter.SetException(_e);
    presenter.OnShow();
    EXPECT_EQ(widok.komunikat, QStringLiteral("ETestowy: Błędny numer punktu"));
    EXPECT_FALSE(widok.stos.isEmpty());
    try {
        std::rethrow_exception(_e);
    } catch (const EBlad &e) {
        EXPECT_EQ(widok.stos, e.StackTrace());
    }
    EXPECT_TRUE(widok.opis.isEmpty());
}

TEST_F(LapaczBledowTest, ReportTextLayout)
{
    _widok.opis = QStringLiteral("Kliknąłem\nzapisz");
    const QString stos = _widok.stos;
    const QString tekst = _presenter.TekstRaportu(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    const QString oczekiwany =
        QStringLiteral("============================================================\r\n"
                       "Błąd wysąpił: 2024.03.05 07:08:09\r\n"
                       "============================================================\r\n"
                       "Jak doszło do błędu:\r\n"
                       "Kliknąłem\r\nzapisz\r\n"
                       "Treść błędu:\r\n"
                       "Błędny numer punktu\r\n"
                       "------------------------------------------------------------\r\n"
                       "Stos wywołań:\r\n") +
        QString(stos).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(tekst, oczekiwany);
    EXPECT_EQ(QString(60, QLatin1Char('=')), tekst.section(QStringLiteral("\r\n"), 0, 0));

    // 24-hour clock; copying twice differs only in the time line; the dialog stays open.
    EXPECT_TRUE(_presenter.TekstRaportu(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)))
                    .contains(QStringLiteral("\r\nBłąd wysąpił: 2024.12.31 23:59:58\r\n")));
    _presenter.OnKopiujDoSchowkaClick();
    const QString pierwszy = _widok.schowek;
    _presenter.OnKopiujDoSchowkaClick();
    EXPECT_EQ(pierwszy.section(QStringLiteral("\r\n"), 2), _widok.schowek.section(QStringLiteral("\r\n"), 2));
    EXPECT_EQ(_widok.informacje, QStringList(2, QStringLiteral("Raport został skopiowany do schowka.")));
    EXPECT_EQ(_widok.komunikat, QStringLiteral("ETestowy: Błędny numer punktu"));
    EXPECT_EQ(_widok.zamkniecia, 0);
    EXPECT_FALSE(_kodWyjscia.has_value());
}

TEST_F(LapaczBledowTest, CloseQueuesTheCurrentReportAndEnds)
{
    Zakolejkuj(1);
    _widok.email = QStringLiteral("jan@example.com");
    _presenter.OnZamknijClick();
    _presenter.OnZamknijClick(); // the window closing afterwards adds nothing
    EXPECT_EQ(_kodWyjscia, 0);
    EXPECT_EQ(_widok.zamkniecia, 1);
    const auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 2);
    const auto &r = raporty[1];
    EXPECT_EQ(r.TypBledu, TBTypBledu::TBTB_FatalCrash);
    EXPECT_TRUE(r.Opis.isEmpty());
    EXPECT_EQ(r.Blad, QStringLiteral("ETestowy: Błędny numer punktu"));
    EXPECT_EQ(r.StackTrace, _widok.stos);
    EXPECT_EQ(r.EMail, QStringLiteral("jan@example.com"));
    EXPECT_EQ(r.WersjaProgramu.Typ, 2);
    EXPECT_EQ(r.WersjaProgramu.M1, TBugLogger::WersjaProgramu().M1);
}

TEST_F(LapaczBledowTest, SendingDeliversQueueAndReportThenEmptiesTheQueue)
{
    for (const int ile : {3, 0}) {
        SCOPED_TRACE(ile);
        TTestowySerwer serwer;
        qputenv(TWysylaczRaportow::ZmiennaAdresu, serwer.Adres());
        TBugLogger::CzyscRaporty();
        Zakolejkuj(ile);
        TFalszywyWidok widok;
        TLapaczBledowPresenter presenter(&widok);
        presenter.SetException(_e);
        presenter.OnShow();
        widok.opis = QStringLiteral("Zapisywałem projekt");
        _kodWyjscia.reset();

        presenter.OnWyslijClick();

        EXPECT_EQ(_kodWyjscia, 0);
        EXPECT_EQ(widok.wysylanie, (QList<bool>{true, false}));
        EXPECT_TRUE(QFileInfo::exists(Kolejka()));
        EXPECT_EQ(QFileInfo(Kolejka()).size(), 0);
        ASSERT_EQ(serwer.Tresci.size(), 2);
        EXPECT_TRUE(serwer.Naglowki[0].toLower().contains("content-type: application/json"));

        const auto wiele = nlohmann::json::parse(serwer.Tresci[0].toStdString());
        EXPECT_EQ(wiele.at("Ilosc"), ile);
        ASSERT_EQ(wiele.at("Raporty").size(), static_cast<size_t>(ile));
        if (ile > 0) {
            EXPECT_EQ(wiele.at("Raporty")[0].at("Blad"), "EBlad: stary 0");
        }

        const auto jeden = nlohmann::json::parse(serwer.Tresci[1].toStdString()).at("Raport");
        EXPECT_EQ(jeden.at("Opis"), "Zapisywałem projekt");
        EXPECT_EQ(jeden.at("Blad"), "ETestowy: Błędny numer punktu");
        EXPECT_EQ(jeden.at("TypBledu"), 0);
        EXPECT_EQ(jeden.at("WersjaProgramu").at("Typ"), 2);
    }
}

TEST_F(LapaczBledowTest, FailedSendingKeepsEverythingAndRecordsEachFailure)
{
    TTestowySerwer bladSerwera(500);
    QByteArray odmowa;
    {
        TTestowySerwer zamkniety;
        odmowa = zamkniety.Adres(); // nobody listens there once it is gone
    }
    const struct
    {
        const char *nazwa;
        QByteArray adres;
        const char *powod;
    } tabela[] = {
        {"brak adresu", QByteArray(), "Nie ustawiono adresu"},
        {"połączenie odrzucone", odmowa, "Nie udało się wysłać"},
        {"błąd serwera", bladSerwera.Adres(), "kodem 500"},
        {"http poza tym komputerem", "http://example.com/raporty", "Niedozwolony adres"},
    };
    for (const auto &w : tabela) {
        SCOPED_TRACE(w.nazwa);
        if (w.adres.isEmpty())
            qunsetenv(TWysylaczRaportow::ZmiennaAdresu);
        else
            qputenv(TWysylaczRaportow::ZmiennaAdresu, w.adres);
        TBugLogger::CzyscRaporty();
        Zakolejkuj(2);
        TFalszywyWidok widok;
        TLapaczBledowPresenter presenter(&widok);
        presenter.SetException(_e);
        presenter.OnShow();
        _kodWyjscia.reset();

        presenter.OnWyslijClick();

        EXPECT_EQ(_kodWyjscia, 0);
        // The queue failed as a whole, then the current report failed on its own.
        EXPECT_EQ(Bledy(), (QStringList{QStringLiteral("2 EBlad"), QStringLiteral("2 EBlad"),
                                        QStringLiteral("4 EBladWysylania"), QStringLiteral("0 ETestowy"),
                                        QStringLiteral("4 EBladWysylania")}));
        const auto raporty = TBugLogger::ZwrocRaporty();
        ASSERT_EQ(raporty.size(), 5);
        EXPECT_EQ(raporty[1].Blad, QStringLiteral("EBlad: stary 1"));
        EXPECT_EQ(raporty[3].WersjaProgramu.Typ, 2);
        EXPECT_TRUE(raporty[4].Blad.contains(QString::fromUtf8(w.powod))) << raporty[4].Blad.toStdString();
    }
    EXPECT_EQ(bladSerwera.Tresci.size(), 2);
}

// A server that takes the connection and never answers: the dialog shows the
// sending and "Anuluj" stops it at once; the queue and the current report
// stay queued (the current one is not tried any more), and the program ends
// as after sending.
TEST_F(LapaczBledowTest, CancelStopsSendingToASilentServer)
{
    QTcpServer milczacy;
    ASSERT_TRUE(milczacy.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QTcpSocket>> polaczenia;
    QObject::connect(&milczacy, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = milczacy.nextPendingConnection())
            polaczenia.emplace_back(s);
    });
    qputenv(TWysylaczRaportow::ZmiennaAdresu,
            "http://127.0.0.1:" + QByteArray::number(milczacy.serverPort()) + "/raporty");
    Zakolejkuj(2);
    _widok.PrzyWysylaniu = [this] {
        QTimer::singleShot(200, [this] {
            EXPECT_TRUE(_presenter.CzyWysyla());
            _presenter.OnAnulujClick();
        });
    };
    _kodWyjscia.reset();
    _presenter.OnWyslijClick();

    EXPECT_EQ(_kodWyjscia, 0);
    EXPECT_FALSE(_presenter.CzyWysyla());
    EXPECT_EQ(_widok.wysylanie, (QList<bool>{true, false}));
    EXPECT_EQ(Bledy(), (QStringList{QStringLiteral("2 EBlad"), QStringLiteral("2 EBlad"),
                                    QStringLiteral("4 EBladWysylania"), QStringLiteral("0 ETestowy")}));
    const auto raporty = TBugLogger::ZwrocRaporty();
    ASSERT_EQ(raporty.size(), 4);
    EXPECT_TRUE(raporty[2].Blad.contains(QStringLiteral("zostało przerwane")))
        << raporty[2].Blad.toStdString();
    EXPECT_EQ(raporty[3].WersjaProgramu.Typ, 2);
}

TEST_F(LapaczBledowTest, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    const struct
    {
        const char *adres;
        bool dozwolony;
    } tabela[] = {
        {"https://raporty.example.com/wymiarnia", true},
        {"http://127.0.0.1:8080/r", true},
        {"http://[::1]:8080/r", true},
        {"http://LOCALHOST/r", true},
        {"http://example.com/r", false},
        {"http://127.0.0.1.example.com/r", false},
        {"ftp://127.0.0.1/r", false},
        {"file:///tmp/raport", false},
        {"raporty", false},
        {"   ", false},
    };
    for (const auto &w : tabela) {
        SCOPED_TRACE(WierszTabeli(tabela, w));
        qputenv(TWysylaczRaportow::ZmiennaAdresu, w.adres);
        if (w.dozwolony)
            EXPECT_NO_THROW(TWysylaczRaportow::Adres()) << w.adres;
        else
            EXPECT_THROW(TWysylaczRaportow::Adres(), EBladWysylania) << w.adres;
    }
    // A password in the address never reaches a report.
    qputenv(TWysylaczRaportow::ZmiennaAdresu, "http://jan:tajne@example.com/r?klucz=sekret");
    const QString blad = KomunikatBledu<EBladWysylania>([] { TWysylaczRaportow::Adres(); });
    EXPECT_FALSE(blad.contains(QStringLiteral("tajne")));
    EXPECT_FALSE(blad.contains(QStringLiteral("sekret")));
}
