#pragma once
// This program's end of the estimate link on the desktop session bus. It owns
// a bus name of its own, exports its profile, finds the other participants by
// their names (and notices through the bus itself when one leaves, also when
// it was killed), pairs with the estimating program of its group, and turns
// what that program publishes into signals on the user-interface thread.
//
// Nothing that comes over the bus is trusted: participants of another group
// are not even listed, bills and captions are taken only from a paired
// estimating program, sizes are checked before anything is decoded, and every
// call to a peer is asynchronous with a time-out, so a peer that hangs cannot
// freeze the window. Commands go only to estimating programs, never to
// another instance of this program.
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QDBusMessage;
class TObiektLacza;

class TLacze : public QObject
{
    Q_OBJECT
public:
    struct TProfil
    {
        QString Nazwa;      // the participant's bus name (prefix + suffix)
        QString Wlasciciel; // its unique connection name, which the bus never reuses
        QString Menedzer;
        QString Profil;
        bool Sparowany = false;
    };

    // Bills over this many bytes are refused before they are decoded (the bill
    // reader refuses the same size).
    static constexpr qsizetype DomyslnyMaksymalnyRozmiar = 64 * 1024 * 1024;
    // A caption is a line of text; anything longer is not one.
    static constexpr qsizetype MaksymalnaDlugoscTekstu = 4096;

    TLacze(const QDBusConnection &APolaczenie, const QString &AMenedzer, const QString &AProfil,
           const QString &AGrupa, QObject *AParent = nullptr);
    ~TLacze() override;
    TLacze(const TLacze &) = delete;
    TLacze &operator=(const TLacze &) = delete;

    // Takes a bus name, exports the profile and starts discovery; pairing runs
    // once every participant found has answered, after ACzasMs at the latest,
    // and again for each participant that comes later. False when there is no
    // bus or the name cannot be had (the program then works without the link).
    bool Uruchom(int ACzasMs = 1000);
    // Leaves the bus: nothing is received or sent afterwards.
    void Zamknij();

    // The text goes to every paired estimating program, in the order found.
    void WyslijKomende(const QString &AKomenda);
    // No other instance of this program (same group) is on the bus.
    bool CzyJestemJedyna() const;
    // The first round of discovery and pairing is over.
    bool CzyAutoPolaczenieZakonczone() const { return _autoZakonczone; }
    const QList<TProfil> &Profile() const { return _profile; }
    QString NazwaWlasna() const { return _nazwa; }
    QString Grupa() const { return _grupa; }
    void UstawMaksymalnyRozmiar(qsizetype ABajty) { _maksymalnyRozmiar = ABajty; }

Q_SIGNALS:
    void ZakonczonoAutoPolaczenie();
    // A participant of the group came or went.
    void ZmienionoProfile();
    // Right after pairing with an estimating program (its subscription and command 0 sent).
    void Sparowano(const QString &ANazwa);
    // The estimating program's bill, decoded from UTF-8.
    void OdebranoPrzedmiar(const QString &ATekst);
    void ZmienionoObmiar(const QString &ATekst);
    void ZmienionoNazweKosztorysu(const QString &ATekst);
    // The last estimating program of the group left the bus.
    void UtraconoKosztorys();
    // Something received was refused or a call failed; for the error record,
    // in the user's language.
    void Blad(const QString &AOpis);
    // The estimate's bill is bigger than the limit and was not taken (its
    // size and the limit in bytes); once until a bill is taken again.
    void PrzedmiarZaDuzy(qint64 ARozmiar, qint64 ALimit);

private Q_SLOTS:
    void OnNameOwnerChanged(const QString &ANazwa, const QString &AStary, const QString &ANowy);
    void OnZasobZmieniony(const QString &ANazwa, const QDBusMessage &AWiadomosc);

private:
    using FOdpowiedz = std::function<void(const QDBusMessage &)>;
    void Wywolaj(const QString &ACel, const QString &AMetoda, const QList<QVariant> &AArgumenty, int ACzasMs,
                 FOdpowiedz AOdpowiedz);
    void Poznaj(const QString &ANazwa, bool APoczatkowy);
    void Poznano(const QString &ANazwa, const QDBusMessage &AOdpowiedz);
    void Zapomnij(const QString &ANazwa);
    void ZakonczAutoPolaczenie();
    void Paruj();
    void Czytaj(const QString &AWlasciciel, const QString &AZasob);
    void Pobierz(const QString &AWlasciciel, const QString &AZasob, std::optional<quint64> AWersja);
    void Przeczytano(const QString &AWlasciciel, const QString &AZasob);
    // True when the value was taken (passed on, or the same as the last one).
    bool Odczytano(const QString &AWlasciciel, const QString &AZasob, const QDBusMessage &AOdpowiedz);
    void ZaDuzy(const QString &AWlasciciel, qint64 ARozmiar);
    TProfil *Kosztorys(const QString &AWlasciciel);
    bool CzyKosztorys(const TProfil &AProfil) const;
    bool PodepnijSygnal(const QString &AWlasciciel, bool APodepnij);

    QDBusConnection _polaczenie;
    QString _menedzer;
    QString _profil;
    QString _grupa;
    QString _nazwa;
    TObiektLacza *_obiekt = nullptr;
    QList<TProfil> _profile;
    // Names being asked who they are, with the round of asking: an answer from
    // a name that has left (or changed owner) since is dropped.
    QHash<QString, quint64> _pytane;
    quint64 _runda = 0;
    int _pytanePoczatkowo = 0;
    bool _listaPoczatkowa = false;
    bool _autoZakonczone = false;
    bool _uruchomione = false;
    QTimer _timerAuto;
    // Reads in flight and reads asked for meanwhile ("owner/resource"): a peer
    // that signals a thousand changes costs one read at a time.
    QSet<QString> _czytane;
    QSet<QString> _doPonowienia;
    // What is known of each paired estimate's bill (by its owner): the version
    // it described for the bill last taken, whether it describes its bills at
    // all (older peers do not), the size and hash of the bill last passed on,
    // and whether a bill too big has been reported since.
    struct TStanPrzedmiaru
    {
        std::optional<quint64> Wersja;
        std::optional<quint64> OdrzuconaWersja;
        bool BezOpisu = false;
        qsizetype Rozmiar = -1;
        size_t Skrot = 0;
        bool ZaDuzyZgloszony = false;
    };
    QHash<QString, TStanPrzedmiaru> _przedmiary;
    qsizetype _maksymalnyRozmiar = DomyslnyMaksymalnyRozmiar;
};
