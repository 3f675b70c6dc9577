#include "reports/RaportPDF.h"

#include "app/INod.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/view/Dopasowanie.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "persistence/TOpcjeWymiarni.h"
#include "render/TRysownikElementow.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>

namespace {

// The view's own state that ObrazWidoku changes for the picture and puts back.
class TZachowanyWidok
{
public:
    explicit TZachowanyWidok(TKontrolerStanu &AK)
        : _k(AK), _stan(*AK.AktualnyStan()), _podglad(*_stan.StanPodgladu), _zaznaczony(_stan.Zaznaczony),
          _tryb(_stan.Tryb),
          _rog(AK.NajechanyRog()), _krawedz{AK.NajechanaKrawedzPoczatek(), AK.NajechanaKrawedzKoniec()},
          _opcje(AK.Opcje())
    {
    }
    ~TZachowanyWidok()
    {
        *_stan.StanPodgladu = _podglad;
        _stan.Zaznaczony = _zaznaczony;
        _stan.Tryb = _tryb;
        _k.UstawNajechanyRog(_rog);
        _k.UstawNajechanaKrawedz(_krawedz[0], _krawedz[1]);
        _k.UstawOpcje(_opcje);
        _k.OdswiezRysownik();
        _k.OdswiezTloOpisow();
    }
    TZachowanyWidok(const TZachowanyWidok &) = delete;
    TZachowanyWidok &operator=(const TZachowanyWidok &) = delete;

private:
    TKontrolerStanu &_k;
    TStanWidoku &_stan;
    TStanPodgladu _podglad;
    TElement *_zaznaczony;
    std::uint8_t _tryb;
    int _rog;
    std::array<int, 2> _krawedz;
    std::shared_ptr<IOpcjeWymiarni> _opcje;
};

// Millimetres on the page to the writer's device units.
constexpr int Dpi = 300;
constexpr double Mm = Dpi / 25.4;

struct TKolumna
{
    const char *Naglowek; // translated where printed
    double Szerokosc;     // mm
    Qt::Alignment Wyrownanie;
};

// Id, name (indented by depth), kind, the tree's two value texts, the first
// one's uncertainty (a row above the threshold marked "!"), subtracted, calibrated.
const std::array<TKolumna, 8> Kolumny{{
    {QT_TRANSLATE_NOOP("RaportPDF", "Id"), 9, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RaportPDF", "Nazwa"), 33, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "Rodzaj"), 28, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "Pole/Długość"), 48, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "Obwód"), 33, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "±"), 16, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RaportPDF", "Odj."), 10, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("RaportPDF", "Skal."), 10, Qt::AlignHCenter},
}};

// The texts the tree shows in its two value columns.
std::array<QString, 2> TekstyWartosci(const TWierszZestawienia &W)
{
    const auto tekst = [](const QString &AOpis, const QString &AWartosc, const QString &AJednostka) {
        return AWartosc != AOpis ? QStringLiteral("%1 = %2 %3").arg(AOpis, AWartosc, AJednostka)
                                 : QStringLiteral("%1 %2").arg(AOpis, AJednostka);
    };
    std::array<QString, 2> t;
    t[0] = tekst(W.Opis, FormatN(W.Wartosc), W.Jednostka);
    if (W.Obwod) {
        t[1] = tekst(W.OpisObwodu, FormatN(*W.Obwod), QStringLiteral("m"));
        // The column of sigmas holds the value's: the perimeter's goes with it.
        if (W.NiepewnoscObwodu)
            t[1] += QStringLiteral(" ± ") + FormatN(ZaokraglijNiepewnosc(*W.NiepewnoscObwodu));
    } else if (W.WymiarPodany)
        // A ruler has no perimeter: its scale check takes the column.
        t[1] = OpisSprawdzenia(*W.WymiarPodany, W.Odchylka);
    return t;
}

