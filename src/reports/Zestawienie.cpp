/*
 * Flattens the element tree into a list of value rows, adds them up and writes them as CSV or
 * JSON. Dodaj walks the nodes and copies their figures unrounded; rounding waits for Sumy and the
 * two writers, so a row keeps the measured value. ZestawienieJSON calls Sumy for its totals, while
 * ZestawienieCSV writes rows alone. Nothing is shared between calls. The sheet's name is not
 * filled in here, so it stays empty unless the caller sets it before writing.
 */
#include "reports/Zestawienie.h"

#include "app/BudowaDrzewa.h"
#include "drawing/elements/FormatN.h"
#include "drawing/elements/NiepewnoscElementu.h"

#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Appends a row for each node and then recurses into its children, so AWynik ends up depth first.
// A top node with id 1 and a child with id 2 gives the rows (id 1, parent 0, depth 0) and (id 2,
// parent 1, depth 1).
void Dodaj(TZestawienie &AWynik, const TListaNodow &ANody, int ARodzic, int AGlebokosc, double AProg)
{
    for (const PNod &nod : ANody) {
        TWierszZestawienia w;
        w.Id = nod->Id();
        w.IdRodzica = ARodzic;
        w.Glebokosc = AGlebokosc;
        w.Nazwa = nod->Nazwa();
        w.Jednostka = nod->Jednostka();
        w.Rodzaj = nod->Rodzaj();
        w.Wartosc = nod->Wartosc();
        // Obwod is set only in this branch. Left empty it means "no perimeter of its own", which
        // the CSV shows as an empty cell and the JSON as null.
        if (nod->Wielkosci().Zawiera(TNW_Pole)) {
            w.Opis = nod->OpisPola();
            w.Obwod = nod->Obwod();
            w.OpisObwodu = nod->OpisObwodu();
        } else {
            // The tree shows a ruler's or a polyline's length in the area column.
            w.Opis = nod->OpisObwodu();
        }
        w.Odejmowany = nod->Odejmowany();
        w.PlanSkalibrowany = nod->PlanSkalibrowany();
        // A stated length of zero or less counts as none. The length and its deviation are filled
        // together, so a row has both or neither.
        if (nod->WymiarPodany() > 0) {
            w.WymiarPodany = nod->WymiarPodany();
            w.Odchylka = nod->OdchylkaSprawdzenia();
        }
        // A negative sigma means there is none; zero is a real result and is kept. The mark
        // compares sigma with w.Wartosc, so the value must be set before this. With a threshold of
        // 0.01, a value of 20.00 is marked at a sigma of 0.30, since its limit is 0.20.
        if (nod->Niepewnosc() >= 0) {
            w.Niepewnosc = nod->Niepewnosc();
            w.Niepewny = CzyNiepewny(w.Wartosc, *w.Niepewnosc, AProg);
        }
        // The tree shows no sigma of a perimeter: worked out here, once per
        // report, the same way as the area's.
        double sigmaObwodu = 0;
        // Needs Obwod and Niepewnosc filled in above: a row without an area sigma gets no
        // perimeter sigma either. An infinite or NaN result is dropped, so the row counts as
        // having none.
        if (w.Obwod && w.Niepewnosc && nod->Element() &&
            NiepewnoscWartosci(*nod->Element(), TWielkosc::Obwod, sigmaObwodu) && std::isfinite(sigmaObwodu))
            w.NiepewnoscObwodu = sigmaObwodu;
        if (nod->WysokoscScian() > 0)
            w.WysokoscScian = nod->WysokoscScian();
        // The opening mark is copied only along with a wall area, so a row without one keeps
        // OtworSciany false. As above, a negative sigma leaves the field empty.
        if (const std::optional<TWartoscPochodna> sc = nod->Sciany()) {
            w.PoleScian = sc->Wartosc;
            w.OpisScian = sc->Wzor;
            if (sc->Niepewnosc >= 0)
                w.NiepewnoscScian = sc->Niepewnosc;
            w.OtworSciany = nod->OtworSciany();
        }
        if (nod->Grubosc() > 0)
            w.Grubosc = nod->Grubosc();
        if (const std::optional<TWartoscPochodna> o = nod->Objetosc()) {
            w.Objetosc = o->Wartosc;
            w.OpisObjetosci = o->Wzor;
            if (o->Niepewnosc >= 0)
                w.NiepewnoscObjetosci = o->Niepewnosc;
        }
        // The row goes in before the recursion, which puts a parent ahead of its children. The
        // recursion takes the id from the local w, not from the list, whose storage may move as it
        // grows.
        AWynik.append(w);
        Dodaj(AWynik, nod->Dzieci(), w.Id, AGlebokosc + 1, AProg);
    }
}

