#include "analysis/OdczytNazw.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#ifdef WYMIARNIA_OCR
#include <tesseract/baseapi.h>
#endif

#include <algorithm>
#include <cmath>

struct TOdczytNazw::TDane
{
#ifdef WYMIARNIA_OCR
    tesseract::TessBaseAPI Api;
    bool Gotowy = false;
#endif
};

bool CzyOdczytNazwDostepny()
{
#ifdef WYMIARNIA_OCR
    return true;
#else
    return false;
#endif
}

TOdczytNazw::TOdczytNazw() : _dane(std::make_unique<TDane>())
{
#ifdef WYMIARNIA_OCR
    // Polish first: its letters (Ł, Ż, Ó) are the ones English lacks.
    _dane->Gotowy = _dane->Api.Init(nullptr, "pol+eng", tesseract::OEM_LSTM_ONLY) == 0;
    if (_dane->Gotowy)
        _dane->Api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
#endif
}

TOdczytNazw::~TOdczytNazw()
{
#ifdef WYMIARNIA_OCR
    if (_dane->Gotowy)
        _dane->Api.End();
#endif
}

namespace {

// A line of a label is a name when most of it is letters.
QString Nazwa(const QString &ALinia)
{
    QStringList slowa;
    for (const QString &s : ALinia.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString litery;
        for (const QChar c : s)
            if (c.isLetter() || c == QLatin1Char('-'))
                litery += c;
        int cyfr = 0;
        for (const QChar c : s)
            cyfr += c.isDigit();
        if (litery.size() >= 2 && cyfr == 0 && litery.size() >= s.size() - 1)
            slowa << litery;
    }
    return slowa.join(QLatin1Char(' '));
}

} // namespace

QString TOdczytNazw::Odczytaj(const QImage &AObraz, const std::vector<TPoint2> &AObrys, double APikseliNaMetr)
{
#ifdef WYMIARNIA_OCR
    if (!_dane->Gotowy || AObraz.isNull() || AObrys.size() < 3 || !(APikseliNaMetr > 0))
        return {};
    QPolygonF obrys;
    for (const TPoint2 &p : AObrys)
        obrys << QPointF(p.X, p.Y);
    const QRect ramka = obrys.boundingRect().toAlignedRect().intersected(AObraz.rect());
    if (ramka.width() < 8 || ramka.height() < 8)
        return {};
    // Letters about 0,3 m high read best some 40 pixels high; the picture
    // is enlarged (never reduced) to that, grey, with everything outside the
    // outline (and a margin along the walls) white.
    const double skala = std::clamp(130.0 / APikseliNaMetr, 1.0, 4.0);
    const QSize rozmiar(static_cast<int>(ramka.width() * skala), static_cast<int>(ramka.height() * skala));
    QImage wycinek(rozmiar, QImage::Format_Grayscale8);
    wycinek.fill(255);
    {
        QPainter g(&wycinek);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.scale(skala, skala);
        g.translate(-ramka.topLeft());
        QPainterPath sciezka;
        sciezka.addPolygon(obrys);
        QPainterPathStroker brzeg;
        brzeg.setWidth(0.15 * APikseliNaMetr);
        g.setClipPath(sciezka.subtracted(brzeg.createStroke(sciezka)));
        g.drawImage(ramka.topLeft(), AObraz.copy(ramka));
    }
    // Sensor noise and soft edges read worse than clean black on white: the
    // grey is levelled to ink or paper halfway between the two.
    {
        int najciemniej = 255, najjasniej = 0;
        for (int y = 0; y < wycinek.height(); ++y) {
            const uchar *w = wycinek.constScanLine(y);
            for (int x = 0; x < wycinek.width(); ++x) {
                najciemniej = std::min<int>(najciemniej, w[x]);
                najjasniej = std::max<int>(najjasniej, w[x]);
            }
        }
        const int polowa = (najciemniej + najjasniej) / 2;
        for (int y = 0; y < wycinek.height(); ++y) {
            uchar *w = wycinek.scanLine(y);
            for (int x = 0; x < wycinek.width(); ++x)
                w[x] = w[x] < polowa ? 0 : 255;
        }
        // Furniture's and fittings' long straight lines are no letters.
        const int dluga = static_cast<int>(0.5 * APikseliNaMetr * skala);
        const auto usunLinie = [&](bool APoziomo) {
            const int n = APoziomo ? wycinek.height() : wycinek.width();
            const int m = APoziomo ? wycinek.width() : wycinek.height();
            const auto piksel = [&](int i, int j) -> uchar & {
                return APoziomo ? wycinek.scanLine(i)[j] : wycinek.scanLine(j)[i];
            };
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < m;) {
                    if (piksel(i, j)) {
                        ++j;
                        continue;
                    }
                    int k = j;
                    while (k < m && !piksel(i, k))
                        ++k;
                    if (k - j >= dluga)
                        for (int q = j; q < k; ++q)
                            piksel(i, q) = 255;
                    j = k;
                }
        };
        usunLinie(true);
        usunLinie(false);
    }
    _dane->Api.SetImage(wycinek.constBits(), wycinek.width(), wycinek.height(), 1,
                        static_cast<int>(wycinek.bytesPerLine()));
    _dane->Api.SetSourceResolution(300);
    if (_dane->Api.Recognize(nullptr) != 0)
        return {};
    // Word by word, line by line, top to bottom: the first line with words
    // read surely, all letters, is the name.
    std::unique_ptr<tesseract::ResultIterator> it(_dane->Api.GetIterator());
    if (!it)
        return {};
    QStringList linia;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) && !linia.isEmpty())
            return linia.join(QLatin1Char(' '));
        std::unique_ptr<char[]> tekst(it->GetUTF8Text(tesseract::RIL_WORD));
        if (!tekst || it->Confidence(tesseract::RIL_WORD) < 70.0f)
            continue;
        const QString slowo = Nazwa(QString::fromUtf8(tekst.get()).simplified());
        if (slowo.size() >= 3 && !slowo.contains(QLatin1Char(' ')))
            linia << slowo;
    } while (it->Next(tesseract::RIL_WORD));
    return linia.join(QLatin1Char(' '));
#else
    (void)AObraz;
    (void)AObrys;
    (void)APikseliNaMetr;
    return {};
#endif
}
