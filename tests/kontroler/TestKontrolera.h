#pragma once
// What every controller test starts from: a controller wired to a recording
// presenter, its own program data folder (the picture copies go there), and a
// folder for the test's own files.
#include "common/PrezenterTestowy.h"
#include "drawing/TKontrolerStanu.h"
#include "persistence/TPaths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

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

    QTemporaryDir dane;
    QTemporaryDir pliki;
    TPrezenterTestowy prezenter;
    TKontrolerStanu k;
};
