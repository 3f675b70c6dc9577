#include "persistence/PlikiRobocze.h"

#include "errors/Wyjatki.h"
#include "persistence/TPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
QByteArray Natywnie(const QString &ASciezka)
{
    return QFile::encodeName(ASciezka);
}

// Inode numbers are unique only within one device, so both fields are compared. One of the two
// files is held open by the caller, so its number cannot be reused by a new file meanwhile.
bool TenSam(const struct stat &A, const struct stat &B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// The twelve hexadecimal digits UtworzPlikObok puts in its names.
const QRegularExpression &WzorTymczasowego()
{
    // Compiled once, on first use. Group 1 is the name of the file being saved:
    // ".plan.json.0123456789ab.tmp" gives "plan.json", dots included, because only the last twelve
    // digits are split off.
    static const QRegularExpression wzor(QStringLiteral("^\\.(.+)\\.[0-9a-fA-F]{12}\\.tmp$"));
    return wzor;
}

// The names in AFolder (hidden ones too), without following anything.
QStringList Nazwy(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A null ACel accepts the temporaries of every file in the folder; otherwise the captured name
// must equal it exactly. Entries that are held, or cannot be removed, are not counted.
int UsunPorzuconeTymczasoweW(const QString &AFolder, const QString &ACel)
{
    int usuniete = 0;
    for (const QString &nazwa : Nazwy(AFolder)) {
        const auto dopasowanie = WzorTymczasowego().match(nazwa);
        if (!dopasowanie.hasMatch() || (!ACel.isNull() && dopasowanie.captured(1) != ACel))
            continue;
        if (UsunJesliPorzucony(AFolder + QLatin1Char('/') + nazwa))
            ++usuniete;
    }
    return usuniete;
}
} // namespace

bool ZablokujUtworzony(int AFd, const QString &ASciezka)
{
    // The wait may end because a sweep has just deleted the file and let go. The lock then
    // succeeds on a file without a name, which only the comparison below reveals. On false AFd
    // stays open and the caller closes it.
    while (::flock(AFd, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    struct stat otwarty
    {
    }, podSciezka{};
    return ::fstat(AFd, &otwarty) == 0 && ::lstat(Natywnie(ASciezka).constData(), &podSciezka) == 0 &&
           TenSam(otwarty, podSciezka);
}

bool UsunJesliPorzucony(const QString &ASciezka)
{
    const QByteArray sciezka = Natywnie(ASciezka);
    // O_NOFOLLOW: a link is never ours; O_NONBLOCK: a pipe someone placed does not hang us.
    const int fd = ::open(sciezka.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool usuniety = false;
    struct stat otwarty
    {
    }, podSciezka{};
    // The order matters: owner and type are checked before locking, and LOCK_NB skips a held file
    // instead of waiting for its holder. The path is looked up again only under the lock, since a
    // save may have renamed its temporary after the open; deleting by name would then hit whatever
    // stands there now.
    if (::fstat(fd, &otwarty) == 0 && otwarty.st_uid == ::geteuid() &&
        (S_ISREG(otwarty.st_mode) || S_ISDIR(otwarty.st_mode)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(sciezka.constData(), &podSciezka) == 0 && TenSam(otwarty, podSciezka)) {
        // Still held by us here, so a creator that raced us finds the name gone and picks another.
        usuniety = S_ISDIR(otwarty.st_mode) ? QDir(ASciezka).removeRecursively()
                                            : ::unlink(sciezka.constData()) == 0;
    }
    ::close(fd);
    return usuniety;
}

void UsunPorzuconeTymczasoweObok(const QString &ASciezka)
{
    // Only temporaries of this very file name are considered, so those of other files in the
    // folder stay.
    const QFileInfo info(ASciezka);
    UsunPorzuconeTymczasoweW(info.absolutePath(), info.fileName());
}

QString PrefiksFolderuRoboczego()
{
    return QStringLiteral("wymiarnia-");
}

namespace {
// Where the picture copies go while the data folder cannot be written: a folder
// of this user's alone in the system's temporary folder. Its name does not
// start with the working folders' prefix: the sweep of those would take the
// whole folder, held copies of a running instance included.
QString FolderZapasowy(bool AUtworz = true)
{
    const QString folder =
        QDir::tempPath() + QStringLiteral("/.wymiarnia-obrazy-%1").arg(static_cast<qulonglong>(::geteuid()));
    const QByteArray natywnie = Natywnie(folder);
    if (!AUtworz && !QFileInfo::exists(folder))
        return {};
    if (::mkdir(natywnie.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Somebody else's folder, or a link put in its place, is not ours to write into.
    struct stat info
    {
    };
    if (::lstat(natywnie.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 0077) != 0)
        return {};
    return folder;
}

QString FolderWDanych()
{
    try {
        const QString folder = QDir(TPaths::FolderDanych()).filePath(QStringLiteral("tmp"));
        if ((QFileInfo(folder).isDir() || QDir().mkpath(folder)) &&
            TPaths::PrzeszkodaZapisu(folder).isEmpty())
            return folder;
    } catch (const EBlad &) {
        // No data folder: the copies go elsewhere.
    }
    return {};
}
} // namespace

QString FolderPlikowTymczasowych()
{
    // A data folder that cannot be written must not keep a drawing from opening.
    QString folder = FolderWDanych();
    if (folder.isEmpty())
        folder = FolderZapasowy();
    if (folder.isEmpty())
        throw EBlad(QCoreApplication::translate("PlikiRobocze",
                                                "Nie udało się utworzyć folderu z plikami tymczasowymi"));
    return folder;
}

std::unique_ptr<TPlikZBlokada> TPlikZBlokada::Kopia(const QString &AZrodlo, const QString &AFolder,
                                                    const QString &ARozszerzenie)
{
    QString cel;
    // Captures cel by reference, so the message names the target of the latest attempt. The error
    // number is passed in before any other call can change errno.
    const auto blad = [&](int ANumer) {
        return EBlad(
            QCoreApplication::translate("PlikiRobocze", "Nie można skopiować obrazu '%1' do '%2': %3")
                .arg(AZrodlo, cel, OpisBleduSystemu(ANumer)));
    };
    const int zrodlo = ::open(Natywnie(AZrodlo).constData(), O_RDONLY | O_CLOEXEC);
    if (zrodlo < 0)
        throw blad(errno);
    int fd = -1;
    try {
        // Runs until a descriptor is both created and locked. A taken name (EEXIST) or a file lost
        // to a sweep before the lock costs one attempt and brings a new GUID; any other error ends
        // the copy at once.
        for (int proba = 0; fd < 0; ++proba) {
            cel = QDir(AFolder).filePath(QUuid::createUuid().toString(QUuid::Id128) + ARozszerzenie);
            fd = ::open(Natywnie(cel).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno != EEXIST || proba >= 100)
                    throw blad(errno);
                continue;
            }
            if (!ZablokujUtworzony(fd, cel)) {
                ::close(std::exchange(fd, -1));
                if (proba >= 100)
                    throw blad(EAGAIN);
            }
        }
        std::vector<char> bufor(size_t(1) << 20);
        for (;;) {
            const ssize_t n = ::read(zrodlo, bufor.data(), bufor.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw blad(errno);
            if (n == 0)
                break;
            // A write may take less than it was given: of 1000 bytes it may accept 600, and the
            // next turn sends the remaining 400.
            for (ssize_t zapisano = 0; zapisano < n;) {
                const ssize_t w = ::write(fd, bufor.data() + zapisano, size_t(n - zapisano));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0)
                    throw blad(errno);
                zapisano += w;
            }
        }
    } catch (...) {
        ::close(zrodlo);
        // A valid fd here means the file was created and locked by this call, so its name may be
        // removed. When every attempt failed fd is -1, and a file of someone else under that name
        // is left alone.
        if (fd >= 0) {
            ::unlink(Natywnie(cel).constData());
            ::close(fd);
        }
        throw;
    }
    ::close(zrodlo);
    return std::unique_ptr<TPlikZBlokada>(new TPlikZBlokada(cel, fd));
}

std::unique_ptr<TPlikZBlokada> TPlikZBlokada::Przenies(const QString &AZrodlo, const QString &AFolder,
                                                       const QString &ARozszerzenie)
{
    // A source that is itself a symbolic link fails here because of O_NOFOLLOW and goes to Kopia,
    // which follows the link and copies the target's contents.
    const int fd = ::open(Natywnie(AZrodlo).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Kopia(AZrodlo, AFolder, ARozszerzenie);
    // Locked before it gets its new name: the lock goes with the file.
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(fd);
            return Kopia(AZrodlo, AFolder, ARozszerzenie);
        }
    // Only a name already taken is worth another GUID. Other errors, such as a link across file
    // systems, would repeat for each name, so they lead straight to the copy, which leaves AZrodlo
    // in place.
    for (int proba = 0; proba < 100; ++proba) {
        const QString cel =
            QDir(AFolder).filePath(QUuid::createUuid().toString(QUuid::Id128) + ARozszerzenie);
        // A link never replaces a file of that name, as a rename would.
        if (::link(Natywnie(AZrodlo).constData(), Natywnie(cel).constData()) == 0) {
            ::unlink(Natywnie(AZrodlo).constData());
            return std::unique_ptr<TPlikZBlokada>(new TPlikZBlokada(cel, fd));
        }
        if (errno != EEXIST)
            break;
    }
    // Another file system, or one without links: the copy is the only way.
    ::close(fd);
    return Kopia(AZrodlo, AFolder, ARozszerzenie);
}

TPlikZBlokada::~TPlikZBlokada()
{
    // Removed while still held, so no sweep sees it unheld in between.
    ::unlink(Natywnie(_sciezka).constData());
    ::close(_fd);
}

int UsunPozostalosciPoAwarii()
{
    int usuniete = 0;
    const QString temp = QDir::tempPath();
    if (!temp.isEmpty())
        for (const QString &nazwa : Nazwy(temp))
            if (nazwa.startsWith(PrefiksFolderuRoboczego()) &&
                UsunJesliPorzucony(temp + QLatin1Char('/') + nazwa))
                ++usuniete;
    try {
        // The whole "tmp" folder is ours (and so is the one used while the data
        // folder could not be written): whatever nobody holds there is a lost picture copy.
        for (const QString &kopie : {FolderWDanych(), FolderZapasowy(false)}) {
            if (kopie.isEmpty())
                continue;
            for (const QString &nazwa : Nazwy(kopie))
                if (UsunJesliPorzucony(kopie + QLatin1Char('/') + nazwa))
                    ++usuniete;
        }
        usuniete += UsunPorzuconeTymczasoweW(TPaths::FolderDanych(), QString());
        usuniete += UsunPorzuconeTymczasoweW(TPaths::Sciezka(TRodzajSciezki::TRS_KopiaAwaryjna), QString());
    } catch (const std::exception &) {
        // No data folder (no name set, no home): nothing of ours can be there either.
    }
    return usuniete;
}
