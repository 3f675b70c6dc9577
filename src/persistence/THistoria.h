#pragma once
// The recent-files list: its JSON form, its file and the rules the presenter applies
// when a file is opened, fails to open or is pinned. Index 0 is the top of the list.
#include "persistence/THistoriaItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>

using TListaHistorii = QList<PHistoriaItem>;

// At most this many unpinned entries are kept; pinned ones are not limited.
inline constexpr int MaksNieprzypietychWHistorii = 15;

class TZapisywaczHistorii
{
public:
    // {"nazwa":..,"opis":..,"przyklejony":..}
    nlohmann::ordered_json Zapisz(const IHistoriaItem &AHistoria) const;
    // An array of the entries in list order.
    nlohmann::ordered_json Zapisz(const TListaHistorii &AListaHistorii) const;
};

class TWczytywaczHistorii
{
public:
    // EBlad when the text is not a JSON array of entries.
    TListaHistorii WczytajCalaHistorie(const QByteArray &AHistoria) const;
    // EBlad when a key is missing or of the wrong type.
    std::shared_ptr<IHistoriaItem> WczytajElement(const nlohmann::ordered_json &AElement) const;
};

// The list kept in APlik; an empty list when there is no such file. EBlad when the file
// exists but cannot be read or is damaged (the caller shows it and starts with no list).
TListaHistorii WczytajHistorie(const QString &APlik);
// Writes the whole list to APlik (UTF-8 with byte-order mark, replaced atomically).
void ZapiszHistorie(const TListaHistorii &AHistoria, const QString &APlik);

// A file was opened or saved: its entry (found by exact path, or a new unpinned one)
// goes to the top, then the list is trimmed. The caller saves the list.
void DodajDoHistorii(TListaHistorii &AHistoria, const QString &APlik);
// A file failed to open: every entry with that path, ignoring the case of ASCII letters,
// is removed.
void UsunZHistorii(TListaHistorii &AHistoria, const QString &APlik);
// Toggles the pin of entry AIndeks (nothing when outside the list). A newly pinned entry
// below an unpinned one moves up to the first unpinned place; a pinned entry with only
// pinned ones above it stays where it is. Then the list is trimmed. Returns whether
// anything changed (the caller then saves and shows the list).
bool PrzypnijHistorie(TListaHistorii &AHistoria, qsizetype AIndeks);
// From the 16th unpinned entry down, every unpinned entry is dropped.
void PrzytnijHistorie(TListaHistorii &AHistoria);
