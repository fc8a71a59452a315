#pragma once
// Remembered log-in passwords, kept encrypted (AES-256-GCM) under a key of this user that lives
// in a file of the data folder readable by the user alone, never in a database. Any thread.

#include <QString>

// The password in its stored form ("v1:" and base64 of nonce, cipher text and tag); the key
// file is created on first use. Empty text stays empty.
QString ProtegerSenha(const QString& senha);
// The password back; empty when the text was not made by ProtegerSenha under this user's key
// (another machine, a damaged value, a key file that was replaced).
QString DesprotegerSenha(const QString& protegida);
