/*
 * Creates a new editor for an element on every call and hands it back as a shared pointer. The
 * element's run-time type is compared with each supported class in turn, and the matching branch
 * downcasts the element and builds the editor around it and the view state. A null element or a
 * class without a branch ends in an EBlad, so a caller never receives an empty pointer.
 */
#include "drawing/editors/TFabrykaEdytorow.h"

#include <QCoreApplication>

#include "drawing/editors/TEdytoryElementow.h"
#include "drawing/elements/TElementLicznik.h"
#include "drawing/elements/TElementLinijka.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "drawing/elements/TElementWIelokat.h"
#include "errors/Wyjatki.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// The class name as written in the source, without namespaces.
QString NazwaKlasy(const std::type_info &ATyp)
{
    int status = 0;
    char *czytelna = abi::__cxa_demangle(ATyp.name(), nullptr, nullptr, &status);
    // The text is copied into the QString before the buffer is freed; if demangling fails, the raw
    // type name stands in.
    QString nazwa = QString::fromLatin1(status == 0 && czytelna ? czytelna : ATyp.name());
    // __cxa_demangle allocates with malloc, so the buffer is released with free, which accepts
    // null after a failure.
    std::free(czytelna);
    const qsizetype dwukropek = nazwa.lastIndexOf(QStringLiteral("::"));
    // Skips both colons: in "a::B" the match is at 1, so the name starts at 3 and "B" remains.
    if (dwukropek >= 0)
        nazwa = nazwa.mid(dwukropek + 2);
    return nazwa;
}

// The static_cast checks nothing at run time, so the caller must have matched the element's type
// first.
template <class TEdytor, class TKlasa> PEdytorElementu Utworz(TStanWidoku &AStanWidoku, TElement *AElement)
{
    return std::make_shared<TEdytor>(AStanWidoku, *static_cast<TKlasa *>(AElement));
}

} // namespace

PEdytorElementu TFabrykaEdytorow::UtworzEdytor(TStanWidoku &AStanWidoku, TElement *AElement)
{
    // Must come before typeid, which throws std::bad_typeid when a null polymorphic pointer is
    // dereferenced.
    if (!AElement)
        throw EBlad(QCoreApplication::translate("TFabrykaEdytorow", "Nie znaleziono edytora dla obiektu ") +
                    QStringLiteral("(brak)"));
    const std::type_info &typ = typeid(*AElement);
    PEdytorElementu edytor;
    // Types are compared for equality, so the order of branches does not matter. The rectangle is
    // cast to the polygon class because its editor inherits the polygon editor's constructor.
    if (typ == typeid(TElementLinijka))
        edytor = Utworz<TEdytorElementuLinijka, TElementLinijka>(AStanWidoku, AElement);
    else if (typ == typeid(TElementLinijkaKalibracyjna))
        edytor =
            Utworz<TEdytorElementuLinijkaKalibracyjna, TElementLinijkaKalibracyjna>(AStanWidoku, AElement);
    else if (typ == typeid(TElementProstokat))
        edytor = Utworz<TEdytorElementuProstokat, TElementWIelokat>(AStanWidoku, AElement);
    else if (typ == typeid(TElementWIelokat))
        edytor = Utworz<TEdytorElementuWielokat, TElementWIelokat>(AStanWidoku, AElement);
    else if (typ == typeid(TElementPlaszczyzna))
        edytor = Utworz<TEdytorElementuPlaszczyzna, TElementPlaszczyzna>(AStanWidoku, AElement);
    else if (typ == typeid(TElementLinijkaObrotowa))
        edytor = Utworz<TEdytorElementuLinijkaObrotowa, TElementLinijkaObrotowa>(AStanWidoku, AElement);
    else if (typ == typeid(TElementProstaLamana))
        edytor = Utworz<TEdytorElementuProstaLamana, TElementProstaLamana>(AStanWidoku, AElement);
    else if (typ == typeid(TElementLicznik))
        // Markers are only moved, one at a time, as any point is.
        edytor = std::make_shared<TEdytorElementu>(AStanWidoku, *AElement);
    if (!edytor)
        throw EBlad(QCoreApplication::translate("TFabrykaEdytorow", "Nie znaleziono edytora dla obiektu ") +
                    NazwaKlasy(typ));
    return edytor;
}
