/*
 * Turns the table and the document's sheets into a PDF report. StronyRysunku gathers drawing pages
 * as plain data: a picture, figures in the page's own space and a scale. ZapiszRaportPDF then runs
 * the page writer twice, first into memory to count pages and then into the target, and the writer
 * paints the drawings through RysujStrone before the table and its subtotals. Points are in plan
 * units until RysujStrone maps them to the device, and the table is laid out in millimetres
 * converted to device pixels.
 */
#include "reports/RaportPDF.h"

#include "app/BudowaDrzewa.h"
#include "app/INod.h"
#include "document/TKontrolerStanu.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "drawing/view/TStanWidoku.h"
#include "errors/Wyjatki.h"
#include "geometry/TPrzeksztalceniaMacierzowe.h"
#include "geometry/TStanPodgladu.h"
#include "render/TRysownikElementow.h"
#include "reports/Eksport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// For texts kept as plain literals, such as the column headings: they are marked for translation
// where declared and looked up in this context only when printed.
QString Tr(const char *ATekst)
{
    return QCoreApplication::translate("RaportPDF", ATekst);
}

// ---- the drawing pages' content

// Every element of the tree with its row number, in the table's order.
void ZbierzElementy(const TListaNodow &ANody, std::vector<std::pair<TElement *, int>> &OElementy)
{
    for (const PNod &nod : ANody) {
        // A node without an element adds nothing itself, but its children are still visited.
        // Parents come before their children.
        if (nod->Element())
            OElementy.emplace_back(nod->Element(), nod->Id());
        ZbierzElementy(nod->Dzieci(), OElementy);
    }
}

bool CzyWewnatrz(const TElement &AElement, const TElementPlaszczyzna &APlan)
{
    // Starts from the parent, so a plan does not count as lying inside itself; figures at any
    // depth below it do.
    for (const TElement *e = AElement.Rodzic(); e; e = e->Rodzic())
        if (e == &APlan)
            return true;
    return false;
}

// The element's points carried from the space they are held in up to the
// space of ADo, through the transform of every plan between.
QPolygonF PunktyWPrzestrzeni(const TElement &AElement, const TElementPlaszczyzna *ADo)
{
    TListaPunktow p = *AElement.Punkty();
    // For a figure in plan B, inside plan A, inside the root, going to the root applies B's
    // transform and then A's, while going to A applies B's alone. The root lies in no plan, so its
    // own transform is never applied.
    for (TElementPlaszczyzna *plan = AElement.PlanPrzestrzeni();
         plan && plan != ADo && plan->PlanPrzestrzeni(); plan = plan->PlanPrzestrzeni())
        plan->Przeksztalcenie().ZBnaAWmiejscu(p);
    QPolygonF wynik;
    wynik.reserve(p.Count());
    for (int i = 0; i < p.Count(); ++i) {
        const TPoint2 q = p.Items(i);
        // A transform may throw a point to infinity; such points are dropped, as they would spoil
        // the bounding box and the scale. The result can be shorter than the element's list, or
        // empty, and the painting code skips empty figures.
        if (std::isfinite(q.X) && std::isfinite(q.Y))
            wynik.append(QPointF(q.X, q.Y));
    }
    return wynik;
}

TFiguraStrony Figura(TElement &AElement, int AId, const TElementPlaszczyzna *AStrona)
{
    TFiguraStrony f;
    f.Id = AId;
    f.Punkty = PunktyWPrzestrzeni(AElement, AStrona);
    f.Plan = dynamic_cast<TElementPlaszczyzna *>(&AElement) != nullptr;
    const auto *pole = dynamic_cast<TElementWIelokat *>(&AElement);
    // A plan counts as closed whether or not its class is also the polygon one.
    f.Zamknieta = f.Plan || pole;
    // Plans are kept out here, so they are never painted with the hatching of subtracted areas.
    f.Odejmowana = pole && !f.Plan && pole->OdejmujMnie();
    f.Znaczniki = AElement.Rodzaj() == TRodzajElementu::Licznik;
    // Packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0. The top byte is ignored.
    const std::uint32_t k = AElement.Kolor();
    f.Kolor = QColor(static_cast<int>((k >> 16) & 0xFF), static_cast<int>((k >> 8) & 0xFF),
                     static_cast<int>(k & 0xFF));
    return f;
}

// A scale bar is drawn only where one unit means the same length both ways.
double JednostekNaMetr(const TElementPlaszczyzna &APlan)
{
    // Zero tells RysujStrone to leave the scale bar out.
    if (!APlan.CzyZwymiarowana())
        return 0;
    const double x = APlan.SkalaX(), y = APlan.SkalaY();
    // The scales may differ by 1 %: 100 and 100.8 pass and give 100, while 100 and 102 give 0. A
    // NaN fails the comparisons and gives 0 as well.
    return x > 0 && std::isfinite(x) && std::abs(x - y) <= 0.01 * x ? x : 0;
}

// Looks at the plan's direct elements only. Calibration rulers do not count, so a plan holding
// nothing else gets no page, whereas a nested plan does count.
bool MaFigury(const TElementPlaszczyzna &APlan)
{
    for (const TElement *e : APlan.Elementy())
        if (!dynamic_cast<const TElementLinijkaKalibracyjna *>(e))
            return true;
    return false;
}

// ---- painting a page

