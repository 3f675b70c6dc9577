/*
 * Finds the other participants of the estimate link on a D-Bus bus, pairs with the estimating
 * programs of the same group and turns what they publish into Qt signals. Names found at start or
 * announced later go through Poznaj and Poznano into _profile, and Paruj then subscribes to a
 * peer's change signal. An announced change runs through Czytaj, Pobierz, Odczytano and
 * Przeczytano. Each step waits for an asynchronous answer, so the callbacks check again that the
 * peer and the read still exist. The state of reads and bills is kept by the peer's unique
 * connection name, not by the name it registered.
 */
#include "estimate/link/TLacze.h"

#include "estimate/link/StaleLacza.h"
#include "estimate/link/TObiektLacza.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QHashFunctions>
#include <QRandomGenerator>

#include <algorithm>
#include <climits>

namespace {
const QString Magistrala = QStringLiteral("org.freedesktop.DBus");
const QString SciezkaMagistrali = QStringLiteral("/org/freedesktop/DBus");
// A participant that does not say who it is within this time is left out.
constexpr int CzasPrzedstawienia = 1000;
// A bill of tens of thousands of lines takes a moment to send.
constexpr int CzasOdczytu = 10000;
constexpr int CzasKomendy = 5000;

// Key of one resource of one peer in _czytane and _doPonowienia, for example ":1.42/przedmiar". A
// bus name cannot contain a slash, so two different pairs never give the same key.
QString Klucz(const QString &AWlasciciel, const QString &AZasob)
{
    return AWlasciciel + QLatin1Char('/') + AZasob;
}
} // namespace

TLacze::TLacze(const QDBusConnection &APolaczenie, const QString &AMenedzer, const QString &AProfil,
               const QString &AGrupa, QObject *AParent)
    : QObject(AParent), _polaczenie(APolaczenie), _menedzer(AMenedzer), _profil(AProfil), _grupa(AGrupa)
{
    _timerAuto.setSingleShot(true);
    // The timer is the upper limit of the first search. When every participant found at start has
    // answered earlier, the search ends without waiting for it.
    connect(&_timerAuto, &QTimer::timeout, this, [this] { ZakonczAutoPolaczenie(); });
}

TLacze::~TLacze()
{
    Zamknij();
}

// Joins the bus and starts the first search; returns false, with nothing left registered, when the
// bus is not connected or refuses the object or the name. A second call while running changes
// nothing and returns true, so its ACzasMs is ignored. The name ends in the process id and eight
// hex digits, such as p4711_0000a1f3.
bool TLacze::Uruchom(int ACzasMs)
{
    if (_uruchomione)
        return true;
    if (!_polaczenie.isConnected())
        return false;
    // The process id keeps the name readable; the random part keeps it unique
    // when processes of several machines or containers share one bus.
    _nazwa = QStringLiteral("%1.p%2_%3")
                 .arg(lacze::PrefiksNazwy)
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    _obiekt = new TObiektLacza(_menedzer, _profil, _grupa, this);
    // The object goes on the bus before the name does: a peer that sees the name appear asks for
    // Profil at once and must find something to answer it.
    if (!_polaczenie.registerObject(QString(lacze::SciezkaObiektu), _obiekt,
                                    QDBusConnection::ExportScriptableSlots |
                                        QDBusConnection::ExportScriptableSignals)) {
        delete _obiekt;
        _obiekt = nullptr;
        return false;
    }
    if (!_polaczenie.registerService(_nazwa)) {
        _polaczenie.unregisterObject(QString(lacze::SciezkaObiektu));
        delete _obiekt;
        _obiekt = nullptr;
        return false;
    }
    _uruchomione = true;
    // Subscribed before the names are listed, so a participant that arrives between the two steps
    // is not missed. One reported both ways is asked once, because Poznaj skips names already
    // asked or known.
    _polaczenie.connect(Magistrala, SciezkaMagistrali, Magistrala, QStringLiteral("NameOwnerChanged"), this,
                        SLOT(OnNameOwnerChanged(QString, QString, QString)));
    _timerAuto.start(ACzasMs);
    Wywolaj(Magistrala, QStringLiteral("ListNames"), {}, CzasPrzedstawienia,
            [this](const QDBusMessage &AOdp) {
                // Set on an error answer too. With no participants to ask, or no list at all, the
                // count is still 0 and the search ends here instead of running until the timer.
                _listaPoczatkowa = true;
                if (AOdp.type() == QDBusMessage::ReplyMessage)
                    for (const QString &n : AOdp.arguments().value(0).toStringList())
                        Poznaj(n, true);
                if (_pytanePoczatkowo == 0)
                    ZakonczAutoPolaczenie();
            });
    return true;
}

