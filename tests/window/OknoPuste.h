#pragma once
// The main window at 1200 x 800 with a data folder of its own, started in an
// empty current folder (no "dom.jpg" there, so the first start opens nothing).
#include "persistence/TPaths.h"
#include "window/mainTFormMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class OknoPuste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dane.isValid());
        qputenv("XDG_DATA_HOME", dane.filePath(QStringLiteral("dane")).toUtf8());
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        poprzedniFolder = QDir::currentPath();
        QDir::setCurrent(dane.path());
        okno = std::make_unique<TFormMain>(dane.filePath(QStringLiteral("opcje.cfz")));
        okno->resize(1200, 800);
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        okno.reset();
        QDir::setCurrent(poprzedniFolder);
    }

    QTemporaryDir dane;
    QString poprzedniFolder;
    std::unique_ptr<TFormMain> okno;
};
