// The estimate link on a bus of the test's own, against the stand-in
// estimating program: discovery and pairing, what is taken from whom, what is
// sent to whom, and a peer that is killed.
#include "common/MagistralaTestowa.h"
#include "estimate/link/StaleLacza.h"
#include "estimate/link/TLacze.h"
#include "estimate/link/TObiektLacza.h"

#include <QCoreApplication>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

namespace {

const QString Przedmiar = QStringLiteral(
    R"({"dzieci":[{"Typ":"P","Lp":"1","Podstawa":"KNR","Opis":"Tynki ścian","Ident":5,"Obmiary":[)"
    R"({"Ident":6,"Opis":"","linie":[],"JM":"m2","Razem":"0,00"}],"dzieci":[]}]})");

class Lacze : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(magistrala.CzyDziala());
        ASSERT_TRUE(pliki.isValid());
    }

    QString Plik(const QByteArray &ADane, const QString &ANazwa = QStringLiteral("przedmiar.json"))
    {
        QFile f(pliki.filePath(ANazwa));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ADane);
        return f.fileName();
    }

    std::unique_ptr<TLacze> Wymiarnia(const QString &AGrupa = QString(lacze::DomyslnaGrupa))
    {
        auto l = std::make_unique<TLacze>(magistrala.Polaczenie(), QString(lacze::MenedzerRysunku),
                                          QString(lacze::ProfilRysunku), AGrupa);
        EXPECT_TRUE(l->Uruchom(1000));
        return l;
    }

    TMagistralaTestowa magistrala;
    QTemporaryDir pliki;
    TKosztorysZastepczy kosztorys;
};

} // namespace

TEST_F(Lacze, ParowanieKomendaZeroPrzedmiarINapisy)
{
    ASSERT_TRUE(kosztorys.Uruchom(Plik(Przedmiar.toUtf8()),
                                  {QStringLiteral("--nazwa"), QStringLiteral("Dom Kowalskich"),
                                   QStringLiteral("--obmiar"), QStringLiteral("Przedmiar robót")}));
    auto l = Wymiarnia();
    QSignalSpy przedmiary(l.get(), &TLacze::OdebranoPrzedmiar);
    QSignalSpy obmiary(l.get(), &TLacze::ZmienionoObmiar);
    QSignalSpy nazwy(l.get(), &TLacze::ZmienionoNazweKosztorysu);

    // Everything the estimate had answered before the one-second limit.
    CZEKAJ_NA(l->CzyAutoPolaczenieZakonczone(), 1000);
    ASSERT_EQ(l->Profile().size(), 1);
    EXPECT_EQ(l->Profile()[0].Profil, QStringLiteral("pOlvo"));
    EXPECT_TRUE(l->Profile()[0].Sparowany);
    EXPECT_TRUE(l->CzyJestemJedyna());

    // The peer tells the interface's version it speaks (the object both sides export answers it).
    const QDBusMessage odpowiedz = magistrala.Polaczenie().call(
        QDBusMessage::createMethodCall(l->Profile()[0].Nazwa, QString(lacze::SciezkaObiektu),
                                       QString(lacze::Interfejs), QStringLiteral("Wersja")),
        QDBus::Block, 5000);
    ASSERT_EQ(odpowiedz.type(), QDBusMessage::ReplyMessage) << odpowiedz.errorMessage().toStdString();
    EXPECT_EQ(odpowiedz.arguments().value(0).toUInt(), lacze::WersjaInterfejsu);

    // Subscribed first, then asked for the bill: its answer arrives.
    CZEKAJ_NA(przedmiary.size() == 1, 5000);
    EXPECT_EQ(przedmiary[0][0].toString(), Przedmiar);
    EXPECT_EQ(kosztorys.Komendy(), QStringList{QStringLiteral(R"({"KOMENDA": 0})")});
    CZEKAJ_NA(obmiary.size() == 1, 5000);
    EXPECT_EQ(obmiary[0][0].toString(), QStringLiteral("Przedmiar robót"));
    CZEKAJ_NA(nazwy.size() == 1, 5000);
    EXPECT_EQ(nazwy[0][0].toString(), QStringLiteral("Dom Kowalskich"));

    // Captions changed in the estimate follow.
    ASSERT_TRUE(kosztorys.Napisz(QStringLiteral("obmiar Obmiar parteru")));
    ASSERT_TRUE(kosztorys.Napisz(QStringLiteral("nazwa Dom Nowaków")));
    CZEKAJ_NA(obmiary.size() == 2, 5000);
    EXPECT_EQ(obmiary[1][0].toString(), QStringLiteral("Obmiar parteru"));
    CZEKAJ_NA(nazwy.size() == 2, 5000);
    EXPECT_EQ(nazwy[1][0].toString(), QStringLiteral("Dom Nowaków"));

    // A command reaches it as sent; its answer is the same bill, which is not
    // passed on again.
    l->WyslijKomende(QStringLiteral(R"({"KOMENDA": 0})"));
    CZEKAJ_NA(kosztorys.Komendy().size() == 2, 5000);
    QTest::qWait(200);
    EXPECT_EQ(przedmiary.size(), 1);
}

