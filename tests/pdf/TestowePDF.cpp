/*
 * Builds a complete PDF in memory as numbered objects, then writes test bytes to disk. The objects
 * are collected first and joined afterwards, because the cross-reference table needs the byte
 * offset at which each one begins. Object numbers are fixed by position in the list, so the order
 * of the appends must match the numbers used in the references.
 */
#include "TestowePDF.h"

#include <QFile>

QByteArray ZbudujPDF(const QList<TStronaTestowa> &AStrony, const TOpcjePDF &AOpcje)
{
    // Objects: 1 catalog, 2 page tree, then a page and its content per page,
    // then the encryption dictionary when asked for.
    QList<QByteArray> obiekty;
    QByteArray dzieci;
    // Page i is object 3 + 2i and its content is the next number, so the second page (i = 1) is
    // object 5 with content 6.
    const int pierwsza = 3;
    for (int i = 0; i < AStrony.size(); ++i)
        if (!AStrony[i].BrakStrony)
            dzieci += QByteArray::number(pierwsza + 2 * i) + " 0 R ";
    obiekty << "<< /Type /Catalog /Pages 2 0 R >>";
    obiekty << "<< /Type /Pages /Kids [" + dzieci + "] /Count " + QByteArray::number(AStrony.size()) + " >>";
    for (int i = 0; i < AStrony.size(); ++i) {
        const TStronaTestowa &s = AStrony[i];
        obiekty << "<< /Type /Page /Parent 2 0 R /MediaBox [" + s.MediaBox + "] /Rotate " +
                       QByteArray::number(s.Obrot) + " /Resources << " + s.Zasoby + " >> /Contents " +
                       QByteArray::number(pierwsza + 2 * i + 1) + " 0 R >>";
        obiekty << "<< /Length " + QByteArray::number(s.Tresc.size()) + " >>\nstream\n" + s.Tresc +
                       "\nendstream";
    }
    // Zero can mean "not encrypted" because object numbers start at 1.
    int szyfr = 0;
    if (AOpcje.ZHaslem) {
        // Revision 2 RC4: a /U that no password (the empty one included) matches.
        const QByteArray u = QByteArray(32, '\x5a').toHex();
        obiekty << "<< /Filter /Standard /V 1 /R 2 /Length 40 /P -44 /O <" + QByteArray(32, '\x11').toHex() +
                       "> /U <" + u + "> >>";
        szyfr = int(obiekty.size());
    }

    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> przesuniecia;
    for (int i = 0; i < obiekty.size(); ++i) {
        // Taken before the object is appended, so it points at the object's number.
        przesuniecia << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + obiekty[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(obiekty.size() + 1) + "\n0000000000 65535 f \n";
    // Padding to ten digits keeps every entry at the 20 bytes the format requires.
    for (const qsizetype p : przesuniecia)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(obiekty.size() + 1) + " /Root 1 0 R";
    if (szyfr)
        pdf += " /Encrypt " + QByteArray::number(szyfr) +
               " 0 R /ID [<0123456789abcdef0123456789abcdef> "
               "<0123456789abcdef0123456789abcdef>]";
    pdf += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QString ZapiszPlik(const QString &AFolder, const QString &ANazwa, const QByteArray &ADane)
{
    const QString sciezka = AFolder + QLatin1Char('/') + ANazwa;
    QFile plik(sciezka);
    // A short write counts as failure too, and qFatal ends the run, so callers always get a
    // complete file.
    if (!plik.open(QIODevice::WriteOnly) || plik.write(ADane) != ADane.size())
        qFatal("cannot write test file %s", qPrintable(sciezka));
    return sciezka;
}
