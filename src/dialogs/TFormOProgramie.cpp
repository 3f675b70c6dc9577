#include "dialogs/TFormOProgramie.h"

#include <QDesktopServices>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#ifndef WYMIARNIA_VERSION
#define WYMIARNIA_VERSION ""
#endif

namespace {
// The maker's details shown in the box.
const QString AdresStrony = QStringLiteral("wymiarnia.example.org");
const QString AdresPomocy = QStringLiteral("pomoc.wymiarnia.example.org");
const QString Email = QStringLiteral("kontakt@wymiarnia.example.org");

QLabel *EtykietaAdresu(const QString &AAdres, QWidget *ARodzic)
{
    // The label shows the bare address; a click opens it with the web scheme in front.
    auto *etykieta =
        new QLabel(QStringLiteral("<a href=\"https://%1\">%1</a>").arg(AAdres.toHtmlEscaped()), ARodzic);
    etykieta->setTextFormat(Qt::RichText);
    etykieta->setTextInteractionFlags(Qt::TextBrowserInteraction);
    etykieta->setOpenExternalLinks(false);
    QObject::connect(etykieta, &QLabel::linkActivated, etykieta,
                     [](const QString &ALink) { QDesktopServices::openUrl(QUrl(ALink)); });
    return etykieta;
}
} // namespace

QString TFormOProgramie::FormatujWersje(const QString &AWersja)
{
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
    setWindowTitle(QStringLiteral("O programie..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *lblTytul = new QLabel(QStringLiteral("Wymiarnia"), this);
    lblTytul->setObjectName(QStringLiteral("lblTytul"));
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPixelSize(48);
    czcionka.setStyleStrategy(QFont::PreferAntialias);
    lblTytul->setFont(czcionka);
    lblTytul->setAlignment(Qt::AlignCenter);

    auto *grpProducent = new QGroupBox(QStringLiteral("Producent"), this);
    auto *producent = new QFormLayout(grpProducent);
    producent->addRow(QStringLiteral("Strona:"), EtykietaAdresu(AdresStrony, grpProducent));
    producent->addRow(QStringLiteral("Pomoc:"), EtykietaAdresu(AdresPomocy, grpProducent));
    auto *lblEmail = new QLabel(Email, grpProducent);
    lblEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    producent->addRow(QStringLiteral("E-mail:"), lblEmail);
    producent->addRow(new QLabel(QStringLiteral("Wszelkie prawa zastrzeżone."), grpProducent));

    auto *grpWersja = new QGroupBox(this);
    auto *wersja = new QHBoxLayout(grpWersja);
    wersja->addWidget(new QLabel(QStringLiteral("Wersja:"), grpWersja));
    lblWersja = new QLabel(grpWersja);
    lblWersja->setObjectName(QStringLiteral("lblWersja"));
    lblWersja->setTextInteractionFlags(Qt::TextSelectableByMouse);
    wersja->addWidget(lblWersja, 1);

    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setDefault(true);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(lblTytul);
    uklad->addWidget(grpProducent);
    uklad->addWidget(grpWersja);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(btnZamknij);
    uklad->addLayout(przyciski);
    setFixedSize(sizeHint().expandedTo(QSize(505, 251)));
}

void TFormOProgramie::showEvent(QShowEvent *AEvent)
{
    lblWersja->setText(WersjaProgramu());
    QDialog::showEvent(AEvent);
}

void TFormOProgramie::Pokaz(QWidget *AParent)
{
    TFormOProgramie okno(AParent);
    okno.exec();
}
