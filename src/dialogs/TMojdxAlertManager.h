#pragma once
// Transient alerts: short confirmations that need no answer, shown in a small
// borderless window at a corner of the main window (or of the desktop) and
// closed by themselves after a few seconds. Several open alerts stack.
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

enum TAlertPolozenie {
    TAP_ZgodnieZUstawieniami, // the manager's own placement: the desktop's bottom-right corner
    TAP_Okno_LG,              // main window, top left
    TAP_Okno_PG,              // main window, top right
    TAP_Okno_PD,              // main window, bottom right
    TAP_Okno_LD,              // main window, bottom left
    TAP_LG,                   // desktop, top left
    TAP_PG,                   // desktop, top right
    TAP_PD,                   // desktop, bottom right
    TAP_LD,                   // desktop, bottom left
};

// One alert window: a caption in bold over the text, optionally an icon.
class TOknoAlertu : public QWidget
{
    Q_OBJECT
public:
    TOknoAlertu(const QString &ATytul, const QString &ATresc, const QIcon &AIkona, int AWidth);
    QString Tytul() const;
    QString Tresc() const;

signals:
    void Zamkniete(TOknoAlertu *AOkno);

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QLabel *lblTytul;
    QLabel *lblTresc;
};

class TMojdxAlertManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int CzasWyswietlania = 3000; // ms
    static constexpr int SzerokoscAlertu = 250;   // px

    // AOkno is the window the TAP_Okno_* positions refer to.
    explicit TMojdxAlertManager(QWidget *AOkno, QObject *AParent = nullptr);
    ~TMojdxAlertManager() override;

    // Shows one alert at APolozenie; AImageIndex -1 shows no icon (0 and above
    // pick an icon from the images set with UstawObrazy). Returns the alert's
    // window, which closes and deletes itself after the display time.
    TOknoAlertu *ShowMoj(const QString &ACaption, const QString &AText, TAlertPolozenie APolozenie,
                         int AImageIndex = -1);
    // The main window's alert: its bottom-right corner, no icon.
    TOknoAlertu *WyswietlAlert(const QString &ATytul, const QString &ATresc);

    void UstawObrazy(const QList<QIcon> &AObrazy) { _obrazy = AObrazy; }
    void UstawCzasWyswietlania(int AMs) { _czas = AMs; }
    int CzasWyswietlaniaMs() const { return _czas; }
    TAlertPolozenie Polozenie() const { return _polozenie; }
    // The alerts open now, oldest first.
    QList<TOknoAlertu *> Otwarte() const;
    void ZamknijWszystkie();

private:
    void Umiesc(TOknoAlertu *AAlert);

    QPointer<QWidget> _okno;
    TAlertPolozenie _polozenie = TAP_ZgodnieZUstawieniami;
    int _czas = CzasWyswietlania;
    QList<QIcon> _obrazy;
    QList<QPointer<TOknoAlertu>> _otwarte;
};
