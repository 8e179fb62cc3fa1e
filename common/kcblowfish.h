#ifndef KCBLOWFISH_H
#define KCBLOWFISH_H

#include <QByteArray>
#include <QString>

// The Blowfish block cipher (64-bit blocks, 16 rounds) with ECB, CBC and
// CFB-64 modes, used for the enciphered settings and skin documents.
//
// A block is two 32-bit halves, bytes 0-3 the left and bytes 4-7 the right
// one, each most significant byte first. CBC and CFB start every call from
// the initialisation vector, so equal input always gives equal output.
// A cipher object is used by one thread at a time; it allocates nothing for
// its tables.
class KcBlowfish
{
public:
    enum KcBlowfishMode { ECB = 0, CBC = 1, CFB = 2 };

    // Any mode other than CBC or CFB means ECB. The key is cut to its
    // first 56 characters, each taken as one Latin-1 byte.
    KcBlowfish(const QString &key, int mode, const quint32 iv[2]);

    void encryptBlock(quint32 block[2]) const noexcept;
    void decryptBlock(quint32 block[2]) const noexcept;

    // Process length bytes in the current mode; in and out may be the same
    // buffer. A length of 0 or one that is not a multiple of 8 leaves out
    // untouched.
    void encrypt(const char *in, char *out, uint length) const noexcept;
    void decrypt(const char *in, char *out, uint length) const noexcept;

    // Pads with n - 1 random bytes and the byte n (n from 1 to 8) and
    // enciphers; the result is always 1 to 8 bytes longer than plain.
    QByteArray encryptData(const QByteArray &plain) const;
    // Deciphers and strips as many bytes as the last one says. Input whose
    // length is 0 or not a multiple of 8 gives an empty array, and so does
    // a padding count beyond the length.
    QByteArray decryptData(const QByteArray &cipher) const;

private:
    quint32 f(quint32 x) const noexcept;

    int mode;
    quint32 chain[2]; // the initialisation vector, where every call starts
    quint32 P[18];
    quint32 S[4][256];
};

#endif // KCBLOWFISH_H