// Leaves the bus and forgets every peer; does nothing when not running, so the destructor may call
// it after an explicit call. The flag falls first, which makes the slots and Poznaj return early
// during the rest.
void TLacze::Zamknij()
{
    if (!_uruchomione)
        return;
    _uruchomione = false;
    _timerAuto.stop();
    // Answers still on their way go with their watchers.
    qDeleteAll(findChildren<QDBusPendingCallWatcher *>(Qt::FindDirectChildrenOnly));
    _polaczenie.disconnect(Magistrala, SciezkaMagistrali, Magistrala, QStringLiteral("NameOwnerChanged"),
                           this, SLOT(OnNameOwnerChanged(QString, QString, QString)));
    // The subscriptions are undone while _profile still holds the owners' names; after the clear
    // below there would be nothing to tell which ones to remove.
    for (const TProfil &p : std::as_const(_profile))
        if (p.Sparowany)
            PodepnijSygnal(p.Wlasciciel, false);
    _profile.clear();
    _pytane.clear();
    _czytane.clear();
    _doPonowienia.clear();
    _przedmiary.clear();
    _polaczenie.unregisterService(_nazwa);
    _polaczenie.unregisterObject(QString(lacze::SciezkaObiektu));
    delete _obiekt;
    _obiekt = nullptr;
}

// Sends one call without blocking and hands the answer to AOdpowiedz, which may be empty when
// nobody needs it. An error or a timeout arrives the same way, as an ErrorMessage, so callers that
// count or mark pending calls get their callback in those cases too. The watcher is a child of
// this object, which is how Zamknij finds the pending ones.
void TLacze::Wywolaj(const QString &ACel, const QString &AMetoda, const QList<QVariant> &AArgumenty,
                     int ACzasMs, FOdpowiedz AOdpowiedz)
{
    // The target decides the path and interface: the bus itself has its own, every participant
    // uses those of the link.
    const bool magistrala = ACel == Magistrala;
    QDBusMessage m =
        QDBusMessage::createMethodCall(ACel, magistrala ? SciezkaMagistrali : QString(lacze::SciezkaObiektu),
                                       magistrala ? Magistrala : QString(lacze::Interfejs), AMetoda);
    m.setArguments(AArgumenty);
    auto *obserwator = new QDBusPendingCallWatcher(_polaczenie.asyncCall(m, ACzasMs), this);
    connect(obserwator, &QDBusPendingCallWatcher::finished, this,
            [obserwator, odp = std::move(AOdpowiedz)](QDBusPendingCallWatcher *) {
                // Deleted later because this code runs inside the watcher's own signal and still
                // takes the reply from it.
                obserwator->deleteLater();
                if (odp)
                    odp(obserwator->reply());
            });
}

// ------------------------------------------------------------------ discovery

void TLacze::Poznaj(const QString &ANazwa, bool APoczatkowy)
{
    // Skipping our own name keeps this instance out of _profile, which CzyJestemJedyna relies on.
    // The dot after the prefix keeps out names that merely begin with the same letters.
    if (!_uruchomione || ANazwa == _nazwa ||
        !ANazwa.startsWith(QString(lacze::PrefiksNazwy) + QLatin1Char('.')) || _pytane.contains(ANazwa))
        return;
    for (const TProfil &p : std::as_const(_profile))
        if (p.Nazwa == ANazwa)
            return;
    // Numbers this question. If the name changes hands before the answer comes, the same name is
    // asked again under a higher number and the late answer of the former owner no longer matches.
    const quint64 runda = ++_runda;
    _pytane.insert(ANazwa, runda);
    if (APoczatkowy)
        ++_pytanePoczatkowo;
    Wywolaj(ANazwa, QStringLiteral("Profil"), {}, CzasPrzedstawienia,
            [this, ANazwa, runda, APoczatkowy](const QDBusMessage &AOdp) {
                if (_pytane.value(ANazwa) == runda) {
                    _pytane.remove(ANazwa);
                    Poznano(ANazwa, AOdp);
                }
                // Counted down even for an outdated answer: a participant that left during the
                // search must not keep it waiting until the timer.
                if (APoczatkowy && --_pytanePoczatkowo == 0 && _listaPoczatkowa)
                    ZakonczAutoPolaczenie();
            });
}

