#pragma once
// The object every participant of the estimate link exports on its bus name:
// who it is (manager, profile, group), the resources it publishes with a
// signal when one changes, and the door through which a peer hands it a text
// resource. This program publishes nothing; the estimating program (and its
// stand-in in tools/) publishes the bill and its captions.
#include <QByteArray>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class TObiektLacza : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "pl.wymiarnia.Lacze")
public:
    // A text delivered by a peer: the resource's name, its value and the
    // sender's unique bus name.
    using FOnTekst =
        std::function<void(const QString &ANazwa, const QString &AWartosc, const QString &ANadawca)>;

    TObiektLacza(const QString &AMenedzer, const QString &AProfil, const QString &AGrupa,
                 QObject *AParent = nullptr);

    // Publishes (or replaces) a resource and tells the subscribers.
    void UstawStrumien(const QString &ANazwa, const QByteArray &AWartosc);
    void UstawTekst(const QString &ANazwa, const QString &AWartosc);
    void UstawOnTekst(FOnTekst AOnTekst) { _onTekst = std::move(AOnTekst); }

public Q_SLOTS:
    // ---- on the bus
    // The profile: manager text, profile text, group.
    Q_SCRIPTABLE QString Profil(QString &AProfil, QString &AGrupa);
    // A published resource's value; an error reply when there is none.
    Q_SCRIPTABLE QByteArray CzytajStrumien(const QString &ANazwa);
    Q_SCRIPTABLE QString CzytajTekst(const QString &ANazwa);
    // A peer hands over a text resource (this program's estimating peer gets "command").
    Q_SCRIPTABLE void DostarczTekst(const QString &ANazwa, const QString &AWartosc);
    // A published resource's version (it changes exactly when the value does)
    // and its size in bytes, so a peer need not read a value it has already
    // or one too big to take; an error reply when there is none.
    Q_SCRIPTABLE qulonglong OpisZasobu(const QString &ANazwa, qulonglong &ARozmiar);
    // The version of this interface the participant speaks (lacze::WersjaInterfejsu).
    Q_SCRIPTABLE uint Wersja();

public:
    // How many times peers read the resource (the stand-in reports it).
    int Odczyty(const QString &ANazwa) const { return _odczyty.value(ANazwa); }

Q_SIGNALS:
    Q_SCRIPTABLE void ZasobZmieniony(const QString &ANazwa);

private:
    QString _menedzer;
    QString _profil;
    QString _grupa;
    QHash<QString, QByteArray> _strumienie;
    QHash<QString, QString> _teksty;
    QHash<QString, quint64> _wersje;
    QHash<QString, int> _odczyty;
    FOnTekst _onTekst;
};
