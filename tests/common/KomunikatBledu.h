#pragma once
// For calls that must fail: the message of the error they throw, to be
// compared by the test.
#include "errors/Wyjatki.h"

#include <gtest/gtest.h>

#include <QString>

#include <utility>

// The message of the E (EBlad or one of its subclasses) that AWywolanie
// throws; a test failure and an empty text when it throws nothing.
template <class E = EBlad, class F> QString KomunikatBledu(F &&AWywolanie)
{
    try {
        std::forward<F>(AWywolanie)();
    } catch (const E &e) {
        return e.Komunikat();
    }
    ADD_FAILURE() << "oczekiwano błędu";
    return {};
}
