#pragma once
// The one-line value dialog: the real width or height of a plan is typed here.
// The value is meant to be a number; a point is taken for the decimal comma so
// users can type either.
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormZwrocNazwe : public QDialog
{
    Q_OBJECT
public:
    explicit TFormZwrocNazwe(QWidget *AParent = nullptr);

    QString Nazwa() const;
    void UstawNazwe(const QString &ANazwa);
    // The caption in front of the edit ("Nazwa:" unless set).
    QString Opis() const;
    void UstawOpis(const QString &AOpis);

    // Checks the edit's text the way leaving the edit and Enter do: every "."
    // becomes ",", and the result must read as a number in the user's number
    // format. A valid value is written back replaced; an invalid one shows
    // "Błędna wartość" beside the error icon. True when valid.
    bool Waliduj();
    bool CzyBlad() const;

    // The check itself, without touching any widget: the replaced text in
    // OTekst when ATekst reads as a number in ALocale.
    static bool SprawdzWartosc(const QString &ATekst, const QLocale &ALocale, QString &OTekst);

    // The width or height prompt: caption "Podaj wartość", Opis "Szerokość:" or
    // "Wysokość:", the current value filled in. True with the entered text in
    // OWartosc when the user confirmed.
    static bool ZapytajOWartosc(QWidget *AParent, const QString &AOpis, const QString &AWartosc,
                                QString &OWartosc);

protected:
    bool eventFilter(QObject *AObiekt, QEvent *AEvent) override;

private:
    void PokazBlad(bool ABlad);
    // Enter and Escape reach the dialog before any control sees them.
    bool ObsluzKlawisz(QKeyEvent *AEvent);

    QLabel *lblNazwa;
    QLineEdit *txtNazwa;
    QAction *_ikonaBledu;
    QLabel *lblBlad;
    QPushButton *btnOK;
    QPushButton *btnAnuluj;
    bool _blad = false;
};