class TPisarzRaportu
{
public:
    TPisarzRaportu(QPdfWriter &AWriter, const TDaneRaportu &ADane)
        : _writer(AWriter), _dane(ADane), _p(&AWriter)
    {
        if (!_p.isActive())
            throw EBlad(
                QCoreApplication::translate("RaportPDF", "Nie można rozpocząć zapisu dokumentu PDF."));
        const QString rodzina = TRysownikElementow::RodzinaCzcionki();
        _tekst = QFont(rodzina);
        _tekst.setPointSizeF(7.5);
        _pogrubiony = _tekst;
        _pogrubiony.setBold(true);
        _tytul = QFont(rodzina);
        _tytul.setPointSizeF(14);
        _tytul.setBold(true);
        _strona = _writer.pageLayout().paintRectPixels(Dpi);
        _strona.moveTo(0, 0);
    }

    void Rysunek()
    {
        int y = Naglowek(QCoreApplication::translate("RaportPDF", "Rysunek"));
        const QRectF obszar(0, y, _strona.width(), _strona.bottom() - Stopka() - y);
        const QImage &obraz = _dane.Rysunek;
        QSizeF rozmiar = QSizeF(obraz.size()).scaled(obszar.size(), Qt::KeepAspectRatio);
        const QRectF cel(obszar.left() + (obszar.width() - rozmiar.width()) / 2, obszar.top(),
                         rozmiar.width(), rozmiar.height());
        _p.setRenderHint(QPainter::SmoothPixmapTransform);
        _p.drawImage(cel, obraz);
        _p.setPen(QPen(Qt::gray, 0.2 * Mm));
        _p.drawRect(cel);
        ZakonczStrone();
    }

    void Tabela(const TZestawienie &AZestawienie)
    {
        _y = Naglowek(QCoreApplication::translate("RaportPDF", "Zestawienie"));
        NaglowekTabeli();
        for (const TWierszZestawienia &w : AZestawienie) {
            const std::array<QString, 2> wartosci = TekstyWartosci(w);
            const std::array<QString, 8> pola{
                QString::number(w.Id),
                w.Nazwa,
                NazwaRodzaju(w.Rodzaj),
                wartosci[0],
                wartosci[1],
                w.Niepewnosc ? FormatN(ZaokraglijNiepewnosc(*w.Niepewnosc)) +
                                   (w.Niepewny ? QStringLiteral(" !") : QString())
                             : QString(),
                w.Odejmowany ? QCoreApplication::translate("RaportPDF", "tak") : QString(),
                w.PlanSkalibrowany ? QCoreApplication::translate("RaportPDF", "tak")
                                   : QCoreApplication::translate("RaportPDF", "nie")};
            Wiersz(pola, w.Glebokosc, _tekst);
        }
        const TSumyZestawienia s = Sumy(AZestawienie);
        const double wysokosc = 2 * Linia(_pogrubiony) + 2 * Mm;
        if (_y + wysokosc > Dol())
            NowaStronaTabeli(false);
        _y += 2 * Mm;
        _p.setFont(_pogrubiony);
        _p.setPen(Qt::black);
        const double szer = _strona.width();
        _p.drawText(QRectF(0, _y, szer, Linia(_pogrubiony)), Qt::AlignLeft | Qt::AlignVCenter,
                    QCoreApplication::translate("RaportPDF",
                                                "Suma pól (wielokąty i prostokąty bez odejmowanych): %1 m2")
                        .arg(FormatN(s.Pole)));
        _y += Linia(_pogrubiony);
        _p.drawText(QRectF(0, _y, szer, Linia(_pogrubiony)), Qt::AlignLeft | Qt::AlignVCenter,
                    QCoreApplication::translate("RaportPDF", "Suma długości (linijki i łamane): %1 m")
                        .arg(FormatN(s.Dlugosc)));
        ZakonczStrone();
    }