// A number as the default locale writes it, two decimals, no grouping: a
// grouping space inside a number makes spreadsheets take it for text.
QString LiczbaCSV(const QLocale &ALocale, double AWartosc)
{
    // Rounded with the same function Sumy applies to its rows, so the printed cells add up to the
    // totals; toString then only writes the two decimals out.
    return ALocale.toString(ZaokraglijJakFormatN(AWartosc), 'f', 2);
}

QLocale LocaleCSV()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// A typed size (to the millimetre) as the default locale writes it.
QString LiczbaWymiaruCSV(double AMetry)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Rounds to whole millimetres first, so binary noise cannot add a digit, then shows the third
    // decimal only when it is not zero. 2.5 is 2500 mm, remainder 0, and gets two decimals (2.50);
    // 2.755 is 2755 mm, remainder 5, and gets three.
    return l.toString(AMetry, 'f', std::fmod(std::round(AMetry * 1000.0), 10.0) == 0.0 ? 2 : 3);
}

// For text cells only: numbers bypass it, so a negative deviation stays a number. The apostrophe
// has to go in before the quoting, or it would land outside the quotes: =A;"B" becomes
// "'=A;""B""".
QString TekstCSV(QString ATekst)
{
    // A spreadsheet runs a cell starting with these as a formula; names come
    // from project files anyone may send, so such a text is kept as text.
    if (!ATekst.isEmpty() && QStringLiteral("=+-@\t\r").contains(ATekst.front()))
        ATekst.prepend(QLatin1Char('\''));
    if (ATekst.contains(QLatin1Char(';')) || ATekst.contains(QLatin1Char('"')) ||
        ATekst.contains(QLatin1Char('\n')) || ATekst.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added; the other way round the outer
        // pair would be doubled too.
        ATekst.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + ATekst + QLatin1Char('"');
    }
    return ATekst;
}

QString TakNie(bool A, bool AAngielskie)
{
    if (AAngielskie)
        return A ? QStringLiteral("yes") : QStringLiteral("no");
    return A ? QStringLiteral("tak") : QStringLiteral("nie");
}

// The kind as scripts read it: the Polish names are the stable ones, the
// English ones a stable alternative; neither follows the desktop's language.
QString NazwaRodzajuCSV(TRodzajElementu ARodzaj, bool AAngielskie)
{
    if (!AAngielskie)
        return NazwaRodzaju(ARodzaj);
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later. A value that matches no label gives an empty name.
    switch (ARodzaj) {
    case TRodzajElementu::Plan:
        return QStringLiteral("Plan");
    case TRodzajElementu::Wielokat:
        return QStringLiteral("Polygon");
    case TRodzajElementu::Prostokat:
        return QStringLiteral("Rectangle");
    case TRodzajElementu::Lamana:
        return QStringLiteral("Polyline");
    case TRodzajElementu::Linijka:
        return QStringLiteral("Ruler");
    case TRodzajElementu::LinijkaKalibracyjna:
        return QStringLiteral("Calibration ruler");
    case TRodzajElementu::LinijkaObrotowa:
        return QStringLiteral("Levelling ruler");
    case TRodzajElementu::Licznik:
        return QStringLiteral("Count");
    }
    return {};
}

} // namespace

// Fixed texts that do not pass through translation. The JSON and the Polish CSV both write them,
// so changing one changes what scripts read.
QString NazwaRodzaju(TRodzajElementu ARodzaj)
{
    switch (ARodzaj) {
    case TRodzajElementu::Plan:
        return QStringLiteral("Plan");
    case TRodzajElementu::Wielokat:
        return QStringLiteral("Wielokąt");
    case TRodzajElementu::Prostokat:
        return QStringLiteral("Prostokąt");
    case TRodzajElementu::Lamana:
        return QStringLiteral("Łamana");
    case TRodzajElementu::Linijka:
        return QStringLiteral("Linijka");
    case TRodzajElementu::LinijkaKalibracyjna:
        return QStringLiteral("Linijka kalibracyjna");
    case TRodzajElementu::LinijkaObrotowa:
        return QStringLiteral("Linijka obrotowa");
    case TRodzajElementu::Licznik:
        return QStringLiteral("Licznik");
    }
    return {};
}