TEST_F(Lacze, KosztorysZabityNotujeMagistrala)
{
    ASSERT_TRUE(kosztorys.Uruchom(Plik(Przedmiar.toUtf8())));
    auto l = Wymiarnia();
    QSignalSpy przedmiary(l.get(), &TLacze::OdebranoPrzedmiar);
    QSignalSpy utracone(l.get(), &TLacze::UtraconoKosztorys);
    CZEKAJ_NA(przedmiary.size() == 1, 5000);

    kosztorys.Zabij();
    CZEKAJ_NA(utracone.size() == 1, 5000);
    EXPECT_TRUE(l->Profile().isEmpty());

    // An estimate started later is found and paired without a restart.
    TKosztorysZastepczy drugi;
    ASSERT_TRUE(drugi.Uruchom(Plik(Przedmiar.toUtf8())));
    CZEKAJ_NA(przedmiary.size() == 2, 5000);
    EXPECT_EQ(drugi.Komendy(), QStringList{QStringLiteral(R"({"KOMENDA": 0})")});
}

// Two instances of the program see each other, take nothing from each other
// and send each other nothing: commands go only to the estimate.
TEST_F(Lacze, DwieWymiarnieWidzaSieINicSobieNieWysylaja)
{
    ASSERT_TRUE(kosztorys.Uruchom(Plik(Przedmiar.toUtf8())));
    auto a = Wymiarnia();
    auto b = Wymiarnia();
    CZEKAJ_NA(a->CzyAutoPolaczenieZakonczone() && b->CzyAutoPolaczenieZakonczone(), 1000);
    CZEKAJ_NA(!a->CzyJestemJedyna() && !b->CzyJestemJedyna(), 5000);

    // A third instance that publishes a "bill" and listens for commands.
    QDBusConnection polaczenie = magistrala.Polaczenie();
    TObiektLacza podszywajacy(QString(lacze::MenedzerRysunku), QString(lacze::ProfilRysunku),
                              QString(lacze::DomyslnaGrupa));
    QStringList doPodszywajacego;
    podszywajacy.UstawOnTekst([&](const QString &ANazwa, const QString &AWartosc, const QString &) {
        doPodszywajacego << ANazwa + u'=' + AWartosc;
    });
    ASSERT_TRUE(polaczenie.registerObject(QString(lacze::SciezkaObiektu), &podszywajacy,
                                          QDBusConnection::ExportScriptableSlots |
                                              QDBusConnection::ExportScriptableSignals));
    ASSERT_TRUE(polaczenie.registerService(QString(lacze::PrefiksNazwy) + QStringLiteral(".obcy")));
    CZEKAJ_NA(a->Profile().size() == 3, 5000);

    QSignalSpy przedmiary(a.get(), &TLacze::OdebranoPrzedmiar);
    podszywajacy.UstawStrumien(QString(lacze::ZasobPrzedmiar), QByteArrayLiteral("{\"dzieci\":[]}"));
    const QString komenda = QStringLiteral("{\"KOMENDA\":0}");
    a->WyslijKomende(komenda);
    b->WyslijKomende(komenda);
    CZEKAJ_NA(kosztorys.Komendy().count(komenda) == 2, 5000);
    CZEKAJ_NA(kosztorys.Komendy().size() == 4, 5000); // two commands 0 on pairing, two sent
    // The estimate publishes a new bill after them; whatever the other
    // instance sent would be here by now.
    const QString nowy = QString(Przedmiar).replace(QStringLiteral("Tynki"), QStringLiteral("Gładzie"));
    ASSERT_TRUE(
        kosztorys.Napisz(QStringLiteral("przedmiar ") + Plik(nowy.toUtf8(), QStringLiteral("nowy.json"))));
    const auto doszedl = [&] {
        return std::any_of(przedmiary.cbegin(), przedmiary.cend(),
                           [&](const QList<QVariant> &p) { return p[0].toString() == nowy; });
    };
    CZEKAJ_NA(doszedl(), 5000);
    QTest::qWait(200);
    // Only the estimate's bills (the first one may still have been on its way).
    for (const QList<QVariant> &p : przedmiary)
        EXPECT_TRUE(p[0].toString() == nowy || p[0].toString() == Przedmiar) << p[0].toString().toStdString();
    EXPECT_TRUE(doPodszywajacego.isEmpty()) << doPodszywajacego.join(u' ').toStdString();
}

