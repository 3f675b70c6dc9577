#pragma once
// The name and colour of an element. Colours are the window-system kind the
// controller hands out: blue, green, red from the high byte down, no alpha.
#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormNazwaIKolor : public QDialog
{
    Q_OBJECT
public:
    explicit TFormNazwaIKolor(QWidget *AParent = nullptr);

    QString Nazwa() const;
    void UstawNazwe(const QString &ANazwa);
    // The caption in front of the name ("Nazwa:").
    QString Opis() const;
    void UstawOpis(const QString &AOpis);
    // The chosen colour, 0x00BBGGRR. A colour outside the palette is offered
    // as an extra swatch, so confirming without a new choice keeps it.
    std::uint32_t Kolor() const;
    void UstawKolor(std::uint32_t AKolor);

    // The palette's colours, row by row, as 0x00BBGGRR.
    static QList<std::uint32_t> Paleta();
    static QColor DoQColor(std::uint32_t AKolor);
    static std::uint32_t ZQColor(const QColor &AKolor);

    // Shows the dialog modally with the values filled in; true with the new
    // values in ONazwa and OKolor when the user confirmed.
    static bool Zapytaj(QWidget *AParent, const QString &ANazwa, std::uint32_t AKolor, QString &ONazwa,
                        std::uint32_t &OKolor);

protected:
    bool eventFilter(QObject *AObiekt, QEvent *AEvent) override;

private:
    QToolButton *DodajProbke(std::uint32_t AKolor, int AWiersz, int AKolumna);

    QLabel *lblNazwa;
    QLineEdit *txtNazwa;
    QWidget *dxColor;
    QGridLayout *_siatkaKolorow;
    QButtonGroup *_grupaKolorow;
    QToolButton *_probkaWlasna = nullptr;
    QPushButton *btnOK;
    QPushButton *btnAnuluj;
    std::uint32_t _kolor = 0xFFFFFF;
};
