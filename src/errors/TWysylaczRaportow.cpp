/*
 * Posts reports as JSON to the configured address and waits for the answer in a nested event loop.
 * Wyslij and WyslijWiecej build the body and hand it to Przeslij, which returns normally only
 * after a 2xx answer and otherwise throws. While it waits, g_przerwij holds a callback into its
 * local variables, through which Przerwij can abort the request from an event handler.
 */
#include "errors/TWysylaczRaportow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Judges by the text of the host alone, without a name lookup: "localhost" in any letter case or a
// literal loopback address. Another name that resolves to this computer does not count.
bool CzyLokalny(const QUrl &AUrl)
{
    const QString host = AUrl.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress adres(host);
    return !adres.isNull() && adres.isLoopback();
}

// What may appear in a report about the address: no user name, password or query.
QString Pokaz(const QUrl &AUrl)
{
    return AUrl.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// The sending in progress, for Przerwij; only ever one, on the user-interface thread.
std::function<void()> g_przerwij;

void Przeslij(const QByteArray &ATresc)
{
    const QUrl adres = TWysylaczRaportow::Adres();

    QNetworkAccessManager siec;
    // A configured proxy would take a loopback address to mean its own machine, so local requests
    // go directly.
    if (CzyLokalny(adres))
        siec.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest zadanie(adres);
    zadanie.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Reports go only where the setting says, never where an answer points to.
    zadanie.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Declared after the manager, so the reply is destroyed first; the manager is its parent and
    // would otherwise delete it as well.
    std::unique_ptr<QNetworkReply> odpowiedz(siec.post(zadanie, ATresc));
    bool poCzasie = false;
    bool przerwane = false;
    QEventLoop petla;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(odpowiedz.get(), &QNetworkReply::finished, &petla, &QEventLoop::quit);
    // The flag is set before abort, because abort makes the reply emit finished, which quits the
    // loop.
    QObject::connect(&limit, &QTimer::timeout, &petla, [&] {
        poCzasie = true;
        odpowiedz->abort();
    });
    // A reply that has already finished would not emit finished again, and the loop would have
    // nothing to end it.
    if (!odpowiedz->isFinished()) {
        limit.start(TWysylaczRaportow::LimitCzasuMs);
        g_przerwij = [&] {
            przerwane = true;
            odpowiedz->abort();
        };
        // The error dialog stays usable meanwhile: it shows the progress and
        // offers only "Anuluj", which comes back here through Przerwij.
        petla.exec();
        // The callback refers to locals of this call, so it must be gone before they are.
        g_przerwij = nullptr;
    }
    limit.stop();

    // Both flags are checked before the reply itself, since an aborted reply carries a
    // cancellation error that would hide the real cause.
    if (przerwane)
        throw EBladWysylania(
            QCoreApplication::translate("TWysylaczRaportow", "Wysyłanie raportu do %1 zostało przerwane.")
                .arg(Pokaz(adres)));
    if (poCzasie)
        throw EBladWysylania(
            QCoreApplication::translate("TWysylaczRaportow",
                                        "Serwer raportów błędów %1 nie odpowiedział w ciągu %2 s.")
                .arg(Pokaz(adres))
                .arg(TWysylaczRaportow::LimitCzasuMs / 1000));
    // A server that answered is reported by its status; otherwise by the network error.
    const int kod = odpowiedz->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP status the attribute converts to 0 and the next check handles it. Redirects
    // are not followed, so a 302 fails here with its own number.
    if (kod != 0 && (kod < 200 || kod > 299))
        throw EBladWysylania(QCoreApplication::translate("TWysylaczRaportow",
                                                         "Serwer raportów błędów %1 odpowiedział kodem %2.")
                                 .arg(Pokaz(adres))
                                 .arg(kod));
    // Also catches a 200 whose connection broke before the end of the body. Qt's error text can
    // quote the requested address, so that is replaced by the shortened form.
    if (odpowiedz->error() != QNetworkReply::NoError || kod == 0)
        throw EBladWysylania(
            QCoreApplication::translate("TWysylaczRaportow", "Nie udało się wysłać raportu błędu do %1: %2")
                .arg(Pokaz(adres), odpowiedz->errorString().replace(adres.toString(), Pokaz(adres))));
}

} // namespace

// Only starts the abort; the exception is thrown in Przeslij once its loop has ended.
void TWysylaczRaportow::Przerwij()
{
    if (g_przerwij)
        g_przerwij();
}

// Read from the environment at each sending; a value of nothing but spaces counts as not set.
QUrl TWysylaczRaportow::Adres()
{
    const QString tekst = qEnvironmentVariable(ZmiennaAdresu).trimmed();
    if (tekst.isEmpty())
        throw EBladWysylania(
            QCoreApplication::translate("TWysylaczRaportow",
                                        "Nie ustawiono adresu wysyłania raportów błędów (zmienna %1).")
                .arg(QString::fromLatin1(ZmiennaAdresu)));
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it into
    // something the user did not write.
    const QUrl adres(tekst, QUrl::StrictMode);
    const QString schemat = adres.scheme().toLower();
    const bool dozwolony =
        adres.isValid() && !adres.host().isEmpty() &&
        (schemat == QStringLiteral("https") || (schemat == QStringLiteral("http") && CzyLokalny(adres)));
    if (!dozwolony)
        throw EBladWysylania(
            QCoreApplication::translate("TWysylaczRaportow",
                                        "Niedozwolony adres wysyłania raportów błędów: '%1' (wymagany https; "
                                        "http tylko na tym komputerze).")
                .arg(adres.isValid() ? Pokaz(adres) : QStringLiteral("?")));
    return adres;
}

QByteArray TWysylaczRaportow::TrescJednego(const TBWstepnyRaport &ARaport)
{
    return QByteArrayLiteral("{\"Raport\":") + QByteArray::fromStdString(TBugLogger::DoLinii(ARaport)) + '}';
}

// DoLinii gives complete JSON objects, so joining them with commas is enough: reports A and B give
// [A,B] with Ilosc 2, an empty list gives [] with 0.
QByteArray TWysylaczRaportow::TrescWielu(const QList<TBWstepnyRaport> &ARaporty)
{
    QByteArray tresc = QByteArrayLiteral("{\"Raporty\":[");
    for (qsizetype i = 0; i < ARaporty.size(); ++i) {
        if (i > 0)
            tresc += ',';
        tresc += QByteArray::fromStdString(TBugLogger::DoLinii(ARaporty[i]));
    }
    tresc += QByteArrayLiteral("],\"Ilosc\":") + QByteArray::number(ARaporty.size()) + '}';
    return tresc;
}

void TWysylaczRaportow::Wyslij(const TBWstepnyRaport &ARaport)
{
    Przeslij(TrescJednego(ARaport));
}

// One request carries the whole list, so the caller learns of one success or one failure for all
// of it.
void TWysylaczRaportow::WyslijWiecej(const QList<TBWstepnyRaport> &ARaporty)
{
    Przeslij(TrescWielu(ARaporty));
}
