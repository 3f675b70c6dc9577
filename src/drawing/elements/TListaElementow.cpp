#include "drawing/elements/TListaElementow.h"

#include <QCoreApplication>

#include "drawing/elements/TElement.h"
#include "drawing/elements/TElementPlaszczyzna.h"
#include "errors/Wyjatki.h"

TListaElementow::~TListaElementow()
{
    _obsluga = {};
    for (const std::unique_ptr<TElement> &e : _elementy)
        e->_lista = nullptr;
}

int TListaElementow::IndexOf(const TElement *AElement) const
{
    // Compared only, never followed: a caller may ask about a pointer it
    // kept from earlier.
    const auto it =
        std::find_if(_elementy.begin(), _elementy.end(),
                     [AElement](const std::unique_ptr<TElement> &e) { return e.get() == AElement; });
    return it == _elementy.end() ? -1 : static_cast<int>(it - _elementy.begin());
}

TElement *TListaElementow::Insert(int AIndeks, std::unique_ptr<TElement> AElement)
{
    if (!AElement)
        throw EBlad(QCoreApplication::translate("TListaElementow", "Nie ma elementu do dodania"));
    if (AElement->_lista) {
        // Someone else's element: freeing it here as well would free it twice.
        (void)AElement.release();
        throw EBlad(QCoreApplication::translate("TListaElementow", "Element jest już na liście"));
    }
    TElement *e = AElement.get();
    _elementy.insert(_elementy.begin() + std::clamp(AIndeks, 0, Count()), std::move(AElement));
    e->_lista = this;
    ++_wersja;
    Zglos(TRZ_Dodany, e);
    return e;
}

int TListaElementow::Remove(const TElement *AElement)
{
    const int i = IndexOf(AElement);
    if (i >= 0)
        Delete(i);
    return i;
}

void TListaElementow::Delete(int AIndeks)
{
    TElement *e = _elementy.at(static_cast<size_t>(AIndeks)).get();
    // What a plan holds goes first, while the plan is still listed here: the
    // notices of its children travel up through this list.
    if (auto *plan = JakoPlan(e))
        plan->Podelementy().Clear();
    // The notices may have changed the list meanwhile.
    const auto n = static_cast<size_t>(AIndeks);
    const int i = n < _elementy.size() && _elementy[n].get() == e ? AIndeks : IndexOf(e);
    if (i < 0)
        return;
    std::unique_ptr<TElement> wyjety = std::move(_elementy[static_cast<size_t>(i)]);
    _elementy.erase(_elementy.begin() + i);
    wyjety->_lista = nullptr;
    ++_wersja;
    Zglos(TRZ_Usuniety, e);
}

namespace {

// Everything inside the plan, the children of a nested plan before that plan.
void ZglosWnetrze(TListaElementow &ALista, const TElementPlaszczyzna &APlan)
{
    for (TElement *e : APlan.Podelementy()) {
        if (auto *plan = JakoPlan(e))
            ZglosWnetrze(ALista, *plan);
        ALista.ZglosUsuniecieGlebiej(e);
    }
}

} // namespace

std::unique_ptr<TElement> TListaElementow::Wyjmij(const TElement *AElement)
{
    if (IndexOf(AElement) < 0)
        return nullptr;
    TElement *e = const_cast<TElement *>(AElement);
    if (auto *plan = JakoPlan(e))
        ZglosWnetrze(*this, *plan);
    // The notices may have changed the list meanwhile.
    const int i = IndexOf(e);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TElement> wyjety = std::move(_elementy[static_cast<size_t>(i)]);
    _elementy.erase(_elementy.begin() + i);
    wyjety->_lista = nullptr;
    ++_wersja;
    Zglos(TRZ_Usuniety, e);
    return wyjety;
}

void TListaElementow::Clear()
{
    while (!_elementy.empty())
        Delete(Count() - 1);
}

void TListaElementow::Move(int AZ, int ADo)
{
    const int n = Count();
    if (AZ < 0 || AZ >= n)
        return;
    ADo = std::clamp(ADo, 0, n - 1);
    if (AZ == ADo)
        return;
    auto z = _elementy.begin() + AZ;
    auto cel = _elementy.begin() + ADo;
    if (AZ < ADo)
        std::rotate(z, z + 1, cel + 1);
    else
        std::rotate(cel, z, z + 1);
    ++_wersja;
}

TElement *TWidokElementow::operator[](int AIndeks) const
{
    if (AIndeks < 0 || AIndeks >= _count)
        throw std::out_of_range("TWidokElementow");
    return (*_lista)[AIndeks];
}
