#pragma once
// The display options that persist between runs: continuous drawing, element
// descriptions, the grid, the label font, the uncertainty in labels and the
// relative uncertainty beyond which a value is marked. Every change is written to the options
// file at once (through the change callback that WczytajOpcjeWymiarni installs).
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

using FOnOpcjeChanged = std::function<void()>;

// Number of label fonts ("GEO_10" to "GEO_18"); Czcionka is an index below it.
inline constexpr int LiczbaCzcionek = 5;

// The relative uncertainty, in percent, beyond which a value is marked until
// the user chooses another, and the range the user may choose from.
inline constexpr double DomyslnyProgNiepewnosciProcent = 1.0;
inline constexpr double NajmniejszyProgNiepewnosciProcent = 0.01;
inline constexpr double NajwiekszyProgNiepewnosciProcent = 100.0;

class IOpcjeWymiarni
{
public:
    virtual ~IOpcjeWymiarni() = default;
    virtual bool RysujCiagle() const = 0;
    virtual bool WyswietlajOpisy() const = 0;
    virtual bool WyswietlajSiatke() const = 0;
    virtual int Czcionka() const = 0;
    // Labels on the drawing show their value's uncertainty ("27,04 ± 0,08 m2").
    virtual bool WyswietlajNiepewnosc() const = 0;
    // In percent of the value.
    virtual double ProgNiepewnosci() const = 0;
    // Every setter calls the change callback, even when the value stays the same.
    virtual void UstawRysujCiagle(bool AValue) = 0;
    virtual void UstawWyswietlajOpisy(bool AValue) = 0;
    virtual void UstawWyswietlajSiatke(bool AValue) = 0;
    // AValue 0 to 4; anything else is refused with EBlad.
    virtual void UstawCzcionka(int AValue) = 0;
    virtual void UstawWyswietlajNiepewnosc(bool AValue) = 0;
    // Outside the allowed range (or not a number) refused with EBlad.
    virtual void UstawProgNiepewnosci(double AProcent) = 0;
    virtual FOnOpcjeChanged OnOpcjeChanged() const = 0;
    virtual void UstawOnOpcjeChanged(FOnOpcjeChanged AValue) = 0;
    // Compact JSON text (UTF-8, no byte-order mark).
    virtual QByteArray ZwrocZserializowane() const = 0;
    // Applies whatever it can read from AValue; see TSerializerOpcji.
    virtual void WczytajOpcje(const QByteArray &AValue) = 0;
};

class ISerializerOpcji
{
public:
    virtual ~ISerializerOpcji() = default;
    virtual QByteArray ZapiszOpcje(const IOpcjeWymiarni &AOpcje) const = 0;
    virtual void WczytajOpcje(IOpcjeWymiarni &AOpcje, const QByteArray &ADane) const = 0;
};

// The options file is JSON: {"RysujCiagle":..,"WyswietlajSiatke":..,"WyswietlajOpisy":..,"Czcionka":..,
// "WyswietlajNiepewnosc":..,"ProgNiepewnosci":..}. The last two came later: readers that
// do not know them skip them. Reading never fails: a key that is missing, null, of the
// wrong type or (for the font and the threshold) outside its range leaves its option as
// it was, and text that is not JSON changes nothing.
class TSerializerOpcji : public ISerializerOpcji
{
public:
    QByteArray ZapiszOpcje(const IOpcjeWymiarni &AOpcje) const override;
    void WczytajOpcje(IOpcjeWymiarni &AOpcje, const QByteArray &ADane) const override;
};

class TOpcjeWymiarni : public IOpcjeWymiarni
{
public:
    explicit TOpcjeWymiarni(std::shared_ptr<ISerializerOpcji> ASerializer);

    bool RysujCiagle() const override { return _rysujCiagle; }
    bool WyswietlajOpisy() const override { return _wyswietlajOpisy; }
    bool WyswietlajSiatke() const override { return _wyswietlajSiatke; }
    int Czcionka() const override { return _czcionka; }
    bool WyswietlajNiepewnosc() const override { return _wyswietlajNiepewnosc; }
    double ProgNiepewnosci() const override { return _progNiepewnosci; }
    void UstawRysujCiagle(bool AValue) override;
    void UstawWyswietlajOpisy(bool AValue) override;
    void UstawWyswietlajSiatke(bool AValue) override;
    void UstawCzcionka(int AValue) override;
    void UstawWyswietlajNiepewnosc(bool AValue) override;
    void UstawProgNiepewnosci(double AProcent) override;
    FOnOpcjeChanged OnOpcjeChanged() const override { return _onOpcjeChanged; }
    void UstawOnOpcjeChanged(FOnOpcjeChanged AValue) override { _onOpcjeChanged = std::move(AValue); }
    QByteArray ZwrocZserializowane() const override;
    void WczytajOpcje(const QByteArray &AValue) override;

private:
    void Zmieniono();

    bool _rysujCiagle = false;
    bool _wyswietlajOpisy = false;
    bool _wyswietlajSiatke = false;
    int _czcionka = 2; // "GEO_14"
    bool _wyswietlajNiepewnosc = false;
    double _progNiepewnosci = DomyslnyProgNiepewnosciProcent;
    std::shared_ptr<ISerializerOpcji> _serializer;
    FOnOpcjeChanged _onOpcjeChanged;
};

// Options as the user left them: read from ASciezka when the file exists and can be read
// (defaults otherwise, start-up never fails for it), then written back to ASciezka
// (UTF-8 with byte-order mark, replaced atomically) after every change. An empty path, or
// a file that cannot be written, keeps the options for the run only.
std::shared_ptr<IOpcjeWymiarni> WczytajOpcjeWymiarni(const QString &ASciezka);
