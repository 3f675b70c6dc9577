#pragma once
// The names both sides of the estimate link agree on. The estimating program
// implements the same interface (docs/lacze-kosztorysu.md describes it), so
// nothing here may change without changing it there too.
#include <QLatin1StringView>
#include <QString>

namespace lacze {

// Every participant owns one bus name: this prefix, a dot and a suffix of its
// own (this program: "p<pid>_<random>").
inline constexpr QLatin1StringView PrefiksNazwy("pl.wymiarnia.Lacze");
inline constexpr QLatin1StringView SciezkaObiektu("/pl/wymiarnia/Lacze");
inline constexpr QLatin1StringView Interfejs("pl.wymiarnia.Lacze");

// The interface's version, answered by Wersja(). It moves on only when a
// member or a command changes its meaning; a peer without Wersja() speaks
// version 1 as well (the method came with it).
inline constexpr unsigned WersjaInterfejsu = 1;

// This program on the link.
inline constexpr QLatin1StringView MenedzerRysunku("mRysunek");
inline constexpr QLatin1StringView ProfilRysunku("pRysunek");
// The estimating program.
inline constexpr QLatin1StringView ProfilKosztorysu("pOlvo");

// Only profiles of the same group pair. The group can be changed in the
// link's settings file; this is the value both programs ship with.
inline constexpr QLatin1StringView DomyslnaGrupa("{5B0E7A2C-3F64-4D1B-9C8E-71A4D2F6E093}");

// Resources the estimating program publishes, and the one it is sent.
inline constexpr QLatin1StringView ZasobPrzedmiar("przedmiar");
inline constexpr QLatin1StringView ZasobObmiar("przedmiarObmiar");
inline constexpr QLatin1StringView ZasobNazwaKosztorysu("nazwaKosztorysu");
inline constexpr QLatin1StringView ZasobKomenda("command");

// The estimating program's answer to this text is its current bill.
inline constexpr QLatin1StringView KomendaPrzedmiar("{\"KOMENDA\": 0}");

// The group from the link's settings file ({"Grupa": "..."}); the default when
// the file is missing, unreadable or names no usable group.
QString WczytajGrupe(const QString &APlikUstawien);

} // namespace lacze
