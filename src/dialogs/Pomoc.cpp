/*
 * Finds the help page on disk and shows it in a single reusable window. OtworzPomoc asks
 * SciezkaPomocy for a readable page, then creates the window or takes the one still open, loads
 * the page and brings the window to the front. The window deletes itself when closed, and the
 * QPointer kept by Okno then turns null, which is how the next call knows to build a new one.
 */
#include "dialogs/Pomoc.h"

#include "persistence/Tlumaczenia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window of its own beside the main one: the user reads and draws at once.
class TOknoPomocy : public QWidget
{
public:
    // Qt::Window makes this a separate top-level window although it has a parent; the parent still
    // owns it and deletes it with itself.
    explicit TOknoPomocy(QWidget *ARodzic) : QWidget(ARodzic, Qt::Window)
    {
        setObjectName(QStringLiteral("oknoPomocy"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto *uklad = new QVBoxLayout(this);
        uklad->setContentsMargins(0, 0, 0, 0);
        Przegladarka = new QTextBrowser(this);
        Przegladarka->setObjectName(QStringLiteral("trescPomocy"));
        // Addresses on the web go to the desktop's browser, when there is one.
        Przegladarka->setOpenExternalLinks(true);
        Przegladarka->setAccessibleName(QCoreApplication::translate("Pomoc", "Pomoc"));
        uklad->addWidget(Przegladarka);
        // Connected before any page is loaded, so the first page sets the title too; later the
        // title follows the links the reader opens.
        connect(Przegladarka, &QTextBrowser::sourceChanged, this, [this] {
            const QString tytul = Przegladarka->documentTitle();
            setWindowTitle(tytul.isEmpty() ? QCoreApplication::translate("Pomoc", "Pomoc") : tytul);
        });
        auto *zamknij = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(zamknij, &QShortcut::activated, this, &QWidget::close);
        resize(820, 720);
    }

    QTextBrowser *Przegladarka;
};

QPointer<TOknoPomocy> &Okno()
{
    // Returned by reference because OtworzPomoc also stores the new window through it.
    static QPointer<TOknoPomocy> okno;
    return okno;
}

} // namespace

namespace Pomoc {

QString NazwaPliku(QLocale::Language AJezyk)
{
    return AJezyk == QLocale::Polish ? QStringLiteral("wymiarnia.html") : QStringLiteral("wymiarnia.en.html");
}

QLocale::Language JezykProgramu()
{
    return JezykDlaUzytkownika(QLocale::system().uiLanguages());
}

QString SciezkaPomocy(QLocale::Language AJezyk)
{
    const QDir programu(QCoreApplication::applicationDirPath());
    QStringList nazwy = {NazwaPliku(AJezyk)};
    if (AJezyk != QLocale::Polish)
        nazwy << NazwaPliku(QLocale::Polish);
    // Language comes before place: an English page in the share folder wins over a Polish one
    // beside the executable.
    for (const QString &nazwa : nazwy) {
        QStringList miejsca = {
            programu.filePath(nazwa),
            programu.filePath(QStringLiteral("../share/wymiarnia/") + nazwa),
        };
#ifdef WYMIARNIA_SOURCE_DIR
        miejsca << QDir(QStringLiteral(WYMIARNIA_SOURCE_DIR)).filePath(QStringLiteral("docs/") + nazwa);
#endif
        for (const QString &miejsce : miejsca) {
            const QFileInfo plik(miejsce);
            // The canonical path has no ".." or symbolic links, so the same page keeps giving the
            // same address for the comparison in OtworzPomoc.
            if (plik.isFile() && plik.isReadable())
                return plik.canonicalFilePath();
        }
    }
    return {};
}

bool OtworzPomoc(QWidget *AOkno)
{
    const QString sciezka = SciezkaPomocy();
    if (sciezka.isEmpty()) {
        QMessageBox::warning(AOkno, QCoreApplication::translate("Pomoc", "Pomoc"),
                             QCoreApplication::translate("Pomoc", "Nie znaleziono pliku pomocy %1.")
                                 .arg(NazwaPliku(JezykProgramu())));
        return false;
    }
    TOknoPomocy *okno = Okno();
    if (!okno) {
        okno = new TOknoPomocy(AOkno);
        Okno() = okno;
    }
    const QUrl adres = QUrl::fromLocalFile(sciezka);
    // Loading the same page again would lose the reader's place, so it is set only when another
    // page is showing.
    if (okno->Przegladarka->source() != adres)
        okno->Przegladarka->setSource(adres);
    // show() alone does not bring forward a window that is already visible behind others.
    okno->show();
    okno->raise();
    okno->activateWindow();
    return true;
}

} // namespace Pomoc
