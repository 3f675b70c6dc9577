#pragma once
// A project save taken apart in two: the snapshot is taken on the thread that owns the
// drawing (a plain copy of the state, the picture copy held open, its format) and can then
// be turned into text and written on any thread. Writing reads nothing but the snapshot,
// so the drawing may go on changing meanwhile, and the document's own path is never
// touched by it.
#include "persistence/TWmr.h"
#include "persistence/TZapisywaczStanu.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class TMigawkaProjektu
{
public:
    // No drawing: nothing to write.
    TMigawkaProjektu() = default;
    // Opens the picture file at once. From then on the snapshot keeps it readable even
    // when its name is removed (a new drawing drops the old picture copy): the file goes
    // only when the last copy of the snapshot does. EBladProjektu when it cannot be opened.
    TMigawkaProjektu(std::string ADane, const QString &ASciezkaObrazu, TFormat AFormat);
    // The same from a copy of the state (TZapisywaczStanu::Kopiuj): the text is made
    // only when the snapshot is written, on the thread that writes it.
    TMigawkaProjektu(std::shared_ptr<const TKopiaStanuWidoku> AKopia, const QString &ASciezkaObrazu,
                     TFormat AFormat);

    bool CzyPusta() const { return !_obraz; }
    // The state document as ZapiszTekst writes it.
    std::string Dane() const;
    // Where the picture copy was when the snapshot was taken (for messages).
    const QString &SciezkaObrazu() const { return _sciezkaObrazu; }
    TFormat Format() const { return _format; }

    // The sheet this snapshot holds: its name and source, and the sheets after it in
    // the project's order (each a snapshot of one sheet). A snapshot of one sheet with an
    // empty description writes the project as it always was.
    void UstawOpis(const TOpisArkusza &AOpis) { _opis = AOpis; }
    const TOpisArkusza &Opis() const { return _opis; }
    void DodajArkusz(TMigawkaProjektu AArkusz);
    const std::vector<TMigawkaProjektu> &DalszeArkusze() const { return _dalsze; }

    // Writes the project container to ASciezka; an existing file is replaced only by a
    // complete new one. Nothing but the snapshot is read, so this is safe on any thread.
    // An empty snapshot writes nothing.
    void Zapisz(const QString &ASciezka) const;

private:
    class TUchwyt;
    std::string _dane;
    std::shared_ptr<const TKopiaStanuWidoku> _kopia; // when set, _dane is made from it
    QString _sciezkaObrazu;
    TFormat _format = TFPNG;
    std::shared_ptr<const TUchwyt> _obraz;
    TOpisArkusza _opis;
    std::vector<TMigawkaProjektu> _dalsze;
};
