/*
 * Keeps published byte streams and texts in memory by name and serves them over D-Bus. Publishing
 * stores the value, raises the name's version if the content differs, then emits a signal carrying
 * only the name, so peers call back for the description or value. Both kinds share one version
 * table. Text delivered by a peer bypasses this storage and goes straight to the registered
 * handler.
 */
#include "estimate/link/TObiektLacza.h"

#include "estimate/link/StaleLacza.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace {
const QString BrakZasobu = QStringLiteral("pl.wymiarnia.Lacze.Error.BrakZasobu");
} // namespace

TObiektLacza::TObiektLacza(const QString &AMenedzer, const QString &AProfil, const QString &AGrupa,
                           QObject *AParent)
    : QObject(AParent), _menedzer(AMenedzer), _profil(AProfil), _grupa(AGrupa)
{
}

void TObiektLacza::UstawStrumien(const QString &ANazwa, const QByteArray &AWartosc)
{
    const auto it = _strumienie.constFind(ANazwa);
    // Compared before the insert overwrites the old value: publishing A, A, B gives versions 1, 1,
    // 2, yet signals three times.
    if (it == _strumienie.cend() || *it != AWartosc)
        ++_wersje[ANazwa];
    _strumienie.insert(ANazwa, AWartosc);
    emit ZasobZmieniony(ANazwa);
}

void TObiektLacza::UstawTekst(const QString &ANazwa, const QString &AWartosc)
{
    const auto it = _teksty.constFind(ANazwa);
    if (it == _teksty.cend() || *it != AWartosc)
        ++_wersje[ANazwa];
    _teksty.insert(ANazwa, AWartosc);
    emit ZasobZmieniony(ANazwa);
}

QString TObiektLacza::Profil(QString &AProfil, QString &AGrupa)
{
    AProfil = _profil;
    AGrupa = _grupa;
    return _menedzer;
}

QByteArray TObiektLacza::CzytajStrumien(const QString &ANazwa)
{
    const auto it = _strumienie.constFind(ANazwa);
    if (it == _strumienie.cend()) {
        // An in-process caller has no message to answer and just gets an empty value.
        if (calledFromDBus())
            sendErrorReply(BrakZasobu, ANazwa);
        return {};
    }
    ++_odczyty[ANazwa];
    return *it;
}

qulonglong TObiektLacza::OpisZasobu(const QString &ANazwa, qulonglong &ARozmiar)
{
    if (const auto s = _strumienie.constFind(ANazwa); s != _strumienie.cend()) {
        ARozmiar = qulonglong(s->size());
    } else if (const auto t = _teksty.constFind(ANazwa); t != _teksty.cend()) {
        // Bytes in UTF-8, not QString length: "żółw" counts 7, not 4.
        ARozmiar = qulonglong(t->toUtf8().size());
    } else {
        if (calledFromDBus())
            sendErrorReply(BrakZasobu, ANazwa);
        ARozmiar = 0;
        return 0;
    }
    return _wersje.value(ANazwa);
}

QString TObiektLacza::CzytajTekst(const QString &ANazwa)
{
    const auto it = _teksty.constFind(ANazwa);
    if (it == _teksty.cend()) {
        if (calledFromDBus())
            sendErrorReply(BrakZasobu, ANazwa);
        return {};
    }
    return *it;
}

void TObiektLacza::DostarczTekst(const QString &ANazwa, const QString &AWartosc)
{
    // The sender is empty for an in-process call; without a handler the text is dropped.
    if (_onTekst)
        _onTekst(ANazwa, AWartosc, calledFromDBus() ? message().service() : QString());
}

uint TObiektLacza::Wersja()
{
    return lacze::WersjaInterfejsu;
}