TZestawienie Zestawienie(const TListaNodow &ANody, double AProg)
{
    TZestawienie wynik;
    Dodaj(wynik, ANody, 0, 0, AProg);
    return wynik;
}

TZestawienie Zestawienie(TElementPlaszczyzna &APlanGlowny, double AProg)
{
    // The temporary node list lives until the call returns, and the rows hold their own values, so
    // the result does not depend on the nodes.
    return Zestawienie(ZbudujNodyDrzewa(APlanGlowny), AProg);
}

// Each row is rounded before it is added, to match a reader's own sum of the printed rows: two
// areas of 1.004 give 1.00 + 1.00 = 2.00, where the raw sum 2.008 would print as 2.01. An empty
// table gives zeros.
TSumyZestawienia Sumy(const TZestawienie &AZestawienie)
{
    TSumyZestawienia s;
    for (const TWierszZestawienia &w : AZestawienie) {
        switch (w.Rodzaj) {
        case TRodzajElementu::Wielokat:
        case TRodzajElementu::Prostokat:
            // The sum of the rows as printed: each row to the hundredth first.
            if (!w.Odejmowany)
                s.Pole += ZaokraglijJakFormatN(w.Wartosc);
            break;
        case TRodzajElementu::Lamana:
        case TRodzajElementu::Linijka:
            s.Dlugosc += ZaokraglijJakFormatN(w.Wartosc);
            break;
        case TRodzajElementu::Licznik:
            s.Sztuki += w.Wartosc;
            break;
        // Plans and the calibration and levelling rulers add nothing here, but the break leaves
        // only the switch: a wall area or volume on any kind of row is still added below.
        default:
            break;
        }
        // A wall of 8.00 net with an opening of 2.00 adds 8.00, not 10.00, as the opening is
        // already off the wall's figure.
        if (w.PoleScian && !w.OtworSciany)
            s.Sciany += ZaokraglijJakFormatN(*w.PoleScian);
        if (w.Objetosc)
            s.Objetosc += ZaokraglijJakFormatN(*w.Objetosc);
    }
    return s;
}

