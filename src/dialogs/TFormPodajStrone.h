#pragma once
// "Podaj numer strony": which page of a PDF to import, and at what resolution.
#include "pdf/TPodajStrone.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFormPodajStrone : public QDialog, public TPodajStrone
{
    Q_OBJECT
public:
    explicit TFormPodajStrone(QWidget *AParent = nullptr);

    void UstawWartosc(int AWartosc) override;
    void UstawMax(int AMax) override;
    void UstawDPI(int ADPI) override;
    void UstawTekstStron(const QString &ATekst) override;
    // Shows the dialog modally; true when closed with OK.
    bool PokazModalnie() override;

    // The factory the PDF import takes: a dialog owned by AOkno for one use.
    static std::unique_ptr<IPodajStrone> Utworz(QWidget *AOkno);

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    void Synchronizuj();

    QLabel *lblNrStrony;
    QSpinBox *txtNrStrony;
    QSpinBox *txtDPI;
    QLabel *lblStrony;
    QLineEdit *txtStrony;
    QPushButton *btnOK;
    QPushButton *btnAnuluj;
};
