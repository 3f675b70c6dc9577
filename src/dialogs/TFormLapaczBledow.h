#pragma once
// "Nieobsłużony wyjątek": the dialog shown for an error that ends the program.
#include "errors/TBugLogger.h"
#include "errors/TLapaczBledowPresenter.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QProgressBar;

class TFormLapaczBledow : public QDialog, public ILapaczForm, public ILapaczBledowView
{
    Q_OBJECT
public:
    explicit TFormLapaczBledow(QWidget *AParent = nullptr);

    // Registers this dialog and the application's error box with the logger. The dialog
    // is created for each error, owned by AOknoGlowne; AUsunObslugeBledow detaches the
    // application's handler of unhandled errors.
    static void Zarejestruj(QWidget *AOknoGlowne, std::function<void()> AUsunObslugeBledow = {});

    // ILapaczForm
    void SetException(std::exception_ptr E) override;
    void Wyswietl() override;

    // ILapaczBledowView
    QString Komunikat() const override;
    void UstawKomunikat(const QString &AKomunikat) override;
    QString StackTrace() const override;
    void UstawStackTrace(const QString &AStackTrace) override;
    QString Opis() const override;
    void UstawOpis(const QString &AOpis) override;
    QString Email() const override;
    void UstawEmail(const QString &AEmail) override;
    void Zamknij() override;
    void KopiujDoSchowka(const QString &ATekst) override;
    void PokazInformacje(const QString &ATekst) override;
    void PokazWysylanie(bool AWysylanie) override;

    bool CzySzczegolyRozwiniete() const;
    void RozwinSzczegoly(bool ARozwin);

public slots:
    // The window's close button and Escape act as "Zamknij": the report is queued;
    // while reports are being sent, as "Anuluj".
    void reject() override;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    TLapaczBledowPresenter _presenter;
    int _startHeight = -1;
    bool _wysylanie = false;

    QLabel *cxLabel2;
    QPlainTextEdit *txtOpis;
    QLineEdit *txtEmail;
    QLabel *cxLabel1;
    QGroupBox *grpSzczegoly;
    QWidget *_szczegoly;
    QPlainTextEdit *txtKomunikat;
    QPlainTextEdit *txtStackTrace;
    QPushButton *btnDoSchowka;
    QPushButton *btnWyslij;
    QPushButton *btnZamknij;
    QPushButton *btnAnuluj;
    QProgressBar *pasekWysylania;
};