// The point a label of the figure belongs to: the middle of an outline's
// area, the middle of a line's length.
QPointF Kotwica(const TFiguraStrony &AFigura, const QPolygonF &APunkty)
{
    if (APunkty.isEmpty())
        return {};
    if (AFigura.Zamknieta && APunkty.size() >= 3) {
        // The shoelace sums: a is twice the signed area, so the usual division by six areas
        // becomes 3 * a. For the square (0,0), (2,0), (2,2), (0,2) a is 8 and cx is 24, giving 24
        // / 24 = 1. The sign of a cancels, so the direction of the outline does not matter.
        double a = 0, cx = 0, cy = 0;
        for (qsizetype i = 0; i < APunkty.size(); ++i) {
            const QPointF &p = APunkty[i], &q = APunkty[(i + 1) % APunkty.size()];
            const double c = p.x() * q.y() - q.x() * p.y();
            a += c;
            cx += (p.x() + q.x()) * c;
            cy += (p.y() + q.y()) * c;
        }
        // An outline folded flat has no area to divide by and is treated as a line below.
        if (std::abs(a) > 1e-9)
            return {cx / (3 * a), cy / (3 * a)};
    }
    double dlugosc = 0;
    for (qsizetype i = 1; i < APunkty.size(); ++i)
        dlugosc += QLineF(APunkty[i - 1], APunkty[i]).length();
    // Walks half the length along the segments. With segments of 2 and 8, half is 5; 2 is used up
    // by the first, so the point lies 3/8 along the second.
    double droga = dlugosc / 2;
    for (qsizetype i = 1; i < APunkty.size(); ++i) {
        const QLineF odcinek(APunkty[i - 1], APunkty[i]);
        // Segments of no length are passed over, which avoids dividing by zero.
        if (droga <= odcinek.length() && odcinek.length() > 0)
            return odcinek.pointAt(droga / odcinek.length());
        droga -= odcinek.length();
    }
    // Reached when no segment has a length, for example with a single point.
    return APunkty.front();
}

// Places a box of ARozmiar as near AKotwica as it can without touching any
// box placed before and without leaving AObszar: centred on it first, then on
// rings around it, then anywhere on the page. Null when the page is full.
QRectF Umiesc(const QPointF &AKotwica, const QSizeF &ARozmiar, const QRectF &AObszar,
              const std::vector<QRectF> &AZajete)
{
    const auto wolne = [&](const QRectF &R) {
        // A box bigger than the area is never free, so the search then ends with a null rectangle.
        if (!AObszar.contains(R))
            return false;
        return std::none_of(AZajete.begin(), AZajete.end(), [&](const QRectF &Z) { return Z.intersects(R); });
    };
    // The inner maximum keeps the upper bound from falling below the lower one when the box is
    // larger than the page, which std::clamp does not allow.
    const auto wokol = [&](QPointF AC) {
        QRectF r(QPointF(0, 0), ARozmiar);
        r.moveCenter(AC);
        // Pushed inside the page rather than cut at its edge.
        r.moveLeft(
            std::clamp(r.left(), AObszar.left(), std::max(AObszar.left(), AObszar.right() - r.width())));
        r.moveTop(std::clamp(r.top(), AObszar.top(), std::max(AObszar.top(), AObszar.bottom() - r.height())));
        return r;
    };
    const QRectF srodek = wokol(AKotwica);
    if (wolne(srodek))
        return srodek;
    // For a box 10 high the first ring lies 7.5 above and below the anchor and 12 to its sides;
    // the factor 1.6 allows for boxes wider than they are tall.
    const double krok = ARozmiar.height() * 0.75;
    for (int pierscien = 1; pierscien <= 24; ++pierscien) {
        // Outer rings are longer and get more directions: 12 on the first ring, 104 on the
        // twenty-fourth.
        const int kierunkow = 8 + 4 * pierscien;
        for (int i = 0; i < kierunkow; ++i) {
            const double kat = 2 * M_PI * i / kierunkow;
            const QRectF r = wokol(
                AKotwica + QPointF(std::cos(kat) * krok * pierscien * 1.6, std::sin(kat) * krok * pierscien));
            if (wolne(r))
                return r;
        }
    }
    // The last resort scans from the top left in half-box steps, so the place found may be far
    // from the anchor; RysujStrone then ties it back with a line.
    for (double y = AObszar.top(); y + ARozmiar.height() <= AObszar.bottom(); y += ARozmiar.height() / 2)
        for (double x = AObszar.left(); x + ARozmiar.width() <= AObszar.right(); x += ARozmiar.width() / 2) {
            const QRectF r(QPointF(x, y), ARozmiar);
            if (wolne(r))
                return r;
        }
    return {};
}

// The round length the scale bar shows: about a fifth of the page's width.
double DlugoscPodzialki(double AJednostekUrzadzeniaNaMetr, double ASzerokosc)
{
    static constexpr std::array<double, 16> Dlugosci{0.1, 0.2, 0.5, 1,   2,    5,    10,   20,
                                                     50,  100, 200, 500, 1000, 2000, 5000, 10000};
    // The lengths ascend, so the last one that fits wins. At 20 device units a metre on a width of
    // 1000 the limit is 200, and 10 m is chosen because 20 m would take 400. When even the
    // shortest is too long, it is returned all the same.
    double wynik = Dlugosci.front();
    for (double d : Dlugosci)
        if (d * AJednostekUrzadzeniaNaMetr <= ASzerokosc / 5)
            wynik = d;
    return wynik;
}

// ---- the table

struct TKolumna
{
    // The position of a column in the table below is its index in TPolaWiersza. PolaWiersza fills
    // the fields in that order, Suma writes to 1, 4 and 5, and Wiersz indents 1, so moving a
    // column means changing all three.
    const char *Naglowek; // translated where printed
    double Szerokosc;     // mm
    Qt::Alignment Wyrownanie;
};

// Id, name (indented by depth), kind, formula, value and unit, uncertainty (a
// row above the threshold marked "!"), perimeter, remarks (subtracted, scale
// check, no calibration). 186 mm: an A4 page less its margins.
const std::array<TKolumna, 9> Kolumny{{
    {QT_TRANSLATE_NOOP("RaportPDF", "Id"), 9, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RaportPDF", "Nazwa"), 34, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "Rodzaj"), 22, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "Wyliczenie"), 42, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "Wartość"), 19, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RaportPDF", "Jedn."), 9, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("RaportPDF", "±"), 13, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RaportPDF", "Obwód [m]"), 16, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("RaportPDF", "Uwagi"), 22, Qt::AlignLeft},
}};
using TPolaWiersza = std::array<QString, Kolumny.size()>;

QString JednostkaDoDruku(const QString &AJednostka)
{
    // Only this one unit is respelled; others pass through unchanged.
    return AJednostka == QLatin1String("m2") ? QStringLiteral("m²") : AJednostka;
}

