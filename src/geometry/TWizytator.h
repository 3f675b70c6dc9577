#pragma once
// Double dispatch over everything a drawing document is made of: the two view
// state classes and the eight element kinds. A visitor gets the visited object
// with its own class and an output value it fills (the state writer builds a
// JSON document this way).
#include <nlohmann/json_fwd.hpp>

class TWizytator;
class TStanWidoku;
class TStanPodgladu;
class TElementPlaszczyzna;
class TElementProstokat;
class TElementWIelokat;
class TElementLinijkaKalibracyjna;
class TElementLinijka;
class TElementLinijkaObrotowa;
class TElementProstaLamana;
class TElementLicznik;

class TWizytowalny
{
public:
    virtual ~TWizytowalny() = default;
    // Calls the visit of the object's own class, passing AWynik through.
    virtual void Akceptuj(TWizytator &AWizytator, nlohmann::ordered_json &AWynik) = 0;
};

// The visit operations in slot order; every visitor implements all ten.
class TWizytator
{
public:
    virtual ~TWizytator() = default;
    virtual void OdwiedzStanWidoku(TStanWidoku &AStan, nlohmann::ordered_json &AWynik) = 0;             // 0
    virtual void OdwiedzStanPodgladu(TStanPodgladu &AStan, nlohmann::ordered_json &AWynik) = 0;         // 1
    virtual void OdwiedzPlaszczyzne(TElementPlaszczyzna &AElement, nlohmann::ordered_json &AWynik) = 0; // 2
    virtual void OdwiedzProstokat(TElementProstokat &AElement, nlohmann::ordered_json &AWynik) = 0;     // 3
    virtual void OdwiedzWielokat(TElementWIelokat &AElement, nlohmann::ordered_json &AWynik) = 0;       // 4
    virtual void OdwiedzLinijkeKalibracyjna(TElementLinijkaKalibracyjna &AElement,
                                            nlohmann::ordered_json &AWynik) = 0;                // 5
    virtual void OdwiedzLinijke(TElementLinijka &AElement, nlohmann::ordered_json &AWynik) = 0; // 6
    virtual void OdwiedzLinijkeObrotowa(TElementLinijkaObrotowa &AElement,
                                        nlohmann::ordered_json &AWynik) = 0;                        // 7
    virtual void OdwiedzLamana(TElementProstaLamana &AElement, nlohmann::ordered_json &AWynik) = 0; // 8
    virtual void OdwiedzLicznik(TElementLicznik &AElement, nlohmann::ordered_json &AWynik) = 0;     // 9
};
