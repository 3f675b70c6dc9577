#pragma once
// "Skala rysunku": the scale a drawing is printed at ("1:100", the common
// ones offered) and the resolution of its picture, known for a PDF page and
// given by the user for a scan. Together they calibrate the sheet.
#include <QDialog>

class QLineEdit;
class QDoubleSpinBox;
class QLabel;

class TFormSkalaRysunku : public QDialog
{
public:
    explicit TFormSkalaRysunku(QWidget *AParent = nullptr);

    QString Skala() const;
    void UstawSkale(const QString &ASkala);
    double Dpi() const;
    // ADpi 0: the resolution is not known (a photo, a scan) and the user gives it.
    void UstawDpi(double ADpi);

    // The scales printed on most building drawings, finest detail first.
    static QStringList SkaleTypowe();

    // The dialog filled in; true with the chosen scale and resolution.
    static bool Zapytaj(QWidget *AParent, double ADpi, QString &OSkala, double &ODpi);

private:
    QLineEdit *_skala;
    QDoubleSpinBox *_dpi;
    QLabel *_opisDpi;
};
