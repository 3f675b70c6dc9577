/*
 * Keeps the history list in memory and moves it to and from a JSON array in a text file. Reading
 * goes from the file's bytes through the parser to one item per element, and a single bad element
 * rejects the whole list. The functions that add, remove or pin change only the list passed in, so
 * the caller must call ZapiszHistorie to keep the result. An entry is identified by its PodajOpis
 * text, which holds the path, and adding or pinning ends by trimming the unpinned entries.
 */
#include "persistence/THistoria.h"

#include "errors/Wyjatki.h"
#include "persistence/PlikiTekstowe.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// Folds only A to Z: "PLAN.JPG" equals "plan.jpg", but "Ł" and "ł" stay different. Unequal lengths
// are rejected first, so one index serves both texts.
bool RowneBezWielkosciLiterAscii(const QString &A, const QString &B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t a = A[i].unicode(), b = B[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a - u'A' + u'a');
        if (b >= u'A' && b <= u'Z')
            b = char16_t(b - u'A' + u'a');
        if (a != b)
            return false;
    }
    return true;
}
} // namespace

nlohmann::ordered_json TZapisywaczHistorii::Zapisz(const IHistoriaItem &AHistoria) const
{
    nlohmann::ordered_json json;
    json["nazwa"] = AHistoria.PodajNazwe().toStdString();
    json["opis"] = AHistoria.PodajOpis().toStdString();
    json["przyklejony"] = AHistoria.CzyPrzyklejony();
    return json;
}

nlohmann::ordered_json TZapisywaczHistorii::Zapisz(const TListaHistorii &AListaHistorii) const
{
    auto tablica = nlohmann::ordered_json::array();
    for (const auto &pozycja : AListaHistorii)
        tablica.push_back(Zapisz(*pozycja));
    return tablica;
}

std::shared_ptr<IHistoriaItem>
TWczytywaczHistorii::WczytajElement(const nlohmann::ordered_json &AElement) const
{
    // Returns a reference into AElement, valid while that element lives. An element that is not an
    // object is reported like a missing key, and no type is converted: the number 1 is not
    // accepted for a logical value.
    const auto wymagany = [&AElement](const char *AKlucz, bool ALogiczny) -> const nlohmann::ordered_json & {
        const auto it = AElement.is_object() ? AElement.find(AKlucz) : AElement.end();
        if (it == AElement.end() || (ALogiczny ? !it->is_boolean() : !it->is_string()))
            throw EBlad(QCoreApplication::translate("THistoria", "Brak klucza '%1' albo ma on zły typ.")
                            .arg(QString::fromUtf8(AKlucz)));
        return *it;
    };
    auto pozycja = std::make_shared<THistoriaItem>();
    pozycja->UstawNazwe(QString::fromStdString(wymagany("nazwa", false).get<std::string>()));
    pozycja->UstawOpis(QString::fromStdString(wymagany("opis", false).get<std::string>()));
    pozycja->UstawPrzyklejony(wymagany("przyklejony", true).get<bool>());
    return pozycja;
}

TListaHistorii TWczytywaczHistorii::WczytajCalaHistorie(const QByteArray &AHistoria) const
{
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(AHistoria.constBegin(), AHistoria.constEnd());
    } catch (const nlohmann::json::exception &e) {
        throw EBlad(QCoreApplication::translate(
                        "THistoria", "plik jest uszkodzony, to nie jest poprawny JSON. Szczegóły: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
    if (!json.is_array())
        throw EBlad(QCoreApplication::translate("THistoria", "Historia nie jest tablicą JSON."));
    TListaHistorii lista;
    for (const auto &element : json)
        lista.append(WczytajElement(element));
    return lista;
}

TListaHistorii WczytajHistorie(const QString &APlik)
{
    // A missing file means an empty history, as before the first save. An existing file with
    // nothing in it is an error, because empty text is not valid JSON.
    if (!QFileInfo::exists(APlik))
        return {};
    return TWczytywaczHistorii().WczytajCalaHistorie(CzytajPlikTekstowy(APlik));
}

void ZapiszHistorie(const TListaHistorii &AHistoria, const QString &APlik)
{
    ZapiszPlikAtomowo(APlik,
                      DodajBom(QByteArray::fromStdString(TZapisywaczHistorii().Zapisz(AHistoria).dump())));
}

void DodajDoHistorii(TListaHistorii &AHistoria, const QString &APlik)
{
    std::shared_ptr<IHistoriaItem> pozycja;
    // The path must match exactly here, letter case included. The found item is moved, not
    // rebuilt, so it keeps its name and its pinned state.
    for (qsizetype i = AHistoria.size() - 1; i >= 0; --i)
        if (AHistoria[i]->PodajOpis() == APlik) {
            pozycja = AHistoria.takeAt(i);
            break;
        }
    if (!pozycja) {
        pozycja = std::make_shared<THistoriaItem>();
        pozycja->UstawNazwe(QFileInfo(APlik).fileName());
        pozycja->UstawOpis(APlik);
        pozycja->UstawPrzyklejony(false);
    }
    AHistoria.prepend(pozycja);
    PrzytnijHistorie(AHistoria);
}

void UsunZHistorii(TListaHistorii &AHistoria, const QString &APlik)
{
    // Removes every match, pinned ones too, and ignores ASCII letter case, unlike the search in
    // DodajDoHistorii.
    AHistoria.removeIf(
        [&APlik](const auto &APozycja) { return RowneBezWielkosciLiterAscii(APozycja->PodajOpis(), APlik); });
}

bool PrzypnijHistorie(TListaHistorii &AHistoria, qsizetype AIndeks)
{
    if (AIndeks < 0 || AIndeks >= AHistoria.size())
        return false;
    // The flag is switched before the search below, which looks only above AIndeks. With two
    // pinned entries and two unpinned, pinning index 3 finds index 2 and moves the entry there,
    // just under the pinned ones.
    const auto pozycja = AHistoria[AIndeks];
    pozycja->UstawPrzyklejony(!pozycja->CzyPrzyklejony());
    if (pozycja->CzyPrzyklejony()) {
        // Pinned entries stay together at the top. One with only pinned entries above it
        // is there already and stays put.
        for (qsizetype i = 0; i < AIndeks; ++i)
            if (!AHistoria[i]->CzyPrzyklejony()) {
                AHistoria.move(AIndeks, i);
                break;
            }
    }
    // Unpinning adds one to the unpinned count, so this may drop an entry, even the one just
    // unpinned. Indices held by the caller may no longer fit afterwards.
    PrzytnijHistorie(AHistoria);
    return true;
}

void PrzytnijHistorie(TListaHistorii &AHistoria)
{
    int nieprzypiete = 0;
    for (qsizetype i = 0; i < AHistoria.size(); ++i) {
        if (AHistoria[i]->CzyPrzyklejony())
            continue;
        // The unpinned entries nearest the top survive. With a limit of 2 and the list P, a, b, P,
        // c, d (P pinned), the count passes the limit at index 4; d and c go, and P, a, b, P
        // remain. Removal runs from the end so that the indices still to be visited do not shift.
        if (++nieprzypiete > MaksNieprzypietychWHistorii) {
            for (qsizetype j = AHistoria.size() - 1; j >= i; --j)
                if (!AHistoria[j]->CzyPrzyklejony())
                    AHistoria.removeAt(j);
            return;
        }
    }
}