TEST_F(Lacze, KosztorysInnejGrupyPominiety)
{
    ASSERT_TRUE(
        kosztorys.Uruchom(Plik(Przedmiar.toUtf8()), {QStringLiteral("--grupa"), QStringLiteral("inna")}));
    auto l = Wymiarnia();
    QSignalSpy przedmiary(l.get(), &TLacze::OdebranoPrzedmiar);
    QSignalSpy obmiary(l.get(), &TLacze::ZmienionoObmiar);
    CZEKAJ_NA(l->CzyAutoPolaczenieZakonczone(), 1000);
    EXPECT_TRUE(l->Profile().isEmpty());
    // Its own change signals reach nobody either.
    ASSERT_TRUE(kosztorys.Napisz(QStringLiteral("obmiar Obcy")));
    l->WyslijKomende(QStringLiteral(R"({"KOMENDA": 0})"));
    // The same group's estimate, started after it, is paired and answers.
    TKosztorysZastepczy swoj;
    ASSERT_TRUE(swoj.Uruchom(Plik(Przedmiar.toUtf8())));
    CZEKAJ_NA(przedmiary.size() == 1, 5000);
    CZEKAJ_NA(obmiary.size() == 1, 5000);
    EXPECT_EQ(obmiary[0][0].toString(), QStringLiteral("Przedmiar robót"));
    EXPECT_TRUE(kosztorys.Komendy().isEmpty());
}

// What the estimate publishes is checked before it is decoded: too many bytes,
// or bytes that are not UTF-8, are refused and reported, never passed on.
TEST_F(Lacze, PrzedmiarZaDuzyLubNieUtf8Odrzucony)
{
    struct TPrzypadek
    {
        QByteArray Dane;
        qsizetype Limit;
        const char *Blad;
    };
    const TPrzypadek przypadki[] = {
        {Przedmiar.toUtf8(), 64, "bajtów"},
        {QByteArrayLiteral("{\"dzieci\":[\"\xff\xfe\"]}"), TLacze::DomyslnyMaksymalnyRozmiar, "UTF-8"},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Blad);
        TKosztorysZastepczy k;
        ASSERT_TRUE(k.Uruchom(Plik(c.Dane, QStringLiteral("p%1.json").arg(c.Limit))));
        auto l = std::make_unique<TLacze>(magistrala.Polaczenie(), QString(lacze::MenedzerRysunku),
                                          QString(lacze::ProfilRysunku), QString(lacze::DomyslnaGrupa));
        l->UstawMaksymalnyRozmiar(c.Limit);
        QSignalSpy przedmiary(l.get(), &TLacze::OdebranoPrzedmiar);
        QSignalSpy bledy(l.get(), &TLacze::Blad);
        ASSERT_TRUE(l->Uruchom(1000));
        CZEKAJ_NA(bledy.size() == 1, 5000);
        EXPECT_TRUE(bledy[0][0].toString().contains(QString::fromUtf8(c.Blad)))
            << bledy[0][0].toString().toStdString();
        // Its captions still arrive: only the bill was refused.
        QSignalSpy nazwy(l.get(), &TLacze::ZmienionoNazweKosztorysu);
        ASSERT_TRUE(k.Napisz(QStringLiteral("nazwa Po odmowie")));
        CZEKAJ_NA(nazwy.size() == 1, 5000);
        EXPECT_EQ(przedmiary.size(), 0);
    }
}

namespace {

// An estimating program of the link's first version, in this process: it
// does not describe its resources, so its bill can only be read.
class TStaryKosztorys : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "pl.wymiarnia.Lacze")
public:
    void Ustaw(const QByteArray &APrzedmiar)
    {
        _przedmiar = APrzedmiar;
        emit ZasobZmieniony(QString(lacze::ZasobPrzedmiar));
    }
    int Odczyty(const QString &) const { return _odczyty; }