// Accepts an answer of three texts: manager, profile and group, in that order. The group must
// match exactly, including letter case. Peers of any profile are recorded, and Paruj picks the
// estimating programs among them.
void TLacze::Poznano(const QString &ANazwa, const QDBusMessage &AOdp)
{
    // Whoever answers otherwise is not a participant: it is left alone.
    if (AOdp.type() != QDBusMessage::ReplyMessage || AOdp.signature() != QLatin1String("sss") ||
        AOdp.service().isEmpty())
        return;
    const QList<QVariant> a = AOdp.arguments();
    if (a.value(2).toString() != _grupa)
        return;
    TProfil p;
    p.Nazwa = ANazwa;
    // The unique name of the connection that answered. Later calls go to it, so they cannot reach
    // another program that takes over the registered name.
    p.Wlasciciel = AOdp.service();
    p.Menedzer = a.value(0).toString();
    p.Profil = a.value(1).toString();
    _profile.append(p);
    emit ZmienionoProfile();
    // During the first search pairing waits for ZakonczAutoPolaczenie; a participant that comes
    // after it is paired right away.
    if (_autoZakonczone)
        Paruj();
}

void TLacze::OnNameOwnerChanged(const QString &ANazwa, const QString &AStary, const QString &ANowy)
{
    if (!_uruchomione || !ANazwa.startsWith(QString(lacze::PrefiksNazwy) + QLatin1Char('.')))
        return;
    // A name handed over to another connection is a participant gone and
    // another one come: the new owner is asked who it is.
    if (!AStary.isEmpty())
        Zapomnij(ANazwa);
    // Must follow Zapomnij: while the old entry stood in _pytane or _profile, Poznaj would take
    // the name as known and return.
    if (!ANowy.isEmpty())
        Poznaj(ANazwa, false);
}

// Drops everything kept about a participant. Removing its keys from _czytane is what makes answers
// still on their way be ignored when they arrive.
void TLacze::Zapomnij(const QString &ANazwa)
{
    _pytane.remove(ANazwa);
    for (qsizetype i = 0; i < _profile.size(); ++i) {
        if (_profile[i].Nazwa != ANazwa)
            continue;
        // A copy taken out of the list, since the owner and profile are needed after the entry is
        // gone.
        const TProfil p = _profile.takeAt(i);
        if (p.Sparowany)
            PodepnijSygnal(p.Wlasciciel, false);
        for (const QString &z : {QString(lacze::ZasobPrzedmiar), QString(lacze::ZasobObmiar),
                                 QString(lacze::ZasobNazwaKosztorysu)}) {
            _czytane.remove(Klucz(p.Wlasciciel, z));
            _doPonowienia.remove(Klucz(p.Wlasciciel, z));
        }
        _przedmiary.remove(p.Wlasciciel);
        emit ZmienionoProfile();
        // Tested after the removal, so the signal means that no estimating program is left. With
        // two of them present, the first to leave causes just ZmienionoProfile.
        if (CzyKosztorys(p) && std::none_of(_profile.cbegin(), _profile.cend(),
                                            [this](const TProfil &q) { return CzyKosztorys(q); }))
            emit UtraconoKosztorys();
        return;
    }
}

// Judged by the participants known so far, and so by those of the same group. Before the first
// answers arrive the list is empty and the result is true.
bool TLacze::CzyJestemJedyna() const
{
    return std::none_of(_profile.cbegin(), _profile.cend(),
                        [](const TProfil &p) { return p.Profil == lacze::ProfilRysunku; });
}

bool TLacze::CzyKosztorys(const TProfil &AProfil) const
{
    return AProfil.Profil == lacze::ProfilKosztorysu;
}

// ------------------------------------------------------------------ pairing

void TLacze::ZakonczAutoPolaczenie()
{
    if (_autoZakonczone || !_uruchomione)
        return;
    _autoZakonczone = true;
    _timerAuto.stop();
    Paruj();
    emit ZakonczonoAutoPolaczenie();
}

