#include "errors/Wyjatki.h"
#include <gtest/gtest.h>

TEST(Wyjatki, NiosaKomunikatIStos)
{
    try {
        throw EBlad(QStringLiteral("Błędny numer punktu"));
    } catch (const EBlad &e) {
        EXPECT_EQ(e.Komunikat(), QStringLiteral("Błędny numer punktu"));
        // The throw site is named, so a report says where the error came from.
        EXPECT_TRUE(e.StackTrace().contains(QStringLiteral("NiosaKomunikatIStos")))
            << e.StackTrace().toStdString();
    }
}