QByteArray ZestawienieCSV(const TZestawienie &AZestawienie, bool AAngielskieNazwy)
{
    // One locale for the whole table, and every cell appended in place: a
    // table of 100 000 rows is written in a blink.
    const QLocale locale = LocaleCSV();
    // Both headers must keep the same columns in the same order as the cells written in the loop;
    // a new column needs a change in all three places.
    QString t =
        AAngielskieNazwy
            ? QStringLiteral("Id;Parent;Kind;Name;Value;Formula;Perimeter;Perimeter formula;Unit;Subtracted;"
                             "Plan calibrated;Stated length;Deviation [%];Uncertainty;Uncertain;"
                             "Perimeter uncertainty;"
                             "Wall height;Walls;Walls formula;Walls uncertainty;Wall opening;"
                             "Depth;Volume;Volume formula;Volume uncertainty;Sheet\r\n")
            : QStringLiteral("Id;Rodzic;Rodzaj;Nazwa;Wartość;Opis;Obwód;Opis obwodu;Jednostka;Odejmowany;"
                             "Plan skalibrowany;Wymiar podany;Odchyłka [%];Niepewność;Niepewny;"
                             "Niepewność obwodu;"
                             "Wysokość ścian;Ściany;Opis ścian;Niepewność ścian;Otwór w ścianie;"
                             "Grubość;Objętość;Opis objętości;Niepewność objętości;Arkusz\r\n");
    // The lambda hides the function of the same name, so the :: is needed to reach the function
    // rather than the lambda itself.
    const auto TakNie = [AAngielskieNazwy](bool A) { return ::TakNie(A, AAngielskieNazwy); };
    // A rough guess of 160 characters per row that spares repeated reallocation; longer rows still
    // fit, as the string grows.
    t.reserve(t.size() + AZestawienie.size() * 160);
    // Puts a separator after the cell, which is why the last column is appended without it: a
    // trailing ';' would open one more empty column.
    const auto pole = [&t](const QString &ATekst) {
        t += ATekst;
        t += QLatin1Char(';');
    };
    for (const TWierszZestawienia &w : AZestawienie) {
        pole(QString::number(w.Id));
        pole(w.IdRodzica ? QString::number(w.IdRodzica) : QString());
        pole(TekstCSV(NazwaRodzajuCSV(w.Rodzaj, AAngielskieNazwy)));
        pole(TekstCSV(w.Nazwa));
        pole(LiczbaCSV(locale, w.Wartosc));
        pole(TekstCSV(w.Opis));
        pole(w.Obwod ? LiczbaCSV(locale, *w.Obwod) : QString());
        pole(TekstCSV(w.OpisObwodu));
        pole(TekstCSV(w.Jednostka));
        pole(TakNie(w.Odejmowany));
        pole(TakNie(w.PlanSkalibrowany));
        pole(w.WymiarPodany ? LiczbaCSV(locale, *w.WymiarPodany) : QString());
        pole(w.Odchylka ? LiczbaCSV(locale, *w.Odchylka) : QString());
        // Sigmas go through their own rounding first and then through the two-decimal format of
        // the other cells.
        pole(w.Niepewnosc ? LiczbaCSV(locale, ZaokraglijNiepewnosc(*w.Niepewnosc)) : QString());
        pole(TakNie(w.Niepewny));
        pole(w.NiepewnoscObwodu ? LiczbaCSV(locale, ZaokraglijNiepewnosc(*w.NiepewnoscObwodu)) : QString());
        pole(w.WysokoscScian ? LiczbaWymiaruCSV(*w.WysokoscScian) : QString());
        pole(w.PoleScian ? LiczbaCSV(locale, *w.PoleScian) : QString());
        pole(TekstCSV(w.OpisScian));
        pole(w.NiepewnoscScian ? LiczbaCSV(locale, ZaokraglijNiepewnosc(*w.NiepewnoscScian)) : QString());
        pole(TakNie(w.OtworSciany));
        pole(w.Grubosc ? LiczbaWymiaruCSV(*w.Grubosc) : QString());
        pole(w.Objetosc ? LiczbaCSV(locale, *w.Objetosc) : QString());
        pole(TekstCSV(w.OpisObjetosci));
        pole(w.NiepewnoscObjetosci ? LiczbaCSV(locale, ZaokraglijNiepewnosc(*w.NiepewnoscObjetosci))
                                   : QString());
        t += TekstCSV(w.Arkusz);
        t += QStringLiteral("\r\n");
    }
    // The three bytes are the UTF-8 byte-order mark, by which spreadsheets recognise the encoding
    // of the Polish letters.
    return QByteArrayLiteral("\xEF\xBB\xBF") + t.toUtf8();
}

