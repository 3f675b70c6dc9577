#pragma once
// What every fuzz target needs: a Qt application (the readers build QImage and QString),
// a private data folder and temporary folder, and the program's errors treated as the
// clean refusals they are.
#include "persistence/TPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

inline QString FolderFuzzera()
{
    static QTemporaryDir *dom = [] {
        auto *d = new QTemporaryDir();
        qputenv("XDG_DATA_HOME", QFile::encodeName(d->filePath(QStringLiteral("dane"))));
        QDir().mkpath(d->filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(d->filePath(QStringLiteral("tmp"))));
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        return d;
    }();
    return dom->path();
}

inline void PrzygotujFuzzer(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    FolderFuzzera();
}
