#pragma once
// The program's own clipboard for one drawing element. Copying keeps a
// snapshot of the element in its stored JSON form; pasting builds a new,
// independent element from it, as often as wanted. The system clipboard is
// not involved, so a copy lives as long as the document controller that owns
// the clipboard.
#include <memory>
#include <nlohmann/json.hpp>

class TElement;

class IKontrolerKopiowania
{
public:
    virtual ~IKontrolerKopiowania() = default;
    // Keeps a snapshot of AElement, replacing an earlier one. Nothing changes
    // without an element or for an element that is not inside a plan.
    virtual void OnKopiuj(TElement *AElement) = 0;
    // A new element from the snapshot with ARodzic as its parent, not yet in
    // any child list; nothing when nothing has been copied.
    virtual std::unique_ptr<TElement> OnWklej(TElement *ARodzic) = 0;
    // Whether something has been copied (enables pasting).
    virtual bool CzyElementWSchowku() const = 0;
};
using PKontrolerKopiowania = std::shared_ptr<IKontrolerKopiowania>;

class TKontrolerKopiowania : public IKontrolerKopiowania
{
public:
    void OnKopiuj(TElement *AElement) override;
    std::unique_ptr<TElement> OnWklej(TElement *ARodzic) override;
    bool CzyElementWSchowku() const override { return _jestElementWSchowku; }

private:
    nlohmann::ordered_json _skopiowanyElement;
    bool _jestElementWSchowku = false;
};
