/*
 * Keeps the display options in memory, converts them to and from JSON and ties them to their file.
 * Changes go through the setters, which store the value and then call Zmieniono; the callback
 * installed by WczytajOpcjeWymiarni serializes the whole set and replaces the file. The serializer
 * uses the same setters when reading, so the callback is installed only after the file has been
 * loaded.
 */
#include "persistence/TOpcjeWymiarni.h"

#include "errors/Wyjatki.h"
#include "persistence/PlikiTekstowe.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <nlohmann/json.hpp>

// The ordered JSON type keeps the keys in the order they are assigned here.
QByteArray TSerializerOpcji::ZapiszOpcje(const IOpcjeWymiarni &AOpcje) const
{
    nlohmann::ordered_json json;
    json["RysujCiagle"] = AOpcje.RysujCiagle();
    json["WyswietlajSiatke"] = AOpcje.WyswietlajSiatke();
    json["WyswietlajOpisy"] = AOpcje.WyswietlajOpisy();
    json["Czcionka"] = AOpcje.Czcionka();
    json["WyswietlajNiepewnosc"] = AOpcje.WyswietlajNiepewnosc();
    json["ProgNiepewnosci"] = AOpcje.ProgNiepewnosci();
    return QByteArray::fromStdString(json.dump());
}

void TSerializerOpcji::WczytajOpcje(IOpcjeWymiarni &AOpcje, const QByteArray &ADane) const
{
    // A damaged options file must not stop the program: keep what cannot be read.
    const auto json = nlohmann::ordered_json::parse(ADane.constBegin(), ADane.constEnd(), nullptr, false);
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object; valid JSON of another kind, such as an array, stops here too.
    if (!json.is_object())
        return;
    // Only a real JSON boolean reaches the setter, so a value of 1 or "true" leaves the option
    // alone.
    const auto przelacznik = [&json](const char *AKlucz, auto AUstaw) {
        const auto it = json.find(AKlucz);
        if (it != json.end() && it->is_boolean())
            AUstaw(it->template get<bool>());
    };
    przelacznik("RysujCiagle", [&](bool v) { AOpcje.UstawRysujCiagle(v); });
    przelacznik("WyswietlajSiatke", [&](bool v) { AOpcje.UstawWyswietlajSiatke(v); });
    przelacznik("WyswietlajOpisy", [&](bool v) { AOpcje.UstawWyswietlajOpisy(v); });
    przelacznik("WyswietlajNiepewnosc", [&](bool v) { AOpcje.UstawWyswietlajNiepewnosc(v); });
    const auto prog = json.find("ProgNiepewnosci");
    // Whole numbers count too: 5 is taken as 5.0. The range is tested before the call because
    // UstawProgNiepewnosci throws outside it, which would end the reading before the font below.
    if (prog != json.end() && prog->is_number()) {
        const double procent = prog->get<double>();
        if (procent >= NajmniejszyProgNiepewnosciProcent && procent <= NajwiekszyProgNiepewnosciProcent)
            AOpcje.UstawProgNiepewnosci(procent);
    }
    const auto czcionka = json.find("Czcionka");
    // A fraction such as 2.0 is not an integer here and is skipped. The 64-bit read keeps a large
    // number from wrapping into range: 4294967298 cut to 32 bits would become 2.
    if (czcionka != json.end() && czcionka->is_number_integer()) {
        const auto indeks = czcionka->get<qint64>();
        if (indeks >= 0 && indeks < LiczbaCzcionek)
            AOpcje.UstawCzcionka(int(indeks));
    }
}

TOpcjeWymiarni::TOpcjeWymiarni(std::shared_ptr<ISerializerOpcji> ASerializer)
    : _serializer(std::move(ASerializer))
{
}

// The check is needed because calling an empty std::function throws, and no callback is set while
// the file is being loaded.
void TOpcjeWymiarni::Zmieniono()
{
    if (_onOpcjeChanged)
        _onOpcjeChanged();
}

void TOpcjeWymiarni::UstawRysujCiagle(bool AValue)
{
    _rysujCiagle = AValue;
    Zmieniono();
}

void TOpcjeWymiarni::UstawWyswietlajOpisy(bool AValue)
{
    _wyswietlajOpisy = AValue;
    Zmieniono();
}

void TOpcjeWymiarni::UstawWyswietlajSiatke(bool AValue)
{
    _wyswietlajSiatke = AValue;
    Zmieniono();
}

// Throws before anything is stored, so a refused index keeps the old font and causes no callback.
void TOpcjeWymiarni::UstawCzcionka(int AValue)
{
    if (AValue < 0 || AValue >= LiczbaCzcionek)
        throw EBlad(
            QCoreApplication::translate("TOpcjeWymiarni", "Niepoprawny numer czcionki %1.").arg(AValue));
    _czcionka = AValue;
    Zmieniono();
}

void TOpcjeWymiarni::UstawWyswietlajNiepewnosc(bool AValue)
{
    _wyswietlajNiepewnosc = AValue;
    Zmieniono();
}

void TOpcjeWymiarni::UstawProgNiepewnosci(double AProcent)
{
    // The negated form also refuses NaN, for which both comparisons are false; testing for below
    // or above the limits would let it through.
    if (!(AProcent >= NajmniejszyProgNiepewnosciProcent && AProcent <= NajwiekszyProgNiepewnosciProcent))
        throw EBlad(QCoreApplication::translate("TOpcjeWymiarni", "Niepoprawny próg niepewności %1 %.")
                        .arg(AProcent));
    _progNiepewnosci = AProcent;
    Zmieniono();
}

QByteArray TOpcjeWymiarni::ZwrocZserializowane() const
{
    return _serializer->ZapiszOpcje(*this);
}

// Each accepted key calls its own setter, so with a callback installed one call here can fire it
// up to six times.
void TOpcjeWymiarni::WczytajOpcje(const QByteArray &AValue)
{
    _serializer->WczytajOpcje(*this, AValue);
}

std::shared_ptr<IOpcjeWymiarni> WczytajOpcjeWymiarni(const QString &ASciezka)
{
    auto opcje = std::make_shared<TOpcjeWymiarni>(std::make_shared<TSerializerOpcji>());
    if (QFileInfo::exists(ASciezka)) {
        try {
            opcje->WczytajOpcje(CzytajPlikTekstowy(ASciezka));
        } catch (const EBlad &) {
            // An unreadable file leaves the defaults; the next change writes a good one.
        }
    }
    // Held weakly: the options own the callback, the callback must not own them.
    std::weak_ptr<IOpcjeWymiarni> slabe = opcje;
    // The path is captured by value because the callback outlives this function. There is a single
    // callback slot: a later UstawOnOpcjeChanged ends the saving unless the new callback also
    // calls the one OnOpcjeChanged returned before.
    opcje->UstawOnOpcjeChanged([slabe, ASciezka]() {
        // Without a file (no data folder) the options last as long as the run.
        if (ASciezka.isEmpty())
            return;
        if (const auto o = slabe.lock()) {
            try {
                ZapiszPlikAtomowo(ASciezka, DodajBom(o->ZwrocZserializowane()));
            } catch (const EBlad &) {
                // A full disk or a read-only data folder keeps the option for
                // this run; the change itself must not fail for it.
            }
        }
    });
    return opcje;
}
