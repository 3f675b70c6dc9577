/*
 * Gives the program's exceptions their message and call stack, and words system error numbers for
 * the user. The stack is turned into text in the constructor of EBlad, so it is complete before
 * the exception leaves the throw site.
 */
#include "errors/Wyjatki.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

// The skipped 2 frames are ZrzucStos and this constructor; an extra call layer between them would
// need a higher number. The base class keeps the message as UTF-8 for what().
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
    // The search starts at the bracket, so a plus sign in the program's path is not mistaken for
    // the offset.
    const auto plus = linia.find('+', nawias == std::string::npos ? 0 : nawias);
    // "prog(_Z3foov+0x12)" has the bracket at 4 and the plus at 12, so 7 characters are taken and
    // become "foo()". In "prog(+0x12)" the plus follows at once, there is no name, and the line
    // stays as it is.
    if (nawias != std::string::npos && plus != std::string::npos && plus > nawias + 1) {
        const std::string nazwa = linia.substr(nawias + 1, plus - nawias - 1);
        int status = 0;
        std::unique_ptr<char, void (*)(void *)> czytelna(
            abi::__cxa_demangle(nazwa.c_str(), nullptr, nullptr, &status), std::free);
        // Names that are not mangled C++, such as plain C functions, fail to demangle and are
        // kept.
        if (status == 0 && czytelna)
            linia.replace(nawias + 1, plus - nawias - 1, czytelna.get());
    }
    return QString::fromStdString(linia);
}
} // namespace

// Holds at most 64 frames, innermost first, so a deeper stack loses its outermost callers.
// Skipping as many frames as there are, or more, gives an empty text.
QString ZrzucStos(int APomin)
{
    void *ramki[64];
    const int ile = backtrace(ramki, 64);
    // One free releases the array together with its strings. It is null when memory runs out, and
    // then bare addresses are listed.
    std::unique_ptr<char *, void (*)(void *)> symbole(backtrace_symbols(ramki, ile), std::free);
    QStringList linie;
    for (int i = APomin; i < ile; ++i)
        linie << (symbole ? OpisRamki(symbole.get()[i])
                          : QStringLiteral("0x%1").arg(quintptr(ramki[i]), 0, 16));
    return linie.join(QLatin1Char('\n'));
}

// The caller passes the number, so errno has to be saved before another call can change it.
QString OpisBleduSystemu(int ANumer)
{
    switch (ANumer) {
    case ENOSPC:
        return QCoreApplication::translate("Wyjatki", "brak miejsca na dysku");
    case EDQUOT:
        return QCoreApplication::translate("Wyjatki", "przekroczony przydział miejsca na dysku");
    case EFBIG:
        return QCoreApplication::translate("Wyjatki", "plik przekroczyłby największy dozwolony rozmiar");
    case EROFS:
        return QCoreApplication::translate("Wyjatki", "dysk jest tylko do odczytu");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("Wyjatki", "brak uprawnień");
    case EISDIR:
        return QCoreApplication::translate("Wyjatki", "w miejscu pliku jest folder");
    case ENOTDIR:
        return QCoreApplication::translate("Wyjatki", "część ścieżki nie jest folderem");
    case ENOENT:
        return QCoreApplication::translate("Wyjatki", "folder nie istnieje");
    case ENAMETOOLONG:
        return QCoreApplication::translate("Wyjatki", "nazwa jest zbyt długa");
    case EIO:
        return QCoreApplication::translate("Wyjatki", "błąd odczytu lub zapisu urządzenia");
    case ETXTBSY:
    case EBUSY:
        return QCoreApplication::translate("Wyjatki", "plik jest zajęty");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("Wyjatki", "otwartych jest zbyt wiele plików");
    case ENOMEM:
        return QCoreApplication::translate("Wyjatki", "brak pamięci");
    case ELOOP:
        return QCoreApplication::translate("Wyjatki", "zbyt wiele dowiązań symbolicznych");
    case EXDEV:
        return QCoreApplication::translate("Wyjatki", "plik leży na innym dysku");
    // Keeps the number beside the system's text, so the cause can be identified in whatever
    // language that text is.
    default:
        return QCoreApplication::translate("Wyjatki", "%1 (błąd %2)")
            .arg(QString::fromLocal8Bit(std::strerror(ANumer)))
            .arg(ANumer);
    }
}
