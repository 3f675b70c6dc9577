#include "persistence/PlikiTekstowe.h"

#include "errors/Wyjatki.h"
#include "persistence/PlikiRobocze.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray g_bom("\xEF\xBB\xBF", 3);

QString OpisBledu(int ANumer)
{
    return OpisBleduSystemu(ANumer);
}

QByteArray Natywnie(const QString &ASciezka)
{
    return QFile::encodeName(ASciezka);
}

void ZapiszWszystko(int AFd, const char *ADane, qint64 ADlugosc, const QString &ASciezka)
{
    while (ADlugosc > 0) {
        const ssize_t n = ::write(AFd, ADane, static_cast<size_t>(ADlugosc));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można zapisać pliku '%1': %2")
                            .arg(ASciezka, OpisBledu(errno)));
        }
        ADane += n;
        ADlugosc -= n;
    }
}
} // namespace

QByteArray DodajBom(const QByteArray &ATekstUtf8)
{
    return g_bom + ATekstUtf8;
}

QByteArray UsunBom(const QByteArray &ATekst)
{
    return ATekst.startsWith(g_bom) ? ATekst.mid(g_bom.size()) : ATekst;
}

QString CelZapisu(const QString &ASciezka)
{
    // Links are followed one at a time: the last one may point at a file not made yet.
    QString cel = QFileInfo(ASciezka).absoluteFilePath();
    for (int skok = 0; QFileInfo(cel).isSymLink(); ++skok) {
        if (skok >= 40)
            throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można zapisać pliku '%1': %2")
                            .arg(ASciezka, OpisBledu(ELOOP)));
        cel = QFileInfo(cel).symLinkTarget();
    }
    return cel;
}

int UtworzPlikObok(const QString &ASciezka, QString &OTymczasowy)
{
    const QFileInfo info(CelZapisu(ASciezka));
    // Temporaries of earlier saves of this file that a killed run left behind.
    UsunPorzuconeTymczasoweObok(info.absoluteFilePath());
    for (int proba = 0; proba < 100; ++proba) {
        // Hidden and clearly temporary, so a leftover after a power cut is recognisable.
        OTymczasowy = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                      QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
        const int fd =
            ::open(Natywnie(OTymczasowy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held from here to the rename, so another instance's sweep leaves it alone.
            if (ZablokujUtworzony(fd, OTymczasowy))
                return fd;
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można zapisać pliku '%1': %2")
                            .arg(ASciezka, OpisBledu(errno)));
    }
    throw EBlad(QCoreApplication::translate("PlikiTekstowe",
                                            "Nie można zapisać pliku '%1': brak wolnej nazwy tymczasowej")
                    .arg(ASciezka));
}

void PorzucPlikObok(int AFd, const QString &ATymczasowy)
{
    if (AFd >= 0)
        ::close(AFd);
    ::unlink(Natywnie(ATymczasowy).constData());
}

void ZakonczPlikObok(int AFd, const QString &ATymczasowy, const QString &ASciezka)
{
    QByteArray cel;
    try {
        cel = Natywnie(CelZapisu(ASciezka));
    } catch (...) {
        PorzucPlikObok(AFd, ATymczasowy);
        throw;
    }
    struct stat stary
    {
    };
    if (::stat(cel.constData(), &stary) == 0 && S_ISREG(stary.st_mode))
        ::fchmod(AFd, stary.st_mode & 07777);
    if (::fsync(AFd) != 0) {
        const int blad = errno;
        PorzucPlikObok(AFd, ATymczasowy);
        throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można zapisać pliku '%1': %2")
                        .arg(ASciezka, OpisBledu(blad)));
    }
    // Renamed while still held: closed first, it would look abandoned to a sweep.
    if (::rename(Natywnie(ATymczasowy).constData(), cel.constData()) != 0) {
        const int blad = errno;
        PorzucPlikObok(AFd, ATymczasowy);
        throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można zapisać pliku '%1': %2")
                        .arg(ASciezka, OpisBledu(blad)));
    }
    // The data reached the disk with fsync; a failing close cannot take it back.
    ::close(AFd);
    // The rename itself must reach the disk too, or a crash may bring the old file back.
    const int folder = ::open(Natywnie(QFileInfo(QFile::decodeName(cel)).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ZapiszPlikAtomowo(const QString &ASciezka, const QByteArray &ADane)
{
    QString tymczasowy;
    const int fd = UtworzPlikObok(ASciezka, tymczasowy);
    try {
        ZapiszWszystko(fd, ADane.constData(), ADane.size(), ASciezka);
    } catch (...) {
        PorzucPlikObok(fd, tymczasowy);
        throw;
    }
    ZakonczPlikObok(fd, tymczasowy, ASciezka);
}

QByteArray CzytajPlikTekstowy(const QString &ASciezka)
{
    QFile plik(ASciezka);
    if (!plik.open(QIODevice::ReadOnly))
        throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można odczytać pliku '%1': %2")
                        .arg(ASciezka, plik.errorString()));
    const QByteArray dane = plik.readAll();
    if (plik.error() != QFileDevice::NoError)
        throw EBlad(QCoreApplication::translate("PlikiTekstowe", "Nie można odczytać pliku '%1': %2")
                        .arg(ASciezka, plik.errorString()));
    return UsunBom(dane);
}
