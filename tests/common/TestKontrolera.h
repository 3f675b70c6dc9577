#pragma once
// What every controller test starts from: a controller wired to a recording
// presenter, its own program data folder (the picture copies go there), and a
// folder for the test's own files.
#include "common/PrezenterTestowy.h"
#include "document/TKontrolerStanu.h"
#include "persistence/TPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

class TestKontrolera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dane.isValid() && pliki.isValid());
        qputenv("XDG_DATA_HOME", dane.path().toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        k.UstawPrezentera(&prezenter);
    }

    // A picture of one colour saved under the test's folder; its path.
    QString ZapiszObraz(const QString &ANazwa, int AW, int AH, QRgb AKolor)
    {
        QImage obraz(AW, AH, QImage::Format_RGB32);
        obraz.fill(AKolor);
        const QString sciezka = pliki.filePath(ANazwa);
        EXPECT_TRUE(obraz.save(sciezka));
        return sciezka;
    }

    // A file of the given bytes under the test's folder; its path.
    QString ZapiszPlik(const QString &ANazwa, const QByteArray &ADane)
    {
        const QString sciezka = pliki.filePath(ANazwa);
        QFile f(sciezka);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(ADane), ADane.size());
        return sciezka;
    }

    // A second controller with the project opened in it, as another window would.
    static std::unique_ptr<TKontrolerStanu> Otworz(const QString &AProjekt)
    {
        auto drugi = std::make_unique<TKontrolerStanu>();
        drugi->UstawObszarRysowania(0, 800, 600);
        drugi->WczytajProjekt(AProjekt);
        return drugi;
    }

    QTemporaryDir dane;
    QTemporaryDir pliki;
    TPrezenterTestowy prezenter;
    TKontrolerStanu k;
};
