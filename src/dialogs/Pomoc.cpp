/*
 * Finds the HTML help page on disk and hands it to an opener, telling the user when either step
 * fails. OtworzPomoc gets the path from SciezkaPomocy and passes it as a URL to the function set
 * by UstawOtwieracz, or to the desktop when that function is empty. The function is shared by the
 * whole process.
 */
#include "dialogs/Pomoc.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {
// Returns a reference, so UstawOtwieracz can assign through it; the static is created empty on
// first use.
std::function<bool(const QUrl &)> &Otwieracz()
{
    static std::function<bool(const QUrl &)> otwieracz;
    return otwieracz;
}
} // namespace

namespace Pomoc {

QString NazwaPliku()
{
    return QStringLiteral("wymiarnia.html");
}

QString SciezkaPomocy()
{
    const QDir programu(QCoreApplication::applicationDirPath());
    // The order is the priority: a readable page beside the executable wins over an installed one.
    QStringList miejsca = {
        programu.filePath(NazwaPliku()),
        programu.filePath(QStringLiteral("../share/wymiarnia/") + NazwaPliku()),
    };
#ifdef WYMIARNIA_SOURCE_DIR
    miejsca << QDir(QStringLiteral(WYMIARNIA_SOURCE_DIR)).filePath(QStringLiteral("docs/") + NazwaPliku());
#endif
    for (const QString &miejsce : miejsca) {
        const QFileInfo plik(miejsce);
        if (plik.isFile() && plik.isReadable())
            return plik.canonicalFilePath();
    }
    return {};
}

bool OtworzPomoc(QWidget *AOkno)
{
    const QString sciezka = SciezkaPomocy();
    if (sciezka.isEmpty()) {
        QMessageBox::warning(
            AOkno, QCoreApplication::translate("Pomoc", "Pomoc"),
            QCoreApplication::translate("Pomoc", "Nie znaleziono pliku pomocy %1.").arg(NazwaPliku()));
        return false;
    }
    // The path is absolute with ".." and links resolved: from /usr/bin, ../share/wymiarnia gives
    // /usr/share/wymiarnia/wymiarnia.html.
    const QUrl adres = QUrl::fromLocalFile(sciezka);
    const bool ok = Otwieracz() ? Otwieracz()(adres) : QDesktopServices::openUrl(adres);
    if (!ok)
        QMessageBox::warning(
            AOkno, QCoreApplication::translate("Pomoc", "Pomoc"),
            QCoreApplication::translate("Pomoc", "Nie udało się otworzyć pliku pomocy %1.").arg(sciezka));
    return ok;
}

void UstawOtwieracz(std::function<bool(const QUrl &)> AOtwieracz)
{
    Otwieracz() = std::move(AOtwieracz);
}

} // namespace Pomoc
