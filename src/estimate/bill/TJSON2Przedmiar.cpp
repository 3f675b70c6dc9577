#include "estimate/bill/TJSON2Przedmiar.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::ordered_json;

namespace {

[[noreturn]] void Blad(const QString &ATresc)
{
    throw EBladPrzedmiaru(QCoreApplication::translate("TJSON2Przedmiar", "Błąd danych przedmiaru: ") +
                          ATresc);
}

// Builds the document like the library's own parser, but refuses nesting deeper
// than the limit as soon as the parser reaches it: the document is never built
// that deep and the readers below never recurse that far.
class TParserZGlebokoscia
{
public:
    using number_integer_t = ordered_json::number_integer_t;
    using number_unsigned_t = ordered_json::number_unsigned_t;
    using number_float_t = ordered_json::number_float_t;
    using string_t = ordered_json::string_t;
    using binary_t = ordered_json::binary_t;

    explicit TParserZGlebokoscia(ordered_json &ADokument) : _dom(ADokument, true) {}

    bool null() { return _dom.null(); }
    bool boolean(bool AWartosc) { return _dom.boolean(AWartosc); }
    bool number_integer(number_integer_t AWartosc) { return _dom.number_integer(AWartosc); }
    bool number_unsigned(number_unsigned_t AWartosc) { return _dom.number_unsigned(AWartosc); }
    bool number_float(number_float_t AWartosc, const string_t &ATekst)
    {
        return _dom.number_float(AWartosc, ATekst);
    }
    bool string(string_t &AWartosc) { return _dom.string(AWartosc); }
    bool binary(binary_t &AWartosc) { return _dom.binary(AWartosc); }
    bool start_object(std::size_t ARozmiar)
    {
        Zaglab();
        return _dom.start_object(ARozmiar);
    }
    bool key(string_t &AKlucz) { return _dom.key(AKlucz); }
    bool end_object()
    {
        --_glebokosc;
        return _dom.end_object();
    }
    bool start_array(std::size_t ARozmiar)
    {
        Zaglab();
        return _dom.start_array(ARozmiar);
    }
    bool end_array()
    {
        --_glebokosc;
        return _dom.end_array();
    }
    template <class TWyjatek> bool parse_error(std::size_t, const std::string &, const TWyjatek &AWyjatek)
    {
        Blad(QCoreApplication::translate("TJSON2Przedmiar", "to nie jest poprawny dokument JSON (%1)")
                 .arg(QString::fromUtf8(AWyjatek.what())));
    }

private:
    void Zaglab()
    {
        if (++_glebokosc > TJSON2Przedmiar::MaksymalneZagniezdzenie)
            Blad(QCoreApplication::translate("TJSON2Przedmiar",
                                             "dokument zagnieżdżony głębiej niż %1 poziomów")
                     .arg(TJSON2Przedmiar::MaksymalneZagniezdzenie));
    }

    nlohmann::detail::json_sax_dom_parser<ordered_json> _dom;
    int _glebokosc = 0;
};

// A value of the document with where it stands ("dzieci[0].Obmiary[1].Razem"),
// so that every message tells which item of the bill is damaged. The path is
// spelled out only for a message: a large bill is read on the user-interface
// thread and most of its values are fine.
struct TWartosc
{
    const ordered_json &J;
    const TWartosc *Rodzic = nullptr;
    const char *Klucz = nullptr; // the key in Rodzic, or null for an array position
    size_t Indeks = 0;

    QString Sciezka() const
    {
        if (!Rodzic)
            return {};
        const QString rodzic = Rodzic->Sciezka();
        if (!Klucz)
            return QStringLiteral("%1[%2]").arg(rodzic).arg(Indeks);
        return rodzic.isEmpty() ? QString::fromLatin1(Klucz)
                                : rodzic + QLatin1Char('.') + QLatin1String(Klucz);
    }

    [[noreturn]] void ZlyTyp(const QString &AOczekiwany) const
    {
        Blad(QCoreApplication::translate("TJSON2Przedmiar", "„%1” ma zły typ, oczekiwano: %2")
                 .arg(Sciezka(), AOczekiwany));
    }

    // Every key the reader looks up must be there.
    TWartosc Pole(const char *AKlucz) const
    {
        const auto it = J.find(AKlucz);
        if (it == J.end())
            Blad(QCoreApplication::translate("TJSON2Przedmiar", "brak klucza „%1” (%2)")
                     .arg(QLatin1String(AKlucz), Rodzic ? Sciezka() : QStringLiteral("/")));
        return {*it, this, AKlucz};
    }

    const TWartosc &Obiekt() const
    {
        if (!J.is_object())
            ZlyTyp(QStringLiteral("obiekt"));
        return *this;
    }

    // The entries of an array, each with its position in the path.
    template <class F> void KazdyElement(F &&AWizyta) const
    {
        if (!J.is_array())
            ZlyTyp(QStringLiteral("tablica"));
        for (size_t i = 0; i < J.size(); ++i)
            AWizyta(TWartosc{J[i], this, nullptr, i});
    }

    size_t RozmiarTablicy() const
    {
        if (!J.is_array())
            ZlyTyp(QStringLiteral("tablica"));
        return J.size();
    }

    // Text as it is; a number becomes its decimal text (the shortest that reads
    // back as the same number, with the user's decimal separator, as every number
    // on screen). Anything else is not something a cell can show.
    QString Tekst() const
    {
        if (J.is_string())
            return QString::fromStdString(J.get_ref<const std::string &>());
        if (J.is_number_integer())
            return QString::fromStdString(J.dump());
        if (J.is_number_float()) {
            std::string s = J.dump();
            if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
                s.resize(s.size() - 2);
            QString t = QString::fromStdString(s);
            t.replace(QLatin1Char('.'), QLocale().decimalPoint());
            return t;
        }
        ZlyTyp(QCoreApplication::translate("TJSON2Przedmiar", "tekst lub liczba"));
    }