QByteArray ZestawienieJSON(const TZestawienie &AZestawienie, const QString &ANazwaProjektu)
{
    using nlohmann::ordered_json;
    // The ordered variant keeps keys in the order they are assigned; the plain json type would
    // sort them by name.
    ordered_json elementy = ordered_json::array();
    for (const TWierszZestawienia &w : AZestawienie) {
        ordered_json e;
        e["id"] = w.Id;
        // Both branches are wrapped in ordered_json because the conditional operator needs one
        // common type; the optional fields below do the same.
        e["rodzic"] = w.IdRodzica ? ordered_json(w.IdRodzica) : ordered_json(nullptr);
        e["rodzaj"] = NazwaRodzaju(w.Rodzaj).toStdString();
        e["nazwa"] = w.Nazwa.toStdString();
        e["wartosc"] = ZaokraglijJakFormatN(w.Wartosc);
        e["opis"] = w.Opis.toStdString();
        e["obwod"] = w.Obwod ? ordered_json(ZaokraglijJakFormatN(*w.Obwod)) : ordered_json(nullptr);
        e["opisObwodu"] = w.Obwod ? ordered_json(w.OpisObwodu.toStdString()) : ordered_json(nullptr);
        e["jednostka"] = w.Jednostka.toStdString();
        e["odejmowany"] = w.Odejmowany;
        e["planSkalibrowany"] = w.PlanSkalibrowany;
        // Only rows with a scale check carry its keys.
        if (w.WymiarPodany) {
            e["wymiarPodany"] = ZaokraglijJakFormatN(*w.WymiarPodany);
            e["odchylkaProcent"] =
                w.Odchylka ? ordered_json(ZaokraglijJakFormatN(*w.Odchylka)) : ordered_json(nullptr);
        }
        e["niepewnosc"] = w.Niepewnosc
                              ? ordered_json(ZaokraglijJakFormatN(ZaokraglijNiepewnosc(*w.Niepewnosc)))
                              : ordered_json(nullptr);
        e["niepewny"] = w.Niepewny;
        e["niepewnoscObwodu"] =
            w.NiepewnoscObwodu ? ordered_json(ZaokraglijJakFormatN(ZaokraglijNiepewnosc(*w.NiepewnoscObwodu)))
                               : ordered_json(nullptr);
        // Only rows with a derived quantity carry its keys.
        if (w.PoleScian) {
            // The typed height is written as entered, not to the hundredth: 2.755 stays 2.755. The
            // same goes for the depth below.
            e["wysokoscScian"] = w.WysokoscScian ? ordered_json(*w.WysokoscScian) : ordered_json(nullptr);
            e["scianyM2"] = ZaokraglijJakFormatN(*w.PoleScian);
            e["opisScian"] = w.OpisScian.toStdString();
            e["niepewnoscScian"] =
                w.NiepewnoscScian
                    ? ordered_json(ZaokraglijJakFormatN(ZaokraglijNiepewnosc(*w.NiepewnoscScian)))
                    : ordered_json(nullptr);
            e["otworWScianie"] = w.OtworSciany;
        }
        if (w.Objetosc) {
            e["grubosc"] = w.Grubosc ? ordered_json(*w.Grubosc) : ordered_json(nullptr);
            e["objetoscM3"] = ZaokraglijJakFormatN(*w.Objetosc);
            e["opisObjetosci"] = w.OpisObjetosci.toStdString();
            e["niepewnoscObjetosci"] =
                w.NiepewnoscObjetosci
                    ? ordered_json(ZaokraglijJakFormatN(ZaokraglijNiepewnosc(*w.NiepewnoscObjetosci)))
                    : ordered_json(nullptr);
        }
        e["arkusz"] = w.Arkusz.toStdString();
        elementy.push_back(std::move(e));
    }
    const TSumyZestawienia s = Sumy(AZestawienie);
    ordered_json dokument;
    dokument["projekt"] = ANazwaProjektu.toStdString();
    dokument["elementy"] = std::move(elementy);
    // Rounded again although the terms already were: adding binary fractions leaves a tail, as 0.1
    // + 0.2 gives 0.30000000000000004. Pieces are written as summed.
    dokument["sumy"] = {{"pole", ZaokraglijJakFormatN(s.Pole)},
                        {"dlugosc", ZaokraglijJakFormatN(s.Dlugosc)},
                        {"sztuki", s.Sztuki},
                        {"sciany", ZaokraglijJakFormatN(s.Sciany)},
                        {"objetosc", ZaokraglijJakFormatN(s.Objetosc)}};
    // The totals of each sheet, in the sheets' order.
    ordered_json arkusze = ordered_json::array();
    // Takes each run of neighbouring rows with the same sheet name as one sheet. For A, A, B the
    // first pass stops at j = 2 and sums two rows, the second sums one. Rows of a sheet must
    // therefore stand together: A, B, A would give three entries. An empty table gives an empty
    // array.
    for (qsizetype i = 0; i < AZestawienie.size();) {
        qsizetype j = i;
        while (j < AZestawienie.size() && AZestawienie[j].Arkusz == AZestawienie[i].Arkusz)
            ++j;
        const TSumyZestawienia sa = Sumy(AZestawienie.mid(i, j - i));
        arkusze.push_back({{"nazwa", AZestawienie[i].Arkusz.toStdString()},
                           {"sumy",
                            {{"pole", ZaokraglijJakFormatN(sa.Pole)},
                             {"dlugosc", ZaokraglijJakFormatN(sa.Dlugosc)},
                             {"sztuki", sa.Sztuki},
                             {"sciany", ZaokraglijJakFormatN(sa.Sciany)},
                             {"objetosc", ZaokraglijJakFormatN(sa.Objetosc)}}}});
        // j has moved at least one row past i, since a row matches its own sheet name, so the loop
        // always ends.
        i = j;
    }
    dokument["arkusze"] = std::move(arkusze);
    // Names come from files: a broken UTF-16 pair must not stop the export.
    return QByteArray::fromStdString(dokument.dump(2, ' ', false, ordered_json::error_handler_t::replace)) +
           '\n';
}