bool TLacze::PodepnijSygnal(const QString &AWlasciciel, bool APodepnij)
{
    // Tied to the unique name: only that connection's signals arrive here,
    // whoever else claims to speak for the estimate.
    const QString sciezka(lacze::SciezkaObiektu), interfejs(lacze::Interfejs);
    const QString sygnal = QStringLiteral("ZasobZmieniony");
    return APodepnij ? _polaczenie.connect(AWlasciciel, sciezka, interfejs, sygnal, this,
                                           SLOT(OnZasobZmieniony(QString, QDBusMessage)))
                     : _polaczenie.disconnect(AWlasciciel, sciezka, interfejs, sygnal, this,
                                              SLOT(OnZasobZmieniony(QString, QDBusMessage)));
}

// May run again for each newcomer, because Sparowany skips the peers handled before.
void TLacze::Paruj()
{
    // Other instances of this program publish nothing and are never sent
    // anything: only estimating programs are paired.
    for (qsizetype i = 0; i < _profile.size(); ++i) {
        TProfil &p = _profile[i];
        if (p.Sparowany || !CzyKosztorys(p))
            continue;
        p.Sparowany = true;
        if (!PodepnijSygnal(p.Wlasciciel, true)) {
            emit Blad(QCoreApplication::translate("TLacze", "Nie można zasubskrybować przedmiaru od %1")
                          .arg(p.Nazwa));
            continue;
        }
        // Copies, so that nothing below depends on p staying in its place in _profile.
        const QString wlasciciel = p.Wlasciciel;
        const QString nazwa = p.Nazwa;
        // Sent after subscribing, so the change signal that brings the bill is not missed. The
        // bill is not read here: OnZasobZmieniony starts that read. The two captions are read
        // directly.
        Wywolaj(wlasciciel, QStringLiteral("DostarczTekst"),
                {QString(lacze::ZasobKomenda), QString(lacze::KomendaPrzedmiar)}, CzasKomendy, {});
        Czytaj(wlasciciel, QString(lacze::ZasobObmiar));
        Czytaj(wlasciciel, QString(lacze::ZasobNazwaKosztorysu));
        emit Sparowano(nazwa);
    }
}

void TLacze::WyslijKomende(const QString &AKomenda)
{
    if (!_uruchomione)
        return;
    // Goes to every paired estimating program. The callback holds a copy of the name because the
    // participant may be gone from _profile when the error arrives.
    for (const TProfil &p : std::as_const(_profile))
        if (p.Sparowany && CzyKosztorys(p))
            Wywolaj(p.Wlasciciel, QStringLiteral("DostarczTekst"), {QString(lacze::ZasobKomenda), AKomenda},
                    CzasKomendy, [this, nazwa = p.Nazwa](const QDBusMessage &AOdp) {
                        if (AOdp.type() == QDBusMessage::ErrorMessage)
                            emit Blad(QCoreApplication::translate("TLacze", "Komenda nie dotarła do %1: %2")
                                          .arg(nazwa, AOdp.errorMessage()));
                    });
}

// ------------------------------------------------------------------ resources

TLacze::TProfil *TLacze::Kosztorys(const QString &AWlasciciel)
{
    for (TProfil &p : _profile)
        if (p.Wlasciciel == AWlasciciel && p.Sparowany && CzyKosztorys(p))
            return &p;
    return nullptr;
}

void TLacze::OnZasobZmieniony(const QString &ANazwa, const QDBusMessage &AWiadomosc)
{
    // For a signal, service() is the sender's unique name, the same form as Wlasciciel. Resources
    // other than the three known names are ignored.
    if (!_uruchomione || !Kosztorys(AWiadomosc.service()))
        return;
    if (ANazwa == lacze::ZasobPrzedmiar || ANazwa == lacze::ZasobObmiar ||
        ANazwa == lacze::ZasobNazwaKosztorysu)
        Czytaj(AWiadomosc.service(), ANazwa);
}

