#pragma once
// "O programie...": the program's name, its maker and the version it was built as.
#include <QDialog>

class QLabel;
class QPushButton;

class TFormOProgramie : public QDialog
{
    Q_OBJECT
public:
    explicit TFormOProgramie(QWidget *AParent = nullptr);

    // The product version as four numbers "%d.%d.%d.%d": AWersja split at the
    // dots, each of the first four parts read as an integer, 0 when missing or
    // not a number. An empty version gives an empty text.
    static QString FormatujWersje(const QString &AWersja);
    // The version this program was built as.
    static QString WersjaProgramu();

    // Shows the box modally.
    static void Pokaz(QWidget *AParent);

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    QLabel *lblWersja;
    QPushButton *btnZamknij;
};
