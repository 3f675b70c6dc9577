/*
 * Builds the paths of the program's own files and makes the folders they need. Sciezka picks a
 * file name and joins it to FolderDanych, which combines the user's data base with the name given
 * to UstawNazweKatalogu; until that name is set, both throw EBlad. The name is the only shared
 * state and is guarded by a mutex. The two Przeszkoda methods report problems as text, and
 * WolnaNazwa supplies unused names for the write test and for temporary files.
 */
#include "persistence/TPaths.h"

#include "errors/Wyjatki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Set at start-up, read from the recovery-copy thread too.
QMutex g_blokada;
// Read and written only under g_blokada; empty means not set yet.
QString g_nazwa;

// Empty when no base can be found. With XDG_DATA_HOME set to "dane" and the home folder /home/u,
// the relative value is passed over and the result is /home/u/.local/share.
QString BazaDanychUzytkownika()
{
    QString baza = qEnvironmentVariable("XDG_DATA_HOME");
    // Relative values are to be ignored by the XDG rules.
    if (baza.isEmpty() || QDir::isRelativePath(baza)) {
        const QString dom = QDir::homePath();
        // Qt gives the root folder when it finds no home, so root counts as having none.
        if (dom.isEmpty() || dom == QDir::rootPath())
            return {};
        baza = dom + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(baza);
}

// Makes missing parent folders as well; a plain file already bearing the name leads to EBlad.
void UtworzFolder(const QString &AFolder)
{
    if (QFileInfo(AFolder).isDir())
        return;
    if (!QDir().mkpath(AFolder))
        throw EBlad(
            QCoreApplication::translate("TPaths", "0x0018: Nie można utworzyć katalogu '%1'").arg(AFolder));
}
} // namespace

void TPaths::UstawNazweKatalogu(const QString &ANazwa)
{
    QMutexLocker lock(&g_blokada);
    g_nazwa = ANazwa;
}

// Returns a copy taken under the lock, so the caller can use it after the lock is released.
QString TPaths::NazwaKatalogu()
{
    QMutexLocker lock(&g_blokada);
    return g_nazwa;
}

QString TPaths::FolderDanych()
{
    const QString nazwa = NazwaKatalogu();
    if (nazwa.isEmpty())
        throw EBlad(QCoreApplication::translate("TPaths", "Nie przypisana nazwa katalogu"));
    const QString baza = BazaDanychUzytkownika();
    if (baza.isEmpty())
        throw EBlad(
            QCoreApplication::translate("TPaths", "0x001A: Nie mozna uzyskać ścieżki do danych programu."));
    const QString folder = baza + QLatin1Char('/') + nazwa;
    UtworzFolder(folder);
    return folder;
}

QString TPaths::PrzeszkodaFolderuDanych()
{
    try {
        return PrzeszkodaZapisu(FolderDanych());
    } catch (const EBlad &E) {
        return E.Komunikat();
    }
}

// O_EXCL and O_NOFOLLOW make the test create a new file or fail, so it never opens an existing
// file or follows a link. The test file is removed at once.
QString TPaths::PrzeszkodaZapisu(const QString &AFolder)
{
    const QString proba =
        WolnaNazwa(AFolder, QStringLiteral(".zapis-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QByteArray natywnie = QFile::encodeName(proba);
    const int fd = ::open(natywnie.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return QCoreApplication::translate("TPaths", "Nie można zapisywać w katalogu '%1': %2")
            .arg(AFolder, OpisBleduSystemu(errno));
    ::close(fd);
    ::unlink(natywnie.constData());
    return {};
}

// For a program in /opt/w/bin this looks in /opt/w/share/wymiarnia; the canonical path returned
// has the ".." and any links resolved.
QString TPaths::PlikProgramu(const QString &ANazwa)
{
    const QFileInfo plik(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("../share/wymiarnia/") + ANazwa));
    return plik.isFile() ? plik.canonicalFilePath() : QString();
}

QString TPaths::Sciezka(TRodzajSciezki ARodzaj)
{
    QString plik;
    switch (ARodzaj) {
    case TRodzajSciezki::TRS_Historia:
        plik = QStringLiteral("historia.cfz");
        break;
    case TRodzajSciezki::TRS_Opcje:
        plik = QStringLiteral("opcje_wmr.cfz");
        break;
    case TRodzajSciezki::TRS_KopiaAwaryjna:
        plik = QStringLiteral("kopia_awaryjna");
        break;
    case TRodzajSciezki::TRS_ListaKopii:
        plik = QStringLiteral("kopieAwaryjne.cfz");
        break;
    case TRodzajSciezki::TRS_KolejkaBledow:
        plik = QStringLiteral("errqueue.log");
        break;
    case TRodzajSciezki::TRS_Otwierany:
        plik = QStringLiteral("otwierany.cfz");
        break;
    // TRS_PlikiTymczasowe also ends here, before FolderDanych has created anything.
    default:
        throw EBlad(QCoreApplication::translate("TPaths", "0x0017: Niepoprawny rodzaj ścieżki."));
    }
    const QString sciezka = FolderDanych() + QLatin1Char('/') + plik;
    // This is the one kind whose path is itself a folder.
    if (ARodzaj == TRodzajSciezki::TRS_KopiaAwaryjna)
        UtworzFolder(sciezka);
    return sciezka;
}

QString TPaths::PlikTymczasowy()
{
    return WolnaNazwa(QDir::tempPath(), QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

// If "plan.wmr" is taken, the next tries are "plan-00001.wmr" and "plan-00002.wmr". Only the last
// dot starts the extension, and a leading dot does not: ".zapis-ab" becomes ".zapis-ab-00001". The
// name is not reserved, so another process may still take it before it is used.
QString TPaths::WolnaNazwa(const QString &AFolder, const QString &ANazwa)
{
    const qsizetype kropka = ANazwa.lastIndexOf(QLatin1Char('.'));
    const QString rdzen = kropka > 0 ? ANazwa.left(kropka) : ANazwa;
    const QString rozszerzenie = kropka > 0 ? ANazwa.mid(kropka) : QString();
    QString sciezka = AFolder + QLatin1Char('/') + ANazwa;
    for (int licznik = 1; QFileInfo::exists(sciezka); ++licznik)
        sciezka = AFolder + QLatin1Char('/') + rdzen +
                  QStringLiteral("-%1").arg(licznik, 5, 10, QLatin1Char('0')) + rozszerzenie;
    return sciezka;
}