TPolaWiersza PolaWiersza(const TWierszZestawienia &W)
{
    // A count is a number of pieces, not a measure to the hundredth.
    const QString wartosc = W.Rodzaj == TRodzajElementu::Licznik
                                ? QString::number(static_cast<qint64>(std::llround(W.Wartosc)))
                                : FormatN(W.Wartosc);
    // Each remark is added only when it applies, and they are joined into one cell at the end.
    QStringList uwagi;
    if (W.Odejmowany)
        uwagi << QCoreApplication::translate("RaportPDF", "odejmowany");
    if (W.WymiarPodany)
        uwagi << OpisSprawdzenia(*W.WymiarPodany, W.Odchylka);
    if (!W.PlanSkalibrowany)
        uwagi << QCoreApplication::translate("RaportPDF", "plan bez kalibracji");
    // The derived quantities with their formulas, in the notes.
    if (W.PoleScian)
        uwagi << (W.OtworSciany ? QCoreApplication::translate("RaportPDF", "otwór: %1 = %2 m²")
                                : QCoreApplication::translate("RaportPDF", "ściany: %1 = %2 m²"))
                     .arg(W.OpisScian, FormatN(*W.PoleScian));
    if (W.Objetosc)
        uwagi << QCoreApplication::translate("RaportPDF", "objętość: %1 = %2 m³")
                     .arg(W.OpisObjetosci, FormatN(*W.Objetosc));
    // The formula is left blank when it merely repeats the value. It is compared with both
    // spellings, as a count is printed without decimals. A missing uncertainty or perimeter gives
    // an empty cell rather than a zero.
    return {QString::number(W.Id), W.Nazwa, NazwaRodzajuDoDruku(W.Rodzaj),
            W.Opis == FormatN(W.Wartosc) || W.Opis == wartosc ? QString() : W.Opis, wartosc,
            JednostkaDoDruku(W.Jednostka),
            W.Niepewnosc ? FormatN(ZaokraglijNiepewnosc(*W.Niepewnosc)) +
                               (W.Niepewny ? QStringLiteral(" !") : QString())
                         : QString(),
            // The perimeter's sigma goes with it: the ± column holds the value's.
            W.Obwod ? FormatN(*W.Obwod) +
                          (W.NiepewnoscObwodu
                               ? QStringLiteral(" ± ") + FormatN(ZaokraglijNiepewnosc(*W.NiepewnoscObwodu))
                               : QString())
                    : QString(),
            uwagi.join(QStringLiteral("; "))};
}

// Millimetres on the page to the writer's device units.
constexpr int Dpi = 300;
// About 11.81 pixels a millimetre. The writer's resolution is set from the same Dpi; if the two
// differed, the widths and gaps would no longer be millimetres.
constexpr double Mm = Dpi / 25.4;

