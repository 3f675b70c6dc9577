#pragma once
// A question with a few answers shown as command links: a window title, a main
// instruction, a content text and the answers, each with an optional note
// under its caption.
#include <QDialog>
#include <QStringList>

class QCommandLinkButton;

class TFormZadanie : public QDialog
{
    Q_OBJECT
public:
    enum TIkona { TI_Brak, TI_Pytanie, TI_Ostrzezenie, TI_Blad, TI_Informacja };

    struct TPrzycisk
    {
        QString Tytul;
        QString Notka;
    };

    // The answers as one text: answers separated by a line feed, an answer's
    // caption from its note by a backslash followed by the letter n.
    static QList<TPrzycisk> RozbierzPrzyciski(const QString &APrzyciski);

    // ADomyslny: 0-based index of the answer that has the focus (Enter picks
    // it); AEscape: whether Escape and the close box dismiss the question.
    TFormZadanie(QWidget *AParent, const QString &ATytul, const QString &AInstrukcja, const QString &ATresc,
                 const QString &APrzyciski, int ADomyslny = 0, TIkona AIkona = TI_Pytanie,
                 bool AEscape = true);

    // The chosen answer's 0-based index, -1 while none was chosen.
    int Wybrany() const { return _wybrany; }
    QList<QCommandLinkButton *> Przyciski() const { return _przyciski; }

    // Shows the question modally and returns the chosen answer's 0-based
    // index, or -1 when it was dismissed without an answer.
    static int Zapytaj(QWidget *AParent, const QString &ATytul, const QString &AInstrukcja,
                       const QString &ATresc, const QString &APrzyciski, int ADomyslny = 0,
                       TIkona AIkona = TI_Pytanie, bool AEscape = true);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    QList<QCommandLinkButton *> _przyciski;
    int _wybrany = -1;
    bool _escape = true;
};

// Modal message boxes with a heading over the text and an OK button.
namespace Komunikaty {
void Blad(QWidget *AParent, const QString &ANaglowek, const QString &ATekst);
void Ostrzezenie(QWidget *AParent, const QString &ANaglowek, const QString &ATekst);
void Informacja(QWidget *AParent, const QString &ANaglowek, const QString &ATekst);
} // namespace Komunikaty
