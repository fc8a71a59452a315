#pragma once
// The form in which the manager database keeps a log-in password for off-line log-ins: a slow,
// salted verifier (PBKDF2-HMAC-SHA256, a random salt per row) of the password's MD5 digest,
// which is what the central service receives. Pure functions; any thread.

#include <QString>

// A new verifier of the digest, with a fresh salt:
// "pbkdf2-sha256$<iterations>$<salt in base64>$<key in base64>".
QString GerarVerificadorSenha(const QString& md5);
// Whether the stored value accepts the digest. A stored bare digest (32 hexadecimal digits, as
// older rows hold) is compared as it is.
bool ConferirSenha(const QString& armazenado, const QString& md5);
// Whether the stored value is a bare digest that a good log-in should replace by a verifier.
bool SenhaSemVerificador(const QString& armazenado);
