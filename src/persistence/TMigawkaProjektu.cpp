/*
 * Pairs a drawing's state with its open picture and hands both to TWmr, which writes the project
 * container. The constructors taking a path open the picture at once, and Zapisz later passes on
 * that descriptor with the path beside it. Copies of a snapshot share the descriptor, and further
 * sheets sit in one flat list. A null _obraz marks the empty snapshot.
 */
#include "persistence/TMigawkaProjektu.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The open picture file; closed with the last snapshot that shares it.
class TMigawkaProjektu::TUchwyt
{
public:
    // Takes over AFd, which must be open; copying is deleted because two owners would close the
    // same descriptor number twice.
    explicit TUchwyt(int AFd) : Fd(AFd) {}
    ~TUchwyt() { ::close(Fd); }
    TUchwyt(const TUchwyt &) = delete;
    TUchwyt &operator=(const TUchwyt &) = delete;
    const int Fd;
};

// Delegates with empty text, so the path check and the opening come first and may throw before the
// copy is stored.
TMigawkaProjektu::TMigawkaProjektu(std::shared_ptr<const TKopiaStanuWidoku> AKopia,
                                   const QString &ASciezkaObrazu, TFormat AFormat)
    : TMigawkaProjektu(std::string(), ASciezkaObrazu, AFormat)
{
    _kopia = std::move(AKopia);
}

TMigawkaProjektu::TMigawkaProjektu(std::string ADane, const QString &ASciezkaObrazu, TFormat AFormat)
    : _dane(std::move(ADane)), _sciezkaObrazu(ASciezkaObrazu), _format(AFormat)
{
    if (ASciezkaObrazu.isEmpty())
        throw EBladProjektu(QCoreApplication::translate(
            "TMigawkaProjektu", "Rysunek nie ma kopii obrazu do zapisania w projekcie."));
    const int fd = ::open(QFile::encodeName(ASciezkaObrazu).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EBladProjektu(
            QCoreApplication::translate("TMigawkaProjektu", "Nie można odczytać obrazu '%1': %2")
                .arg(ASciezkaObrazu, OpisBleduSystemu(errno)));
    _obraz = std::make_shared<const TUchwyt>(fd);
}

// Adding sheet B that itself lists C and D appends B, C, D, so Zapisz needs one loop and no
// recursion.
void TMigawkaProjektu::DodajArkusz(TMigawkaProjektu AArkusz)
{
    if (AArkusz.CzyPusta())
        return;
    // A sheet is one sheet: whatever it listed after itself belongs to the project.
    std::vector<TMigawkaProjektu> dalsze = std::move(AArkusz._dalsze);
    AArkusz._dalsze.clear();
    _dalsze.push_back(std::move(AArkusz));
    for (TMigawkaProjektu &d : dalsze)
        _dalsze.push_back(std::move(d));
}

void TMigawkaProjektu::Zapisz(const QString &ASciezka) const
{
    if (CzyPusta())
        return;
    TWmr wmr;
    wmr.DodajObraz(_obraz->Fd, _format, _sciezkaObrazu);
    wmr.DodajPlik(Dane());
    wmr.UstawOpisPierwszego(_opis);
    for (const TMigawkaProjektu &a : _dalsze)
        wmr.DodajArkusz(a._obraz->Fd, a._format, a._sciezkaObrazu, QByteArray::fromStdString(a.Dane()),
                        a._opis);
    wmr.Zapisz(ASciezka);
}

// A state copy wins over _dane and is turned into text again on each call.
std::string TMigawkaProjektu::Dane() const
{
    return _kopia ? TZapisywaczStanu::ZapiszTekst(*_kopia) : _dane;
}
