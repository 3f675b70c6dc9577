#include "errors/Wyjatki.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

EBlad::EBlad(const QString &AKomunikat)
    : std::runtime_error(AKomunikat.toStdString()), _komunikat(AKomunikat), _stackTrace(ZrzucStos(2))
{
}

namespace {
// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; show the demangled name.
QString OpisRamki(const char *ASymbol)
{
    std::string linia(ASymbol);
    const auto nawias = linia.find('(');
    const auto plus = linia.find('+', nawias == std::string::npos ? 0 : nawias);
    if (nawias != std::string::npos && plus != std::string::npos && plus > nawias + 1) {
        const std::string nazwa = linia.substr(nawias + 1, plus - nawias - 1);
        int status = 0;
        std::unique_ptr<char, void (*)(void *)> czytelna(
            abi::__cxa_demangle(nazwa.c_str(), nullptr, nullptr, &status), std::free);
        if (status == 0 && czytelna)
            linia.replace(nawias + 1, plus - nawias - 1, czytelna.get());
    }
    return QString::fromStdString(linia);
}
} // namespace

QString ZrzucStos(int APomin)
{
    void *ramki[64];
    const int ile = backtrace(ramki, 64);
    std::unique_ptr<char *, void (*)(void *)> symbole(backtrace_symbols(ramki, ile), std::free);
    QStringList linie;
    for (int i = APomin; i < ile; ++i)
        linie << (symbole ? OpisRamki(symbole.get()[i])
                          : QStringLiteral("0x%1").arg(quintptr(ramki[i]), 0, 16));
    return linie.join(QLatin1Char('\n'));
}

QString OpisBleduSystemu(int ANumer)
{
    switch (ANumer) {
    case ENOSPC:
        return QStringLiteral("brak miejsca na dysku");
    case EDQUOT:
        return QStringLiteral("przekroczony przydział miejsca na dysku");
    case EFBIG:
        return QStringLiteral("plik przekroczyłby największy dozwolony rozmiar");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień");
    case EISDIR:
        return QStringLiteral("w miejscu pliku jest folder");
    case ENOTDIR:
        return QStringLiteral("część ścieżki nie jest folderem");
    case ENOENT:
        return QStringLiteral("folder nie istnieje");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa jest zbyt długa");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu urządzenia");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("plik jest zajęty");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwartych jest zbyt wiele plików");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    case ELOOP:
        return QStringLiteral("zbyt wiele dowiązań symbolicznych");
    case EXDEV:
        return QStringLiteral("plik leży na innym dysku");
    default:
        return QStringLiteral("%1 (błąd %2)").arg(QString::fromLocal8Bit(std::strerror(ANumer))).arg(ANumer);
    }
}