public Q_SLOTS:
    Q_SCRIPTABLE QString Profil(QString &AProfil, QString &AGrupa)
    {
        AProfil = QString(lacze::ProfilKosztorysu);
        AGrupa = QString(lacze::DomyslnaGrupa);
        return QStringLiteral("mOlvo");
    }
    Q_SCRIPTABLE QByteArray CzytajStrumien(const QString &)
    {
        ++_odczyty;
        return _przedmiar;
    }
    Q_SCRIPTABLE QString CzytajTekst(const QString &ANazwa)
    {
        sendErrorReply(QStringLiteral("pl.wymiarnia.Lacze.Error.BrakZasobu"), ANazwa);
        return {};
    }
    Q_SCRIPTABLE void DostarczTekst(const QString &ANazwa, const QString &)
    {
        if (ANazwa == lacze::ZasobKomenda)
            Ustaw(_przedmiar);
    }

Q_SIGNALS:
    Q_SCRIPTABLE void ZasobZmieniony(const QString &ANazwa);

private:
    QByteArray _przedmiar;
    int _odczyty = 0;
};

// Answers every text with itself marked: what reaches the error queue went
// through the translation.
class TTlumaczZnaczacy : public QTranslator
{
public:
    QString translate(const char *, const char *ATekst, const char *, int) const override
    {
        return QStringLiteral("EN ") + QString::fromUtf8(ATekst);
    }
    bool isEmpty() const override { return false; }
};

// The estimating program on a connection of its own, in this process.
template <class TObiekt>
bool Zarejestruj(QDBusConnection APolaczenie, TObiekt &AObiekt, const QString &ANazwa)
{
    return APolaczenie.registerObject(QString(lacze::SciezkaObiektu), &AObiekt,
                                      QDBusConnection::ExportScriptableSlots |
                                          QDBusConnection::ExportScriptableSignals) &&
           APolaczenie.registerService(QString(lacze::PrefiksNazwy) + QLatin1Char('.') + ANazwa);
}

} // namespace

// A peer flooding the link with change signals costs at most two reads of the
// bill (one in flight, one asked for meanwhile), and a bill that did not
// change is not read again from a peer that describes its bills, nor passed
// on again from one that does not.
TEST_F(Lacze, ZalewSygnalowToNajwyzejDwaOdczyty)
{
    const QByteArray drugi = Przedmiar.toUtf8().replace("Tynki", "Gładzie");
    TObiektLacza nowy(QStringLiteral("mOlvo"), QString(lacze::ProfilKosztorysu),
                      QString(lacze::DomyslnaGrupa));
    QByteArray biezacy;
    nowy.UstawOnTekst([&](const QString &ANazwa, const QString &, const QString &) {
        if (ANazwa == lacze::ZasobKomenda)
            nowy.UstawStrumien(QString(lacze::ZasobPrzedmiar), biezacy);
    });
    TStaryKosztorys stary;
    struct TPrzypadek
    {
        const char *Opis;
        std::function<bool(QDBusConnection)> Zarejestruj;
        std::function<void(const QByteArray &)> Ustaw;
        std::function<int()> Odczyty;
        bool Opisuje;
    };
    const TPrzypadek przypadki[] = {
        {"a peer that describes its bills",
         [&](QDBusConnection APol) { return Zarejestruj(APol, nowy, QStringLiteral("knowy")); },
         [&](const QByteArray &AP) {
             biezacy = AP;
             nowy.UstawStrumien(QString(lacze::ZasobPrzedmiar), AP);
         },
         [&] { return nowy.Odczyty(QString(lacze::ZasobPrzedmiar)); }, true},
        {"a peer of the first version",
         [&](QDBusConnection APol) { return Zarejestruj(APol, stary, QStringLiteral("kstary")); },
         [&](const QByteArray &AP) { stary.Ustaw(AP); }, [&] { return stary.Odczyty({}); }, false},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Opis);
        TMagistralaTestowa wlasna;
        ASSERT_TRUE(wlasna.CzyDziala());
        c.Ustaw(Przedmiar.toUtf8());
        ASSERT_TRUE(c.Zarejestruj(wlasna.Polaczenie()));
        auto l = std::make_unique<TLacze>(wlasna.Polaczenie(), QString(lacze::MenedzerRysunku),
                                          QString(lacze::ProfilRysunku), QString(lacze::DomyslnaGrupa));
        QSignalSpy przedmiary(l.get(), &TLacze::OdebranoPrzedmiar);
        ASSERT_TRUE(l->Uruchom(1000));
        CZEKAJ_NA(przedmiary.size() == 1, 5000);
        QTest::qWait(200);
        const int poczatkowo = c.Odczyty();

        // A new bill announced five thousand times.
        for (int i = 0; i < 5000; ++i)
            c.Ustaw(drugi);
        CZEKAJ_NA(przedmiary.size() == 2, 10000);
        QTest::qWait(500);
        std::cout << c.Opis << ": " << c.Odczyty() - poczatkowo << " reads for 5000 signals\n";
        EXPECT_LE(c.Odczyty() - poczatkowo, 2);
        EXPECT_EQ(przedmiary.size(), 2);
        EXPECT_EQ(przedmiary[1][0].toString(), QString::fromUtf8(drugi));

        // The same bill announced again.
        const int przed = c.Odczyty();
        for (int i = 0; i < 100; ++i)
            c.Ustaw(drugi);
        QTest::qWait(500);
        if (c.Opisuje)
            EXPECT_EQ(c.Odczyty(), przed);
        else
            EXPECT_LE(c.Odczyty() - przed, 2);
        EXPECT_EQ(przedmiary.size(), 2);
        l.reset();
    }
}

