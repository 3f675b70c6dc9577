#pragma once
// The OK and Cancel pair of the small input dialogs. Neither takes Enter as
// the default: the dialogs handle Enter themselves (to validate first).
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

inline void UtworzPrzyciskiOKAnuluj(QDialog *ADialog, QPushButton *&OOK, QPushButton *&OAnuluj)
{
    OOK = new QPushButton(QCoreApplication::translate("PrzyciskiDialogu", "OK"), ADialog);
    OOK->setObjectName(QStringLiteral("btnOK"));
    OAnuluj = new QPushButton(QCoreApplication::translate("PrzyciskiDialogu", "Anuluj"), ADialog);
    OAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    OOK->setAutoDefault(false);
    OAnuluj->setAutoDefault(false);
    QObject::connect(OOK, &QPushButton::clicked, ADialog, &QDialog::accept);
    QObject::connect(OAnuluj, &QPushButton::clicked, ADialog, &QDialog::reject);
}
