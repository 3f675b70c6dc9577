#pragma once
// The program's own small text files (options, recent files, manifests): UTF-8
// preceded by a byte-order mark, replaced as a whole so that a crash or a full disk
// never leaves half a file behind.
#include <QByteArray>
#include <QString>

// Text with the byte-order mark in front.
QByteArray DodajBom(const QByteArray &ATekstUtf8);
// Text without a leading byte-order mark (left as it is when there is none).
QByteArray UsunBom(const QByteArray &ATekst);

// Writes ADane to ASciezka atomically: a new file in the same folder, flushed to disk
// and renamed over the old one. On failure the old file is untouched and EBlad says why.
// A replaced file keeps its permissions; a new one gets the usual ones (umask).
void ZapiszPlikAtomowo(const QString &ASciezka, const QByteArray &ADane);

// Reads a whole text file of ours, without its byte-order mark. EBlad when it cannot
// be read.
QByteArray CzytajPlikTekstowy(const QString &ASciezka);

// The file a save of ASciezka writes: ASciezka itself, or when it is a symbolic link the
// file it points to (through every link on the way, the last one possibly not made yet),
// so a save replaces the target and the link stays a link.
QString CelZapisu(const QString &ASciezka);

// Same as the file-system call but with a clear message; used by every atomic writer.
// Makes a fresh file beside ASciezka (same folder, so a rename can replace it) opened
// exclusively; returns its descriptor and its name in OTymczasowy.
int UtworzPlikObok(const QString &ASciezka, QString &OTymczasowy);
// Flushes and closes AFd, then renames ATymczasowy over ASciezka (keeping the mode of a
// file it replaces) and flushes the folder. Removes ATymczasowy and throws on failure.
void ZakonczPlikObok(int AFd, const QString &ATymczasowy, const QString &ASciezka);
// Closes AFd and removes ATymczasowy, after a failure; never throws.
void PorzucPlikObok(int AFd, const QString &ATymczasowy);