// Starts a read, which stays marked in _czytane until Przeczytano. Three signals during one read
// leave a single mark in _doPonowienia, so one more read follows.
void TLacze::Czytaj(const QString &AWlasciciel, const QString &AZasob)
{
    // One read of a resource at a time, and at most one asked for meanwhile:
    // a peer that signals a thousand changes costs two reads at most.
    const QString klucz = Klucz(AWlasciciel, AZasob);
    if (_czytane.contains(klucz)) {
        _doPonowienia.insert(klucz);
        return;
    }
    _czytane.insert(klucz);
    // Captions are short and are fetched without asking for a description, as is the bill of a
    // peer known not to give one.
    if (AZasob != lacze::ZasobPrzedmiar || _przedmiary.value(AWlasciciel).BezOpisu) {
        Pobierz(AWlasciciel, AZasob, std::nullopt);
        return;
    }
    // The bill may be tens of megabytes: first asked what it is, and read only
    // when it is new and not too big.
    Wywolaj(AWlasciciel, QStringLiteral("OpisZasobu"), {AZasob}, CzasPrzedstawienia,
            [this, AWlasciciel, AZasob, klucz](const QDBusMessage &AOdp) {
                if (!_czytane.contains(klucz) || !Kosztorys(AWlasciciel)) {
                    _czytane.remove(klucz);
                    return;
                }
                // Creates the state when there is none, hence after the check above: a peer that
                // has left must not get a new entry.
                TStanPrzedmiaru &stan = _przedmiary[AWlasciciel];
                if (AOdp.type() == QDBusMessage::ReplyMessage && AOdp.signature() == QLatin1String("tt")) {
                    const quint64 wersja = AOdp.arguments().value(0).toULongLong();
                    const quint64 rozmiar = AOdp.arguments().value(1).toULongLong();
                    if (rozmiar > quint64(_maksymalnyRozmiar)) {
                        // Each bill too big is recorded once, however often it is announced.
                        if (stan.OdrzuconaWersja != wersja) {
                            stan.OdrzuconaWersja = wersja;
                            // A size above the signed range is cut to its maximum; converted
                            // directly, the largest unsigned value would be shown as -1.
                            ZaDuzy(AWlasciciel, qint64(std::min<quint64>(rozmiar, quint64(LLONG_MAX))));
                        }
                    } else if (!stan.Wersja || *stan.Wersja != wersja) {
                        // With version 7 read before, an answer of 7 fetches nothing and 8 comes
                        // here. The read stays marked, and Pobierz's callback ends it.
                        Pobierz(AWlasciciel, AZasob, wersja);
                        return;
                    }
                    // Nothing to fetch, but the read must still be closed, or later changes would
                    // just be put off for good.
                    Przeczytano(AWlasciciel, AZasob);
                    return;
                }
                // A peer of the first version of the link does not describe
                // its resources: its bills are read and compared instead.
                if (AOdp.type() == QDBusMessage::ErrorMessage &&
                    AOdp.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
                    stan.BezOpisu = true;
                // A timeout or an unexpected answer comes here as well, without setting BezOpisu,
                // so the next change asks for the description again.
                Pobierz(AWlasciciel, AZasob, std::nullopt);
            });
}

void TLacze::Pobierz(const QString &AWlasciciel, const QString &AZasob, std::optional<quint64> AWersja)
{
    // The bill travels as bytes and gets the longer time limit; the captions travel as text.
    const bool strumien = AZasob == lacze::ZasobPrzedmiar;
    const QString klucz = Klucz(AWlasciciel, AZasob);
    Wywolaj(AWlasciciel, strumien ? QStringLiteral("CzytajStrumien") : QStringLiteral("CzytajTekst"),
            {AZasob}, strumien ? CzasOdczytu : CzasPrzedstawienia,
            [this, AWlasciciel, AZasob, klucz, AWersja](const QDBusMessage &AOdp) {
                // The peer may have left while the answer was on its way.
                if (!_czytane.contains(klucz) || !Kosztorys(AWlasciciel)) {
                    _czytane.remove(klucz);
                    return;
                }
                // The version is recorded only after a successful read. After a failure the old
                // one stays, and the next announcement of the same version fetches it again.
                if (Odczytano(AWlasciciel, AZasob, AOdp) && AWersja)
                    _przedmiary[AWlasciciel].Wersja = AWersja;
                Przeczytano(AWlasciciel, AZasob);
            });
}

void TLacze::Przeczytano(const QString &AWlasciciel, const QString &AZasob)
{
    const QString klucz = Klucz(AWlasciciel, AZasob);
    _czytane.remove(klucz);
    if (_doPonowienia.remove(klucz))
        Czytaj(AWlasciciel, AZasob);
}

// Every call reports the error, but PrzedmiarZaDuzy goes out once until an acceptable bill
// arrives. If versions 5 and 6 are both too big, there are two Blad signals and one
// PrzedmiarZaDuzy.
void TLacze::ZaDuzy(const QString &AWlasciciel, qint64 ARozmiar)
{
    emit Blad(QCoreApplication::translate("TLacze", "Przedmiar ma %1 bajtów, więcej niż %2")
                  .arg(ARozmiar)
                  .arg(_maksymalnyRozmiar));
    TStanPrzedmiaru &stan = _przedmiary[AWlasciciel];
    if (!stan.ZaDuzyZgloszony) {
        stan.ZaDuzyZgloszony = true;
        emit PrzedmiarZaDuzy(ARozmiar, _maksymalnyRozmiar);
    }
}

// Checks an answer and passes its content on. True means the content was accepted, including a
// bill equal to the last one, for which no signal is sent; false leaves the bill's version
// unrecorded.
bool TLacze::Odczytano(const QString &AWlasciciel, const QString &AZasob, const QDBusMessage &AOdp)
{
    if (AOdp.type() != QDBusMessage::ReplyMessage) {
        // A caption the estimate does not publish is simply not shown.
        if (AZasob == lacze::ZasobPrzedmiar)
            emit Blad(QCoreApplication::translate("TLacze", "Nie można odczytać przedmiaru: %1")
                          .arg(AOdp.errorMessage()));
        return false;
    }
    if (AZasob == lacze::ZasobPrzedmiar) {
        if (AOdp.signature() != QLatin1String("ay")) {
            emit Blad(QCoreApplication::translate("TLacze", "Przedmiar nie jest ciągiem bajtów"));
            return false;
        }
        const QByteArray bajty = AOdp.arguments().value(0).toByteArray();
        // Checked on the bytes received, because the size may not have been described beforehand
        // or may differ from what was announced. A byte-order mark counts towards it.
        if (bajty.size() > _maksymalnyRozmiar) {
            ZaDuzy(AWlasciciel, bajty.size());
            return false;
        }
        QByteArrayView widok(bajty);
        if (widok.startsWith("\xEF\xBB\xBF"))
            widok = widok.sliced(3);
        // QString::fromUtf8 would quietly replace damaged bytes with substitute characters, so
        // they are refused beforehand.
        if (!widok.isValidUtf8()) {
            emit Blad(QCoreApplication::translate("TLacze", "Przedmiar nie jest tekstem UTF-8"));
            return false;
        }
        // The same bill again (a peer that does not describe its bills, or
        // one that publishes the same bill under a new version) is not
        // decoded and read once more.
        TStanPrzedmiaru &stan = _przedmiary[AWlasciciel];
        // The seed is fixed at 0 so that hashes of separate reads can be compared. The mark is
        // already cut off: the same bill with and without it counts as equal.
        const size_t skrot = qHashBits(widok.data(), size_t(widok.size()), 0);
        // Reset for a repeated bill as well, so the next one too big is announced again.
        stan.ZaDuzyZgloszony = false;
        if (stan.Rozmiar == widok.size() && stan.Skrot == skrot)
            return true;
        stan.Rozmiar = widok.size();
        stan.Skrot = skrot;
        emit OdebranoPrzedmiar(QString::fromUtf8(widok));
        return true;
    }
    if (AOdp.signature() != QLatin1String("s")) {
        emit Blad(QCoreApplication::translate("TLacze", "Zasób %1 nie jest tekstem").arg(AZasob));
        return false;
    }
    const QString tekst = AOdp.arguments().value(0).toString();
    if (tekst.size() > MaksymalnaDlugoscTekstu) {
        emit Blad(QCoreApplication::translate("TLacze", "Zasób %1 jest za długi (%2 znaków)")
                      .arg(AZasob)
                      .arg(tekst.size()));
        return false;
    }
    // Unlike the bill, a caption is passed on after every read, even when its text has not
    // changed.
    if (AZasob == lacze::ZasobObmiar)
        emit ZmienionoObmiar(tekst);
    else
        emit ZmienionoNazweKosztorysu(tekst);
    return true;
}
