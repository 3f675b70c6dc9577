/*
 * Builds the box shown for the program's name, licence and version. The constructor lays out all
 * widgets and fixes the size, but leaves the version label blank; showEvent fills it through
 * WersjaProgramu, which passes the build's version macro to FormatujWersje. Pokaz is the modal way
 * in and keeps nothing between calls.
 */
#include "dialogs/TFormOProgramie.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#ifndef WYMIARNIA_VERSION
// Keeps the file compiling when the build passes no version. A build that does pass one must give
// a quoted string literal, because WersjaProgramu wraps the macro in QStringLiteral.
#define WYMIARNIA_VERSION ""
#endif

namespace {
// Where the licence lies in an installed copy (Debian's place for a package's
// copyright file), and its text on the web.
const QString PlikLicencji = QStringLiteral("../share/doc/wymiarnia/copyright");
const QString AdresLicencji = QStringLiteral("https://www.gnu.org/licenses/agpl-3.0.html");

} // namespace

QString TFormOProgramie::FormatujWersje(const QString &AWersja)
{
    // Text of blanks alone counts as empty too.
    if (AWersja.trimmed().isEmpty())
        return {};
    const QStringList czesci = AWersja.trimmed().split(QLatin1Char('.'));
    int liczby[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < czesci.size(); ++i) {
        bool ok = false;
        const int liczba = czesci[i].trimmed().toInt(&ok);
        liczby[i] = ok ? liczba : 0;
    }
    return QStringLiteral("%1.%2.%3.%4").arg(liczby[0]).arg(liczby[1]).arg(liczby[2]).arg(liczby[3]);
}

QString TFormOProgramie::WersjaProgramu()
{
    return FormatujWersje(QStringLiteral(WYMIARNIA_VERSION));
}

TFormOProgramie::TFormOProgramie(QWidget *AParent) : QDialog(AParent)
{
    setWindowTitle(QCoreApplication::translate("TFormOProgramie", "O programie..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *lblTytul = new QLabel(QStringLiteral("Wymiarnia"), this);
    lblTytul->setObjectName(QStringLiteral("lblTytul"));
    QFont czcionka(QStringLiteral("Tahoma"));
    // A size in pixels, unlike one in points, does not change with the desktop's font resolution.
    czcionka.setPixelSize(48);
    czcionka.setStyleStrategy(QFont::PreferAntialias);
    lblTytul->setFont(czcionka);
    lblTytul->setAlignment(Qt::AlignCenter);

    auto *lblOpis = new QLabel(
        QCoreApplication::translate("TFormOProgramie",
                                    "Przedmiar robót z rysunków budowlanych: pomiary w metrach i metrach "
                                    "kwadratowych na obrazie albo stronie rysunku PDF."),
        this);
    lblOpis->setWordWrap(true);
    lblOpis->setAlignment(Qt::AlignCenter);

    auto *grpLicencja = new QGroupBox(QCoreApplication::translate("TFormOProgramie", "Licencja"), this);
    auto *licencja = new QVBoxLayout(grpLicencja);
    const QFileInfo plik(QDir(QCoreApplication::applicationDirPath()).filePath(PlikLicencji));
    // The installed copy is preferred, so the link then works without a network. The address is
    // HTML-escaped before it goes into the href, since a path may hold characters such as "&";
    // translations of the text must keep both the %1 and the tags.
    const QString odnosnik =
        plik.isFile() ? QUrl::fromLocalFile(plik.canonicalFilePath()).toString() : AdresLicencji;
    auto *lblLicencja = new QLabel(
        QCoreApplication::translate(
            "TFormOProgramie",
            "Copyright © 2026 Twórcy Wymiarni.<br><br>"
            "Wymiarnia jest wolnym oprogramowaniem: możesz ją rozpowszechniać i zmieniać na warunkach "
            "<a href=\"%1\">Powszechnej Licencji Publicznej GNU Affero</a> w wersji 3 albo, według "
            "twojego wyboru, dowolnej późniejszej. Program rozpowszechniany jest BEZ JAKIEJKOLWIEK "
            "GWARANCJI, nawet domyślnej gwarancji PRZYDATNOŚCI HANDLOWEJ albo PRZYDATNOŚCI DO "
            "OKREŚLONYCH ZASTOSOWAŃ.<br><br>"
            "Program korzysta z bibliotek Qt, MuPDF (Artifex Software, AGPL-3.0), OpenCV, libdeflate, "
            "libarchive, Boost, Eigen, Clipper i nlohmann::json oraz z czcionek URW (z MuPDF) i DejaVu "
            "Sans; ich licencje wymienia plik copyright programu.")
            .arg(odnosnik.toHtmlEscaped()),
        grpLicencja);
    lblLicencja->setObjectName(QStringLiteral("lblLicencja"));
    lblLicencja->setWordWrap(true);
    lblLicencja->setTextFormat(Qt::RichText);
    // Makes the link usable by mouse and keyboard and the text selectable; with
    // setOpenExternalLinks the label hands the address to the desktop itself, so no slot is
    // needed.
    lblLicencja->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lblLicencja->setOpenExternalLinks(true);
    licencja->addWidget(lblLicencja);

    auto *grpWersja = new QGroupBox(this);
    auto *wersja = new QHBoxLayout(grpWersja);
    wersja->addWidget(new QLabel(QCoreApplication::translate("TFormOProgramie", "Wersja:"), grpWersja));
    lblWersja = new QLabel(grpWersja);
    lblWersja->setObjectName(QStringLiteral("lblWersja"));
    // Lets the user copy the version, for example into a message.
    lblWersja->setTextInteractionFlags(Qt::TextSelectableByMouse);
    wersja->addWidget(lblWersja, 1);

    btnZamknij = new QPushButton(QCoreApplication::translate("TFormOProgramie", "Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setDefault(true);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(lblTytul);
    uklad->addWidget(lblOpis);
    uklad->addWidget(grpLicencja);
    uklad->addWidget(grpWersja);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(btnZamknij);
    uklad->addLayout(przyciski);
    setMinimumWidth(505);
    // Comes last because sizeHint counts only what is already in the layout. The hint is raised to
    // at least 505 by 251 in each direction separately: 480 by 400 would become 505 by 400.
    setFixedSize(sizeHint().expandedTo(QSize(505, 251)));
}

void TFormOProgramie::showEvent(QShowEvent *AEvent)
{
    // Set before the base class handles the event, so the text is in place when the box appears.
    lblWersja->setText(WersjaProgramu());
    QDialog::showEvent(AEvent);
}

void TFormOProgramie::Pokaz(QWidget *AParent)
{
    // Lives on the stack: exec() blocks until the box is closed, and the destructor then takes it
    // off its parent's list of children. The result is ignored, as there is nothing to confirm.
    TFormOProgramie okno(AParent);
    okno.exec();
}