    // An identifier is an integer that fits the program's integers; a text
    // holding one is read too. A fraction, an overflow or anything else is
    // refused: a value must never be addressed to the wrong item.
    int Calkowita() const
    {
        constexpr auto min = std::numeric_limits<int>::min();
        constexpr auto max = std::numeric_limits<int>::max();
        if (J.is_number_unsigned()) {
            if (J.get<ordered_json::number_unsigned_t>() <= static_cast<ordered_json::number_unsigned_t>(max))
                return static_cast<int>(J.get<ordered_json::number_unsigned_t>());
        } else if (J.is_number_integer()) {
            const auto v = J.get<ordered_json::number_integer_t>();
            if (v >= min && v <= max)
                return static_cast<int>(v);
        } else if (J.is_number_float()) {
            const double d = J.get<double>();
            if (std::trunc(d) == d && d >= min && d <= max)
                return static_cast<int>(d);
        } else if (J.is_string()) {
            bool ok = false;
            const int v = QString::fromStdString(J.get_ref<const std::string &>()).trimmed().toInt(&ok);
            if (ok)
                return v;
        }
        Blad(QCoreApplication::translate("TJSON2Przedmiar", "„%1” nie jest liczbą całkowitą").arg(Sciezka()));
    }
};

class TCzytelnik
{
public:
    explicit TCzytelnik(TWiersze &OWiersze) : _wiersze(OWiersze) {}

    void Dzieci(const TWartosc &ARodzic)
    {
        ARodzic.Pole("dzieci").KazdyElement([this](const TWartosc &ADziecko) {
            ADziecko.Obiekt();
            // Only sections and positions are shown; anything else (and all that
            // hangs below it) is something this program does not know how to show.
            const ordered_json &typ = ADziecko.Pole("Typ").J;
            if (typ == "D")
                Element(ADziecko, TW_Dzial);
            else if (typ == "P")
                Element(ADziecko, TW_Pozycja);
        });
    }

private:
    void Dodaj(TTypyWiersza ATyp, int AIdent, TWiersz::TCele ACele)
    {
        _wiersze.push_back(std::make_shared<const TWiersz>(ATyp, AIdent, std::move(ACele)));
    }

    void Element(const TWartosc &AElement, TTypyWiersza ATyp)
    {
        Dodaj(ATyp, AElement.Pole("Ident").Calkowita(),
              {{AElement.Pole("Lp").Tekst(),
                AElement.Pole("Podstawa").Tekst(),
                AElement.Pole("Opis").Tekst(),
                {},
                {}}});
        const TWartosc obmiary = AElement.Pole("Obmiary");
        // A heading tells the sets apart only when there is more than one.
        const bool kilka = obmiary.RozmiarTablicy() > 1;
        obmiary.KazdyElement([this, kilka](const TWartosc &AObmiar) { Obmiar(AObmiar.Obiekt(), kilka); });
        Dzieci(AElement);
    }

    void Obmiar(const TWartosc &AObmiar, bool ZNaglowkiem)
    {
        const int ident = AObmiar.Pole("Ident").Calkowita();
        if (ZNaglowkiem)
            Dodaj(TW_Obmiar, ident,
                  {{{}, {}, QStringLiteral("Obmiar - ") + AObmiar.Pole("Opis").Tekst(), {}, {}}});
        AObmiar.Pole("linie").KazdyElement([this](const TWartosc &ALinia) {
            ALinia.Obiekt();
            Dodaj(TW_Linia, ALinia.Pole("Ident").Calkowita(),
                  {{{},
                    ALinia.Pole("Podstawa").Tekst(),
                    ALinia.Pole("Lin").Tekst(),
                    ALinia.Pole("JM").Tekst(),
                    ALinia.Pole("Wartosc").Tekst()}});
        });
        Dodaj(TW_ObmiarRazem, ident,
              {{{}, {}, QStringLiteral("RAZEM"), AObmiar.Pole("JM").Tekst(), AObmiar.Pole("Razem").Tekst()}});
    }

    TWiersze &_wiersze;
};

} // namespace

TJSON2Przedmiar::TJSON2Przedmiar(const QString &AJSON)
{
    // UTF-8 never takes fewer bytes than UTF-16 takes code units, so a text this
    // long is over the limit without converting it.
    if (AJSON.size() > MaksymalnyRozmiar)
        _zaDuzy = true;
    else
        _JSON = AJSON.toUtf8();
}

TJSON2Przedmiar::TJSON2Przedmiar(QByteArray AJSONUtf8) : _JSON(std::move(AJSONUtf8)) {}

TWiersze TJSON2Przedmiar::ZwrocWiersze() const
{
    if (_zaDuzy || _JSON.size() > MaksymalnyRozmiar)
        Blad(QCoreApplication::translate("TJSON2Przedmiar", "przedmiar jest większy niż %1 MB")
                 .arg(MaksymalnyRozmiar / (1024 * 1024)));

    ordered_json dokument;
    TParserZGlebokoscia parser(dokument);
    ordered_json::sax_parse(_JSON.constBegin(), _JSON.constEnd(), &parser);

    TWiersze wiersze;
    const TWartosc korzen{dokument};
    if (!dokument.is_object())
        Blad(QCoreApplication::translate("TJSON2Przedmiar", "dokument nie jest obiektem"));
    wiersze.push_back(std::make_shared<const TWiersz>(
        TW_Kosztorys, -1, TWiersz::TCele{{{}, {}, QStringLiteral("Kosztorys"), {}, {}}}));
    TCzytelnik(wiersze).Dzieci(korzen);
    return wiersze;
}