    void Zakoncz() { _p.end(); }

private:
    double Linia(const QFont &AFont) { return QFontMetricsF(AFont, &_writer).height() * 1.15; }
    double Stopka() { return Linia(_tekst) + 2 * Mm; }
    double Dol() { return _strona.bottom() - Stopka(); }

    // Project name, date and the page's title; the y below them.
    int Naglowek(const QString &ATytul)
    {
        if (_nrStrony > 0)
            _writer.newPage();
        ++_nrStrony;
        _p.setPen(Qt::black);
        _p.setFont(_tytul);
        const double h = Linia(_tytul);
        _p.drawText(QRectF(0, 0, _strona.width() * 0.7, h), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("%1: %2").arg(ATytul, _dane.NazwaProjektu));
        _p.setFont(_tekst);
        _p.drawText(QRectF(0, 0, _strona.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                    QLocale().toString(_dane.Data, QLocale::ShortFormat));
        const double y = h + 1 * Mm;
        _p.setPen(QPen(Qt::black, 0.3 * Mm));
        _p.drawLine(QPointF(0, y), QPointF(_strona.width(), y));
        return static_cast<int>(y + 3 * Mm);
    }

    void ZakonczStrone()
    {
        _p.setFont(_tekst);
        _p.setPen(Qt::darkGray);
        const double h = Linia(_tekst);
        _p.drawText(QRectF(0, _strona.bottom() - h, _strona.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Wymiarnia — %1").arg(_dane.NazwaProjektu));
        _p.drawText(QRectF(0, _strona.bottom() - h, _strona.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                    QCoreApplication::translate("RaportPDF", "Strona %1").arg(_nrStrony));
    }

    void NowaStronaTabeli(bool ANaglowekTabeli)
    {
        ZakonczStrone();
        _y = Naglowek(QCoreApplication::translate("RaportPDF", "Zestawienie (cd.)"));
        if (ANaglowekTabeli)
            NaglowekTabeli();
    }

    void NaglowekTabeli()
    {
        std::array<QString, Kolumny.size()> naglowki;
        for (size_t i = 0; i < Kolumny.size(); ++i)
            naglowki[i] = QCoreApplication::translate("RaportPDF", Kolumny[i].Naglowek);
        Wiersz(naglowki, 0, _pogrubiony, true);
    }

    // One table row, its cells wrapped; a new page first when it does not fit.
    void Wiersz(const std::array<QString, Kolumny.size()> &APola, int AGlebokosc, const QFont &AFont,
                bool ANaglowek = false)
    {
        const double odstep = 0.8 * Mm;
        const double wciecie = std::min(AGlebokosc, 6) * 3 * Mm;
        const QFontMetricsF fm(AFont, &_writer);
        // Long sums break between their terms, never inside a number.
        const int flagi = Qt::TextWordWrap;
        // The description of a long polyline can run to many lines: a row never
        // takes more than half a page.
        const double najwyzszy = _strona.height() / 2.0;
        double wysokosc = fm.height();
        std::array<double, Kolumny.size()> szerokosci{};
        for (size_t i = 0; i < Kolumny.size(); ++i) {
            szerokosci[i] = Kolumny[i].Szerokosc * Mm - 2 * odstep - (i == 1 ? wciecie : 0);
            const QRectF r = fm.boundingRect(QRectF(0, 0, szerokosci[i], 1e6), flagi, APola[i]);
            wysokosc = std::max(wysokosc, r.height());
        }
        wysokosc = std::min(wysokosc, najwyzszy) + 2 * odstep;
        if (_y + wysokosc > Dol() && !ANaglowek)
            NowaStronaTabeli(true);

        _p.setFont(AFont);
        if (ANaglowek)
            _p.fillRect(QRectF(0, _y, SzerokoscTabeli(), wysokosc), QColor(0xE8, 0xE8, 0xE8));
        double x = 0;
        _p.setPen(Qt::black);
        for (size_t i = 0; i < Kolumny.size(); ++i) {
            const double przesuniecie = i == 1 ? wciecie : 0;
            const QRectF komorka(x + odstep + przesuniecie, _y + odstep, szerokosci[i],
                                 wysokosc - 2 * odstep);
            _p.save();
            _p.setClipRect(komorka);
            _p.drawText(komorka, flagi | (ANaglowek ? Qt::AlignLeft : Kolumny[i].Wyrownanie) | Qt::AlignTop,
                        APola[i]);
            _p.restore();
            x += Kolumny[i].Szerokosc * Mm;
        }
        _p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 0.15 * Mm));
        _p.drawLine(QPointF(0, _y + wysokosc), QPointF(SzerokoscTabeli(), _y + wysokosc));
        _y += wysokosc;
    }

    static double SzerokoscTabeli()
    {
        double s = 0;
        for (const TKolumna &k : Kolumny)
            s += k.Szerokosc * Mm;
        return s;
    }

    QPdfWriter &_writer;
    const TDaneRaportu &_dane;
    QPainter _p;
    QFont _tekst, _pogrubiony, _tytul;
    QRect _strona;
    int _nrStrony = 0;
    double _y = 0;
};

} // namespace

QImage ObrazWidoku(TKontrolerStanu &AKontroler, QSize ARozmiar)
{
    TStanWidoku *stan = AKontroler.AktualnyStan();
    if (!stan || !AKontroler.Rysownik() || ARozmiar.isEmpty())
        return {};
    // The picture's own proportions within ARozmiar: no empty bands around it.
    const QSize bitmapa = stan->Bitmapa.size();
    if (!bitmapa.isEmpty())
        ARozmiar = bitmapa.scaled(ARozmiar, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage obraz(ARozmiar, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    {
        const TZachowanyWidok zachowany(AKontroler);
        stan->Zaznaczony = nullptr;
        stan->Tryb = 0;
        AKontroler.UstawNajechanyRog(-1);
        AKontroler.UstawNajechanaKrawedz(-1, -2);
        // Every figure labelled, whatever the window shows now; a copy, so the
        // user's options (written to their file on change) stay untouched.
        auto opcje = std::make_shared<TOpcjeWymiarni>(std::make_shared<TSerializerOpcji>());
        opcje->WczytajOpcje(AKontroler.Opcje()->ZwrocZserializowane());
        opcje->UstawWyswietlajOpisy(true);
        AKontroler.UstawOpcje(opcje);
        TStanPodgladu &podglad = *stan->StanPodgladu;
        Dopasuj(podglad, NarozaObrazu(podglad, stan->Bitmapa.width(), stan->Bitmapa.height()), 0,
                ARozmiar.width(), ARozmiar.height());
        AKontroler.OdswiezRysownik();
        AKontroler.OdswiezTloOpisow();
        QPainter p(&obraz);
        // Labels that would overlap on paper move apart or give way: the
        // table that follows lists every value.
        struct TRozsuwanie
        {
            TRysownikElementow &R;
            explicit TRozsuwanie(TRysownikElementow &AR) : R(AR) { R.UstawRozsuwanieTekstow(true); }
            ~TRozsuwanie() { R.UstawRozsuwanieTekstow(false); }
        } rozsuwanie(*AKontroler.Rysownik());
        AKontroler.RysujScene(p, true);
    }
    return obraz;
}

void ZapiszRaportPDF(QIODevice &ACel, const TZestawienie &AZestawienie, const TDaneRaportu &ADane)
{
    QPdfWriter writer(&ACel);
    writer.setResolution(Dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    writer.setTitle(QCoreApplication::translate("RaportPDF", "Zestawienie: %1").arg(ADane.NazwaProjektu));
    writer.setCreator(QStringLiteral("Wymiarnia"));
    TPisarzRaportu pisarz(writer, ADane);
    if (!ADane.Rysunek.isNull())
        pisarz.Rysunek();
    pisarz.Tabela(AZestawienie);
    pisarz.Zakoncz();
}
