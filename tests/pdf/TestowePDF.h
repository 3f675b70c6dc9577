#pragma once
// Small PDF files written by the tests themselves, byte for byte, so each case
// controls exactly the page box, rotation and content MuPDF sees.
#include <QByteArray>
#include <QList>
#include <QString>

struct TStronaTestowa
{
    QByteArray MediaBox = "0 0 100 200";
    int Obrot = 0;
    QByteArray Tresc;        // content stream
    QByteArray Zasoby;       // resource dictionary body, e.g. "/ExtGState << ... >>"
    bool BrakStrony = false; // counted by the page tree but missing from it (put it last)
};

struct TOpcjePDF
{
    // An /Encrypt dictionary whose user password is not empty: opening needs a password.
    bool ZHaslem = false;
};

QByteArray ZbudujPDF(const QList<TStronaTestowa> &AStrony, const TOpcjePDF &AOpcje = {});

// Writes ADane to AFolder/ANazwa and returns the path.
QString ZapiszPlik(const QString &AFolder, const QString &ANazwa, const QByteArray &ADane);