// A bill over the limit, as its peer describes it, is not even read: the
// error record says why in the user's language, and the window is told once.
TEST_F(Lacze, ZaDuzyPrzedmiarNieJestCzytany)
{
    TTlumaczZnaczacy tlumacz;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tlumacz));
    TObiektLacza peer(QStringLiteral("mOlvo"), QString(lacze::ProfilKosztorysu),
                      QString(lacze::DomyslnaGrupa));
    peer.UstawStrumien(QString(lacze::ZasobPrzedmiar), Przedmiar.toUtf8());
    ASSERT_TRUE(Zarejestruj(magistrala.Polaczenie(), peer, QStringLiteral("kduzy")));
    auto l = Wymiarnia();
    l->UstawMaksymalnyRozmiar(64);
    QSignalSpy bledy(l.get(), &TLacze::Blad);
    QSignalSpy zaDuze(l.get(), &TLacze::PrzedmiarZaDuzy);
    QSignalSpy przedmiary(l.get(), &TLacze::OdebranoPrzedmiar);
    CZEKAJ_NA(l->CzyAutoPolaczenieZakonczone(), 2000);
    for (int i = 0; i < 3; ++i)
        peer.UstawStrumien(QString(lacze::ZasobPrzedmiar), Przedmiar.toUtf8() + QByteArray(i, ' '));
    CZEKAJ_NA(bledy.size() == 1, 5000);
    // The same bill announced again is not recorded again.
    for (int i = 0; i < 50; ++i)
        peer.UstawStrumien(QString(lacze::ZasobPrzedmiar), Przedmiar.toUtf8() + QByteArray(2, ' '));
    QTest::qWait(300);
    EXPECT_EQ(bledy.size(), 1);
    QCoreApplication::removeTranslator(&tlumacz);
    EXPECT_EQ(peer.Odczyty(QString(lacze::ZasobPrzedmiar)), 0);
    EXPECT_EQ(przedmiary.size(), 0);
    ASSERT_EQ(zaDuze.size(), 1);
    EXPECT_EQ(zaDuze[0][1].toLongLong(), 64);
    for (const QList<QVariant> &b : std::as_const(bledy))
        EXPECT_TRUE(b[0].toString().startsWith(QStringLiteral("EN "))) << b[0].toString().toStdString();
}

TEST(UstawieniaLacza, GrupaZPlikuLubDomyslna)
{
    QTemporaryDir d;
    const auto plik = [&](const QByteArray &ADane) {
        QFile f(d.filePath(QStringLiteral("lacze.json")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ADane);
        return f.fileName();
    };
    const QString domyslna(lacze::DomyslnaGrupa);
    EXPECT_EQ(lacze::WczytajGrupe(d.filePath(QStringLiteral("brak.json"))), domyslna);
    EXPECT_EQ(lacze::WczytajGrupe(plik("\xEF\xBB\xBF{\"Grupa\": \"biuro-2\"}")), QStringLiteral("biuro-2"));
    EXPECT_EQ(lacze::WczytajGrupe(plik("{\"Grupa\": \"  \"}")), domyslna);
    EXPECT_EQ(lacze::WczytajGrupe(plik("{\"Grupa\": 7}")), domyslna);
    EXPECT_EQ(lacze::WczytajGrupe(plik("nie json")), domyslna);
}

#include "test_lacze.moc"