// Upright, A4 leaves 210 - 24 = 186 mm between the margins, exactly the sum of the column widths,
// so a wider margin would push the last column off the page.
QPageLayout Uklad(QPageLayout::Orientation AOrientacja)
{
    return QPageLayout(QPageSize(QPageSize::A4), AOrientacja, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

// Keeps the state of the page being painted: the painter, the printable area, the page number and
// the next free y of the table. Rysunek and Tabela each begin a page and end it with a footer, and
// Zakoncz closes the document after the last of them. The writer and the report data are held by
// reference and must outlive the object.
class TPisarzRaportu
{
public:
    TPisarzRaportu(QPdfWriter &AWriter, const TDaneRaportu &ADane, int AStron)
        : _writer(AWriter), _dane(ADane), _stron(AStron)
    {
        const QString rodzina = TRysownikElementow::RodzinaCzcionki();
        _tekst = QFont(rodzina);
        _tekst.setPointSizeF(7.5);
        _pogrubiony = _tekst;
        _pogrubiony.setBold(true);
        _tytul = QFont(rodzina);
        _tytul.setPointSizeF(13);
        _tytul.setBold(true);
    }

    void Rysunek(const TStronaRysunku &AStrona)
    {
        const QRectF obszar = AStrona.Obszar;
        // The paper is turned to suit the shape of the area; a square one is printed lying down.
        NowaStrona(obszar.width() >= obszar.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        const double y = Naglowek(AStrona.Tytul);
        // What remains between the header and the footer. The header needs the size set by
        // NowaStrona, so the page has to be started first.
        const QRectF cel(0, y, _strona.width(), Dol() - y);
        RysujStrone(_p, cel, AStrona);
        Stopka();
    }

    void Tabela(const TZestawienie &AZestawienie)
    {
        NowaStrona(QPageLayout::Portrait);
        _y = Naglowek(QCoreApplication::translate("RaportPDF", "Zestawienie"));
        NaglowekTabeli();
        for (const TWierszZestawienia &w : AZestawienie)
            Wiersz(PolaWiersza(w), w.Glebokosc, _tekst);

        // The subtotals read as a bill: one line a plan, units kept apart.
        const QList<TPodsumowaniePlanu> sumy = PodsumowaniePlanow(AZestawienie);
        // Sheet sums are present only in a project of several sheets, so finding one tells how to
        // name the figures outside the plans.
        const bool wieleArkuszy =
            std::any_of(sumy.begin(), sumy.end(), [](const TPodsumowaniePlanu &s) { return s.SumaArkusza; });
        // Asks for four bold lines, so that the heading does not stand alone at the foot of a
        // page. No column headings here, since the summary's title comes next.
        if (_y + 4 * Linia(_pogrubiony) > Dol())
            NowaStronaTabeli(false);
        _y += 3 * Mm;
        _p.setFont(_pogrubiony);
        _p.setPen(Qt::black);
        _p.drawText(QRectF(0, _y, _strona.width(), Linia(_pogrubiony)), Qt::AlignLeft | Qt::AlignVCenter,
                    QCoreApplication::translate("RaportPDF", "Podsumowanie"));
        _y += Linia(_pogrubiony);
        for (const TPodsumowaniePlanu &s : sumy) {
            // PodsumowaniePlanow puts the project's total last even for an empty table, so the
            // list has a last entry. The loop goes by reference, which makes comparing addresses
            // valid.
            const bool calosc = &s == &sumy.back();
            // The order of the tests matters: the sheet sums also have plan id 0 and must be
            // recognised before the figures outside the plans.
            const QString nazwa =
                calosc ? QCoreApplication::translate("RaportPDF", "Razem w projekcie")
                : s.SumaArkusza
                    ? QCoreApplication::translate("RaportPDF", "Razem na arkuszu „%1”").arg(s.Arkusz)
                : s.IdPlanu == 0
                    ? (wieleArkuszy
                           ? QCoreApplication::translate("RaportPDF", "%1 (poza planami)").arg(s.Arkusz)
                           : QCoreApplication::translate("RaportPDF", "Rysunek (poza planami)"))
                    : QCoreApplication::translate("RaportPDF", "%1 (Id %2)").arg(s.Nazwa).arg(s.IdPlanu);
            Suma(nazwa, s, calosc || s.SumaArkusza);
        }
        Stopka();
    }

    void Zakoncz() { _p.end(); }
    int Stron() const { return _nrStrony; }

private:
    // Measured on the writer, because font metrics for the screen would not match its resolution.
    // The extra 15 % is line spacing.
    double Linia(const QFont &AFont) { return QFontMetricsF(AFont, &_writer).height() * 1.15; }
    // The lowest y for content: above one footer line and a gap of 2 mm.
    double Dol() { return _strona.bottom() - Linia(_tekst) - 2 * Mm; }

    void NowaStrona(QPageLayout::Orientation AOrientacja)
    {
        // The layout is set only for the first page or when the orientation changes, and always
        // before the page starts, since the writer applies it to pages begun afterwards.
        const bool zmiana = _nrStrony == 0 || _writer.pageLayout().orientation() != AOrientacja;
        if (zmiana)
            _writer.setPageLayout(Uklad(AOrientacja));
        // The first page comes from begin() itself; calling newPage() there as well would leave an
        // empty sheet in front.
        if (_nrStrony == 0) {
            if (!_p.begin(&_writer))
                throw EBlad(
                    QCoreApplication::translate("RaportPDF", "Nie można rozpocząć zapisu dokumentu PDF."));
        } else {
            _writer.newPage();
        }
        ++_nrStrony;
        // The rectangle comes offset by the margins, while the painter's origin already lies
        // inside them, so it is moved to zero.
        _strona = _writer.pageLayout().paintRectPixels(Dpi);
        _strona.moveTo(0, 0);
    }

    // Project name, date and the page's title; the y below them.
    double Naglowek(const QString &ATytul)
    {
        _p.setPen(Qt::black);
        _p.setFont(_tytul);
        const double h = Linia(_tytul);
        _p.drawText(QRectF(0, 0, _strona.width() * 0.75, h), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("%1: %2").arg(ATytul, _dane.NazwaProjektu));
        _p.setFont(_tekst);
        // The date is written as the program's language writes dates, not the desktop's.
        _p.drawText(QRectF(0, 0, _strona.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                    _dane.Data.toString(QCoreApplication::translate("RaportPDF", "dd.MM.yyyy, HH:mm")));
        // The returned y leaves 3 mm under the rule.
        const double y = h + 1 * Mm;
        _p.setPen(QPen(Qt::black, 0.3 * Mm));
        _p.drawLine(QPointF(0, y), QPointF(_strona.width(), y));
        return y + 3 * Mm;
    }

    void Stopka()
    {
        _p.setFont(_tekst);
        _p.setPen(Qt::darkGray);
        const double h = Linia(_tekst);
        const QRectF r(0, _strona.bottom() - h, _strona.width(), h);
        _p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Wymiarnia — %1").arg(_dane.NazwaProjektu));
        // During the counting pass the total is 0 and only the page number is printed; that text
        // is never read.
        _p.drawText(
            r, Qt::AlignRight | Qt::AlignVCenter,
            _stron > 0 ? QCoreApplication::translate("RaportPDF", "Strona %1 z %2").arg(_nrStrony).arg(_stron)
                       : QCoreApplication::translate("RaportPDF", "Strona %1").arg(_nrStrony));
    }

    // The footer goes first, because a finished page cannot be painted on once the next has begun.
    void NowaStronaTabeli(bool ANaglowekTabeli)
    {
        Stopka();
        NowaStrona(QPageLayout::Portrait);
        _y = Naglowek(QCoreApplication::translate("RaportPDF", "Zestawienie (cd.)"));
        if (ANaglowekTabeli)
            NaglowekTabeli();
    }

    void NaglowekTabeli()
    {
        TPolaWiersza naglowki;
        for (size_t i = 0; i < Kolumny.size(); ++i)
            naglowki[i] = Tr(Kolumny[i].Naglowek);
        Wiersz(naglowki, 0, _pogrubiony, true);
    }

    // A subtotal line: the name over the first four columns, the area and the
    // length each in the value column with its unit.
    void Suma(const QString &ANazwa, const TPodsumowaniePlanu &ASuma, bool ACalosc)
    {
        // Two lists of equal length: joined by line breaks, the n-th value stands beside the n-th
        // unit.
        QStringList wartosci, jednostki;
        const auto dodaj = [&](const QString &AWartosc, const QString &AJednostka) {
            wartosci << AWartosc;
            jednostki << AJednostka;
        };
        const bool cokolwiek =
            ASuma.Dlugosc != 0 || ASuma.Sztuk != 0 || ASuma.Sciany != 0 || ASuma.Objetosc != 0;
        // A zero area is printed only when there is nothing else, so the row is never blank: a
        // length alone gives one line in metres, and all zeros give an area of zero.
        if (ASuma.Pole != 0 || !cokolwiek)
            dodaj(FormatN(ASuma.Pole), QStringLiteral("m²"));
        if (ASuma.Dlugosc != 0)
            dodaj(FormatN(ASuma.Dlugosc), QStringLiteral("m"));
        if (ASuma.Sztuk != 0)
            dodaj(QString::number(static_cast<qint64>(std::llround(ASuma.Sztuk))), QStringLiteral("szt."));
        if (ASuma.Sciany != 0)
            dodaj(FormatN(ASuma.Sciany), QCoreApplication::translate("RaportPDF", "m² ścian",
                                                                     "the unit of a subtotal of wall areas"));
        if (ASuma.Objetosc != 0)
            dodaj(FormatN(ASuma.Objetosc), QStringLiteral("m³"));
        TPolaWiersza pola;
        // The name goes to the name column, the numbers to the value column and the units to the
        // one after it; the other cells stay empty.
        pola[1] = ANazwa;
        pola[4] = wartosci.join(u'\n');
        pola[5] = jednostki.join(u'\n');
        Wiersz(pola, 0, ACalosc ? _pogrubiony : _tekst);
    }

    // One table row, its cells wrapped; a new page first when it does not fit.
    void Wiersz(const TPolaWiersza &APola, int AGlebokosc, const QFont &AFont, bool ANaglowek = false)
    {
        const double odstep = 0.8 * Mm;
        // Indentation stops growing at the sixth level, at 15 mm. Of the 34 mm name column that
        // leaves 17.4 mm for text after the two gaps of 0.8 mm.
        const double wciecie = std::min(AGlebokosc, 6) * 2.5 * Mm;
        const QFontMetricsF fm(AFont, &_writer);
        const int flagi = Qt::TextWordWrap;
        // The formula of a long polyline can run to many lines: a row never
        // takes more than half a page.
        const double najwyzszy = _strona.height() / 2.0;
        double wysokosc = fm.height();
        std::array<double, Kolumny.size()> szerokosci{};
        for (size_t i = 0; i < Kolumny.size(); ++i) {
            szerokosci[i] = Kolumny[i].Szerokosc * Mm - 2 * odstep - (i == 1 ? wciecie : 0);
            // Measured in a practically endless height, so the result is the full height of the
            // wrapped text at the cell's width.
            const QRectF r = fm.boundingRect(QRectF(0, 0, szerokosci[i], 1e6), flagi, APola[i]);
            wysokosc = std::max(wysokosc, r.height());
        }
        // The limit applies to the text and the gaps are added after it; what does not fit is cut
        // by the cell's clip below.
        wysokosc = std::min(wysokosc, najwyzszy) + 2 * odstep;
        // A heading row never starts a page. Otherwise it could call NowaStronaTabeli, which
        // prints the headings through this method again. After a break _y lies under the new
        // headings, and the rest of the method uses that value.
        if (_y + wysokosc > Dol() && !ANaglowek)
            NowaStronaTabeli(true);

        // Set after the possible page break, because the footer, header and heading row painted
        // there leave other fonts and pens behind.
        _p.setFont(AFont);
        if (ANaglowek)
            _p.fillRect(QRectF(0, _y, SzerokoscTabeli(), wysokosc), QColor(0xE8, 0xE8, 0xE8));
        double x = 0;
        _p.setPen(Qt::black);
        for (size_t i = 0; i < Kolumny.size(); ++i) {
            const double przesuniecie = i == 1 ? wciecie : 0;
            const QRectF komorka(x + odstep + przesuniecie, _y + odstep, szerokosci[i],
                                 wysokosc - 2 * odstep);
            // The clip holds for one cell; without restoring it the next column would not show.
            _p.save();
            _p.setClipRect(komorka);
            _p.drawText(komorka, flagi | Kolumny[i].Wyrownanie | Qt::AlignTop, APola[i]);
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
    const int _stron; // 0 while the pages are being counted
    QPainter _p;
    QFont _tekst, _pogrubiony, _tytul;
    // The printable area in device pixels with its corner at zero, renewed for each page.
    QRect _strona;
    // Counts the pages begun: it is the number in the footer and, at the end, the report's page
    // count.
    int _nrStrony = 0;
    // The top of the next table row. Drawing pages do not use it.
    double _y = 0;
};

// Writes the whole report; the number of pages it took.
int Zapisz(QIODevice &ACel, const TZestawienie &AZestawienie, const TDaneRaportu &ADane, int AStron)
{
    QPdfWriter writer(&ACel);
    // Resolution and layout are fixed before the first page begins the painter, as the fonts and
    // millimetres are measured against them.
    writer.setResolution(Dpi);
    writer.setPageLayout(Uklad(QPageLayout::Portrait));
    writer.setTitle(QCoreApplication::translate("RaportPDF", "Zestawienie: %1").arg(ADane.NazwaProjektu));
    writer.setCreator(QStringLiteral("Wymiarnia"));
    // Declared after the writer and so destroyed before it, which the painter inside requires of
    // its device.
    TPisarzRaportu pisarz(writer, ADane, AStron);
    for (const TStronaRysunku &s : ADane.Rysunki)
        pisarz.Rysunek(s);
    pisarz.Tabela(AZestawienie);
    pisarz.Zakoncz();
    return pisarz.Stron();
}

} // namespace

QString NazwaRodzajuDoDruku(TRodzajElementu ARodzaj)
{
    switch (ARodzaj) {
    case TRodzajElementu::Plan:
        return QCoreApplication::translate("RaportPDF", "Plan");
    case TRodzajElementu::Wielokat:
        return QCoreApplication::translate("RaportPDF", "Wielokąt");
    case TRodzajElementu::Prostokat:
        return QCoreApplication::translate("RaportPDF", "Prostokąt");
    case TRodzajElementu::Lamana:
        return QCoreApplication::translate("RaportPDF", "Łamana");
    case TRodzajElementu::Linijka:
        return QCoreApplication::translate("RaportPDF", "Linijka");
    case TRodzajElementu::LinijkaKalibracyjna:
        return QCoreApplication::translate("RaportPDF", "Linijka kalibracyjna");
    case TRodzajElementu::LinijkaObrotowa:
        return QCoreApplication::translate("RaportPDF", "Linijka obrotowa");
    case TRodzajElementu::Licznik:
        return QCoreApplication::translate("RaportPDF", "Licznik");
    }
    // A value outside the listed kinds gives an empty name.
    return {};
}

// The pages of the shown sheet, its figures labelled with the ids given.
static QList<TStronaRysunku> StronyArkusza(TKontrolerStanu &AKontroler, TElementPlaszczyzna *korzen,
                                           const std::vector<std::pair<TElement *, int>> &elementy);

QList<TStronaRysunku> StronyRysunku(TKontrolerStanu &AKontroler, int APrzesuniecieId, const QString &AArkusz)
{
    TElementPlaszczyzna *korzen = AKontroler.PlanGlowny();
    if (!korzen)
        return {};
    std::vector<std::pair<TElement *, int>> elementy;
    ZbierzElementy(ZbudujNodyDrzewa(*korzen), elementy);
    // The tree numbers its rows from the start on each sheet. With an offset of 5, row 2 is
    // labelled 7, the id it has in the project's table.
    for (auto &[e, id] : elementy)
        id += APrzesuniecieId;
    QList<TStronaRysunku> strony = StronyArkusza(AKontroler, korzen, elementy);
    if (!AArkusz.isEmpty())
        for (TStronaRysunku &s : strony)
            s.Tytul = QCoreApplication::translate("RaportPDF", "%1 — %2").arg(AArkusz, s.Tytul);
    return strony;
}

static QList<TStronaRysunku> StronyArkusza(TKontrolerStanu &AKontroler, TElementPlaszczyzna *korzen,
                                           const std::vector<std::pair<TElement *, int>> &elementy)
{

    QList<TStronaRysunku> strony;
    // The whole picture as it lies in the root view (levelled when it was),
    // with the figures of every plan carried onto it.
    {
        TStronaRysunku s;
        s.Tytul = QCoreApplication::translate("RaportPDF", "Rysunek");
        const TStanWidoku &widok = korzen->StanWidoku();
        s.Obraz = widok.Bitmapa;
        // The picture is turned about its corner, so part of it may land at negative coordinates;
        // RysujStrone therefore starts from the area's own left and top.
        s.ObrazDoPrzestrzeni = QTransform().rotateRadians(static_cast<double>(widok.StanPodgladu->Rotacja));
        s.Obszar = s.ObrazDoPrzestrzeni.mapRect(QRectF(QPointF(0, 0), QSizeF(s.Obraz.size())));
        s.JednostekNaMetr = JednostekNaMetr(*korzen);
        for (const auto &[e, id] : elementy) {
            s.Figury.append(Figura(*e, id, korzen));
            // The area grows to take in figures drawn outside the picture. An empty figure has a
            // null rectangle, which united() ignores.
            s.Obszar = s.Obszar.united(s.Figury.back().Punkty.boundingRect());
        }
        strony.append(std::move(s));
    }
    // Then every plan that holds figures, straightened, with everything inside it.
    for (const auto &[e, id] : elementy) {
        auto *plan = dynamic_cast<TElementPlaszczyzna *>(e);
        // A plan gets a page only if it holds figures and its transform has four corners, as the
        // size below is read from two of them.
        if (!plan || !MaFigury(*plan) || plan->Przeksztalcenie().Punkty()->Count() < 4)
            continue;
        TStronaRysunku s;
        s.Tytul = QCoreApplication::translate("RaportPDF", "%1 (Id %2)").arg(plan->ZwrocNazwe()).arg(id);
        const TListaPunktow &r = *plan->Przeksztalcenie().Punkty();
        // Width is the x of corner 2 and height the y of corner 0, measured from the origin, so
        // the order of the corners matters here.
        s.Obszar = QRectF(0, 0, r.Items(2).X, r.Items(0).Y);
        try {
            s.Obraz = WyprostowanyObraz(AKontroler, *plan);
        } catch (const EBlad &) {
            // The figures are still worth printing without the picture under them.
        }
        // The picture's transform keeps its default, as the straightened picture already lies in
        // the plan's own space.
        s.JednostekNaMetr = JednostekNaMetr(*plan);
        // Takes elements at any depth inside the plan, nested plans included, each carried into
        // this plan's space. They keep their project ids, so one figure may appear on several
        // pages under the same number.
        for (const auto &[w, idW] : elementy)
            if (CzyWewnatrz(*w, *plan))
                s.Figury.append(Figura(*w, idW, plan));
        // Corners that give no usable rectangle drop the page, though the figures still appear on
        // the sheet's first page.
        if (!s.Obszar.isValid() || s.Obszar.isEmpty())
            continue;
        strony.append(std::move(s));
    }
    return strony;
}

// Returns the label boxes actually placed, in the painter's coordinates. A figure whose label
// found no room has no entry, so positions in the list need not match those of the figures.
QList<QRectF> RysujStrone(QPainter &APlotno, const QRectF &ACel, const TStronaRysunku &AStrona)
{
    QList<QRectF> opisy;
    const QRectF obszar = AStrona.Obszar;
    if (!obszar.isValid() || obszar.isEmpty() || ACel.isEmpty())
        return opisy;
    // One scale for both directions keeps the proportions. An area of 400 by 300 in a target of
    // 800 by 450 gets min(2, 1.5) = 1.5, becoming 600 by 450 with 100 free on each side. Spare
    // height stays at the bottom.
    const double skala = std::min(ACel.width() / obszar.width(), ACel.height() / obszar.height());
    const QSizeF rozmiar = obszar.size() * skala;
    const QPointF poczatek = ACel.topLeft() + QPointF((ACel.width() - rozmiar.width()) / 2, 0);
    // Qt applies the left factor first: the area's corner goes to zero, then comes the scale, then
    // the shift to the place on the page.
    const QTransform naUrzadzenie = QTransform::fromTranslate(-obszar.left(), -obszar.top()) *
                                    QTransform::fromScale(skala, skala) *
                                    QTransform::fromTranslate(poczatek.x(), poczatek.y());
    const QRectF ramka(poczatek, rozmiar);
    // Line widths and letters in proportion to the page, so a drawing prints
    // alike on any paper.
    const double mm = ACel.width() / 270.0;

    APlotno.save();
    APlotno.setClipRect(ramka);
    if (!AStrona.Obraz.isNull()) {
        APlotno.save();
        APlotno.setRenderHint(QPainter::SmoothPixmapTransform);
        // Combined with the transform the painter already has. The inner save and restore limit it
        // to the picture, so that pen widths and text sizes below are not scaled along.
        APlotno.setTransform(AStrona.ObrazDoPrzestrzeni * naUrzadzenie, true);
        APlotno.drawImage(QPointF(0, 0), AStrona.Obraz);
        APlotno.restore();
        // The picture paled, so the figures read over it.
        APlotno.fillRect(ramka, QColor(255, 255, 255, 110));
    }
    APlotno.setRenderHint(QPainter::Antialiasing);
    // Plans first: the figures lie over their outlines.
    for (int przebieg = 0; przebieg < 2; ++przebieg)
        for (const TFiguraStrony &f : AStrona.Figury) {
            // The first pass takes the plans, the second all the other figures.
            if (f.Plan != (przebieg == 0) || f.Punkty.isEmpty())
                continue;
            // Points are mapped here rather than by the painter, which keeps line widths and
            // markers at their size on paper at any scale.
            const QPolygonF p = naUrzadzenie.map(f.Punkty);
            QPen pioro(f.Kolor, (f.Plan ? 0.35 : 0.3) * mm);
            if (f.Plan)
                pioro.setStyle(Qt::DashLine);
            APlotno.setPen(pioro);
            if (f.Znaczniki) {
                APlotno.setBrush(f.Kolor);
                for (const QPointF &q : p)
                    APlotno.drawEllipse(q, 0.8 * mm, 0.8 * mm);
            } else if (f.Zamknieta) {
                QColor wypelnienie = f.Kolor;
                // Plans get an outline without a fill; other closed figures get a light tint that
                // lets the picture show through.
                wypelnienie.setAlpha(f.Plan ? 0 : 55);
                APlotno.setBrush(f.Odejmowana ? QBrush(f.Kolor, Qt::BDiagPattern) : QBrush(wypelnienie));
                // The inside is whitened before the hatching is drawn over it, so a subtracted
                // area stands out from the tinted figure beneath.
                if (f.Odejmowana)
                    APlotno.fillPath(
                        [&] {
                            QPainterPath s;
                            s.addPolygon(p);
                            return s;
                        }(),
                        QColor(255, 255, 255, 170));
                APlotno.drawPolygon(p);
            } else {
                APlotno.setBrush(Qt::NoBrush);
                APlotno.drawPolyline(p);
            }
        }

    std::vector<QRectF> zajete;
    // The scale bar at the lower left, kept clear of the labels.
    if (AStrona.JednostekNaMetr > 0) {
        // Plan units a metre times device units a plan unit gives device units a metre, which
        // turns the chosen length into the bar's width.
        const double naMetr = AStrona.JednostekNaMetr * skala;
        const double metry = DlugoscPodzialki(naMetr, ramka.width());
        const double dl = metry * naMetr;
        QFont czcionka(TRysownikElementow::RodzinaCzcionki());
        // Kept at 1 or more, since a font's pixel size must be positive and a very small target
        // would round it down to 0.
        czcionka.setPixelSize(std::max(1, static_cast<int>(2.6 * mm)));
        const QFontMetricsF fm(czcionka);
        const QString tekst = QStringLiteral("%1 m").arg(FormatN(metry));
        // The background stands 3 mm from the left and bottom edges and is wide enough for the bar
        // and its caption.
        const QRectF tlo(ramka.left() + 3 * mm, ramka.bottom() - 3 * mm - fm.height() - 3 * mm,
                         dl + fm.horizontalAdvance(tekst) + 5 * mm, fm.height() + 3 * mm);
        APlotno.setPen(Qt::NoPen);
        APlotno.setBrush(QColor(255, 255, 255, 230));
        APlotno.drawRect(tlo);
        const double y = tlo.bottom() - 1.5 * mm;
        // Four equal parts, black first: a bar of 10 m is divided every 2.5 m.
        for (int i = 0; i < 4; ++i)
            APlotno.fillRect(QRectF(tlo.left() + 1 * mm + i * dl / 4, y - 1.2 * mm, dl / 4, 1.2 * mm),
                             i % 2 ? Qt::white : Qt::black);
        APlotno.setPen(QPen(Qt::black, 0.15 * mm));
        APlotno.setBrush(Qt::NoBrush);
        APlotno.drawRect(QRectF(tlo.left() + 1 * mm, y - 1.2 * mm, dl, 1.2 * mm));
        APlotno.setFont(czcionka);
        APlotno.drawText(QPointF(tlo.left() + 2 * mm + dl, y), tekst);
        // Reserved before any label is placed, so no number can cover the bar.
        zajete.push_back(tlo);
    }

    // Each figure's row number, as near its figure as the others allow; a
    // label moved away keeps a thin line to its place.
    QFont czcionka(TRysownikElementow::RodzinaCzcionki());
    czcionka.setPixelSize(std::max(1, static_cast<int>(2.4 * mm)));
    czcionka.setBold(true);
    const QFontMetricsF fm(czcionka);
    APlotno.setFont(czcionka);
    // Labels are placed in the order of the figures: earlier ones get the spots nearest their
    // anchors and later ones make way.
    for (const TFiguraStrony &f : AStrona.Figury) {
        if (f.Punkty.isEmpty())
            continue;
        const QPolygonF p = naUrzadzenie.map(f.Punkty);
        const QPointF kotwica = Kotwica(f, p);
        const QString tekst = QString::number(f.Id);
        const QSizeF rozmiar(fm.horizontalAdvance(tekst) + 1.4 * mm, fm.height() + 0.6 * mm);
        const QRectF r = Umiesc(kotwica, rozmiar, ramka, zajete);
        // With no room left the figure stays drawn but without a number.
        if (r.isNull())
            continue;
        zajete.push_back(r);
        opisy.append(r);
        // The line appears only when the label has moved by more than its own height. It is drawn
        // before the box, which then covers its end.
        if (QLineF(kotwica, r.center()).length() > rozmiar.height()) {
            APlotno.setPen(QPen(f.Kolor, 0.15 * mm));
            APlotno.drawLine(kotwica, r.center());
        }
        APlotno.setPen(QPen(f.Kolor, 0.2 * mm));
        APlotno.setBrush(QColor(255, 255, 255, 235));
        APlotno.drawRect(r);
        APlotno.setPen(Qt::black);
        APlotno.drawText(r, Qt::AlignCenter, tekst);
    }
    // Ends the clip before the frame is drawn; otherwise the outer half of its line would be cut
    // off.
    APlotno.restore();
    APlotno.setPen(QPen(Qt::gray, 0.2 * mm));
    APlotno.setBrush(Qt::NoBrush);
    APlotno.drawRect(ramka);
    return opisy;
}

QList<TPodsumowaniePlanu> PodsumowaniePlanow(const TZestawienie &AZestawienie)
{
    // The rows of one sheet lie together, the sheets in the project's order.
    std::vector<std::pair<qsizetype, qsizetype>> arkusze;
    // Splits the table into half-open ranges of neighbouring rows with the same sheet name. A row
    // always matches itself, so j passes i and the loop moves on. Two neighbouring sheets of the
    // same name fall into one range.
    for (qsizetype i = 0; i < AZestawienie.size();) {
        qsizetype j = i;
        while (j < AZestawienie.size() && AZestawienie[j].Arkusz == AZestawienie[i].Arkusz)
            ++j;
        arkusze.emplace_back(i, j);
        i = j;
    }
    const bool wiele = arkusze.size() > 1;
    QList<TPodsumowaniePlanu> wynik;
    TPodsumowaniePlanu razem;
    for (const auto &[od, do_] : arkusze) {
        const QString arkusz = AZestawienie[od].Arkusz;
        // Starts a subtotal with zero sums, labelled with the sheet of the current range.
        const auto podsumowanie = [&](int AId, const QString &ANazwa, bool ASumaArkusza) {
            TPodsumowaniePlanu p;
            p.IdPlanu = AId;
            p.Nazwa = ANazwa;
            p.Arkusz = arkusz;
            p.SumaArkusza = ASumaArkusza;
            return p;
        };
        QList<TPodsumowaniePlanu> czesc;
        std::map<int, qsizetype> gdzie; // plan row -> its subtotal
        // Entry 0 collects figures whose parent row is not a plan. It is always there while rows
        // are summed, so the fallback below has a place to go.
        czesc.append(podsumowanie(0, QString(), false));
        gdzie[0] = 0;
        // All plans are entered before any row is summed. The second loop no longer adds to czesc,
        // which keeps the indexes in gdzie valid.
        for (qsizetype i = od; i < do_; ++i)
            if (AZestawienie[i].Rodzaj == TRodzajElementu::Plan) {
                gdzie[AZestawienie[i].Id] = czesc.size();
                czesc.append(podsumowanie(AZestawienie[i].Id, AZestawienie[i].Nazwa, false));
            }
        TPodsumowaniePlanu suma = podsumowanie(0, arkusz, true);
        for (qsizetype i = od; i < do_; ++i) {
            const TWierszZestawienia &w = AZestawienie[i];
            // As printed: each row to the hundredth first.
            TPodsumowaniePlanu wiersz;
            // Three rows of 1.004 count as 1.00 each and sum to 3.00, matching the printed rows;
            // adding first would give 3.01.
            switch (w.Rodzaj) {
            case TRodzajElementu::Wielokat:
            case TRodzajElementu::Prostokat:
                // A subtracted outline adds nothing to the area sum.
                if (!w.Odejmowany)
                    wiersz.Pole = ZaokraglijJakFormatN(w.Wartosc);
                break;
            case TRodzajElementu::Lamana:
            case TRodzajElementu::Linijka:
                wiersz.Dlugosc = ZaokraglijJakFormatN(w.Wartosc);
                break;
            case TRodzajElementu::Licznik:
                wiersz.Sztuk = w.Wartosc;
                break;
            default:
                break;
            }
            // The wall area of an opening is left out of the sum of walls.
            if (w.PoleScian && !w.OtworSciany)
                wiersz.Sciany = ZaokraglijJakFormatN(*w.PoleScian);
            if (w.Objetosc)
                wiersz.Objetosc = ZaokraglijJakFormatN(*w.Objetosc);
            // Decides whether a row counts as a figure. A plan, a calibration or rotation ruler,
            // or a subtracted outline counts only when it brings a wall area or a volume.
            const bool liczy =
                (w.Rodzaj != TRodzajElementu::Plan && w.Rodzaj != TRodzajElementu::LinijkaKalibracyjna &&
                 w.Rodzaj != TRodzajElementu::LinijkaObrotowa && !w.Odejmowany) ||
                wiersz.Sciany != 0 || wiersz.Objetosc != 0;
            if (!liczy)
                continue;
            const auto it = gdzie.find(w.IdRodzica);
            // Each counted row goes straight into its plan's subtotal, the sheet's sum and the
            // project's total. A figure in a nested plan counts for that plan only, not for the
            // plan around it too, so the subtotals add up to the sheet's sum.
            for (TPodsumowaniePlanu *s : {&czesc[it == gdzie.end() ? 0 : it->second], &suma, &razem}) {
                s->Pole += wiersz.Pole;
                s->Dlugosc += wiersz.Dlugosc;
                s->Sztuk += wiersz.Sztuk;
                s->Sciany += wiersz.Sciany;
                s->Objetosc += wiersz.Objetosc;
                ++s->Figur;
            }
        }
        // Plans with nothing summed say nothing; the root drawing likewise.
        czesc.erase(std::remove_if(czesc.begin(), czesc.end(),
                                   [](const TPodsumowaniePlanu &s) { return s.Figur == 0; }),
                    czesc.end());
        wynik.append(czesc);
        // With a single sheet its sum would only repeat the project's total.
        if (wiele)
            wynik.append(suma);
    }
    // Always added and always last; Tabela recognises the total by this position. An empty table
    // gives this entry alone, with nothing summed.
    wynik.append(razem);
    return wynik;
}

void ZapiszRaportPDF(QIODevice &ACel, const TZestawienie &AZestawienie, const TDaneRaportu &ADane)
{
    // "Page x of y" needs y before the first page is written: the report is
    // laid out once into memory to count its pages.
    QBuffer proba;
    proba.open(QIODevice::WriteOnly);
    // The trial run leaves the drawings out, because each takes exactly one page and can simply be
    // counted.
    TDaneRaportu bezRysunkow{ADane.NazwaProjektu, ADane.Data, {}};
    // Three drawings and a table of two pages give 5. The total changes only the footer's text and
    // not the layout, so the table breaks into the same pages in the second run.
    const int stron = Zapisz(proba, AZestawienie, bezRysunkow, 0) + static_cast<int>(ADane.Rysunki.size());
    Zapisz(ACel, AZestawienie, ADane, stron);
}
